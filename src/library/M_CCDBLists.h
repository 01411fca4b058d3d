#pragma once
#include <QString>
#include <QStringList>

class PickList;
class QComboBox;
class QListWidget;
class QWidget;

// The library's lists: a list travels as one text in which every item is followed by a
// separator, CR, LF or TAB, a CR LF pair ending one item.  The pick lists read them from the
// open library and show them in the pick list (PickList), whose window carries out CCDB_Pick.

// The items of a list text: a separator directly after the one that ended the previous item
// ends nothing (so CR LF ends one item, and so do three TABs in a row after an item), any other
// separator ends the item collected so far, even an empty one; text after the last separator
// is no item.
QStringList CCDB_ListItems(const QString& text);

// Empties the control and adds the items of `text`; false after a logged failure.
bool CCDB_ListBoxFill(QListWidget& list, const QString& text);
bool CCDB_ListBoxFill(QComboBox& list, const QString& text);

// Shows the library list of `kind` in `list`, modally: 1 cable names, 2 connector names (both
// offering the library editor through Details), 3 end attributes, 5 cable pairs and conductors,
// 7 connector pins, 8 wiring signals (the preset lists), 9 and 10 the conductor or pin lines of
// the cables or connectors called `name`.  True when the list was shown and has closed; false,
// with OCancel set, when the library is not ready, the kind is none of these or the list could
// not be read (logged).
bool CCDB_Browse(PickList& list, qint16 kind, const QString& name);

// CCDB_Browse in a pick-list window of its own over `parent`: true when an item was chosen,
// which is then in `selection`; `details` tells that the user asked for the entry's details.
bool CCDB_Pick(QWidget* parent, qint16 kind, const QString& name, QString& selection, bool& details);
