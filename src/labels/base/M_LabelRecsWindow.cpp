/*
 * Lets a label window run the add, copy-to and delete commands by gathering its state into a
 * LabelCommandView and handing that to the overload that takes a view. The view is built afresh
 * for each command, so its highlighted rows are those of the moment the command starts.
 */
#include "labels/base/M_LabelRecs.h"

#include "labels/base/M_LabelCmds.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"

// The record commands as a label window runs them: on its data control, current label,
// highlighted rows and change counters.

LabelCommandView LabelCommandViewOf(LabelWindow& window)
{
    LabelCommandView view;
    view.slot = window.IMyIndex;
    DataControl* data = window.dat_labs();
    view.database = data ? data->Database().get() : nullptr;
    view.recordset = data ? data->Recordset().get() : nullptr;
    view.hasCurrent = window.editState().RecCurrent;
    if (const DBGridSelBookmarks* selection = window.selBookmarks())
        for (int i = 0; i < selection->Count(); ++i)
            view.highlighted.push_back(selection->Item(i));
    view.sync = &window.editState().Sync;
    // The view borrows the window's data control and counters, so the window must outlive it. The
    // recordset is fetched again after the refresh, because view.recordset was read before it.
    view.refresh = [data]() -> dao::Recordset* {
        if (!data)
            return nullptr;
        data->Refresh();
        return data->Recordset().get();
    };
    return view;
}

bool LabelAdd(LabelWindow& window, bool showCancel, bool addCopy)
{
    LabelCommandView view = LabelCommandViewOf(window);
    return LabelAdd(view, showCancel, addCopy);
}

bool LabelCopyTo(LabelWindow& window)
{
    LabelCommandView view = LabelCommandViewOf(window);
    return LabelCopyTo(view);
}

bool LabelDelete(LabelWindow& window)
{
    LabelCommandView view = LabelCommandViewOf(window);
    return LabelDelete(view);
}
