#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace dao {
class Recordset;
}

// The colour picker, as the record windows ask for it: the caller fills a request, the picker
// (installed by the main window's side of the program) shows itself modally and answers in it.
// The members are those of the picker dialog.
struct ColourPickRequest {
    QString ICaption;
    QString IEquipSigName;
    qint32 IMode = 0;  // 0 fore and back colour; 1 a line on a back colour
    qint32 IOFGColour = 0;
    qint32 IOBGColour = 0;
    QString IMatchWithStr;
    bool IMatchWithVis = false;
    // The records whose colours can be copied (a clone: the picker moves it).
    std::shared_ptr<dao::Recordset> IRsBrowse;
    QString IRsNameFldName;
    QString IRsBGCFldName;
    QString IRsFGCFldName;
    qint32 IOMatchWithPC = 0;
    bool OCancel = true;
};

using ColourPicker = std::function<void(ColourPickRequest&)>;

// Installs the picker; an empty one removes it.
void ColourPickerSet(ColourPicker picker);
// Shows the picker for the request; without one installed the request stays cancelled.
void ColourPickShow(ColourPickRequest& request);
