#pragma once
#include <QString>

// What a pick list is given and what it answers, as those who fill it see it: they set its
// inputs, show it modally and read its outputs once it has closed.  The pick-list window
// implements it.
class PickList {
public:
    virtual ~PickList() = default;

    // The title of the list; the caption is built from it.
    QString IMyCaption;
    // The items, each followed by a CR, LF or TAB (CCDB_ListItems).
    QString IDataString;
    // Offers the Details button.
    bool IDetails = false;

    // The chosen item, exactly as shown.
    QString OSelection;
    // True when the list was closed with Details on an item.
    bool ODetails = false;
    // True when no item was chosen.
    bool OCancel = false;

    // Shows the list modally; returns once it has closed.
    virtual void showModal() = 0;
};
