#pragma once
#include <QString>
#include <QStringList>

// The orders of the Signals window's lists, appended to their record sources.

// The captions of the name orders of the signals and the virtual signals, and their texts.
inline const QStringList kSignalSortCaptions = {"Signal Ascending", "Signal Decending"};
inline const QStringList kSignalSortTexts = {" order by NA asc", " order by NA desc"};

// A stored order of the signals or virtual signals as the window may use it: one of the name
// orders, or none.  Any other text is logged (under `source`) and gives none.
QString SignalSortTextChecked(const QString& stored, const QString& source);

// The member orders, by caption.
inline const QStringList kMemberSortCaptions = {"Name", "Type", "System", "Format/Coding", "Modulate", "Transport"};
inline const QStringList kMemberSortTexts = {
    " order by NA,SY,FM,EN,MO,TR asc", " order by SY,FM,EN,MO,TR,NA asc", " order by FM,SY,EN,MO,TR,NA asc",
    " order by EN,SY,FM,MO,TR,NA asc", " order by MO,SY,FM,EN,TR,NA asc", " order by TR,SY,FM,EN,MO,NA asc",
};

// The preset orders: each item of the presets page's sort menu sorts these columns (1 to 5) in
// turn, ascending or not; the separator sorts nothing.
struct PresetSortChoice {
    QString Caption;
    QList<int> Columns;
    bool Ascending = true;
};
QList<PresetSortChoice> PresetSortChoices();
