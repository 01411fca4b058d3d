/*
 * Turns the window's situation into what the menus and the toolbar offer; rights decide on adding
 * and editing, while deleting also needs a current item.
 */
#include "signals/window/SignalsMenuState.h"

namespace {

qint16 flag(bool on) { return on ? -1 : 0; }

}  // namespace

void SignalsMenuStateFill(const SignalsMenuSituation& s, MenuState& menu, ToolbarState& toolbar)
{
    const bool presetsPage = s.Page == 3;
    toolbar.show(Command::PrintLabels, s.Page != 2 && !presetsPage);
    toolbar.show({Command::RecordAddNew, Command::RecordAddCopy}, s.CanAdd);
    toolbar.show(Command::AllowEdit, s.CanEdit);
    toolbar.EditModeOn = flag(s.EditMode);
    toolbar.show(Command::Sort, !presetsPage);
    toolbar.show(Command::RecordSave, s.PendingEdit);

    // Reads back what the toolbar was just given, so the toolbar's Save has to be set before this
    // line.
    menu.enable(Command::RecordSave, toolbar.shows(Command::RecordSave));
    menu.enable(Command::AllowEdit, s.CanEdit);
    menu.AllowEditChecked = s.EditMode;
    menu.enable(Command::RecordAddNew, s.CanAdd);
    menu.enable(Command::RecordAddCopy, s.CanAdd);
    menu.enable(Command::RecordDelete, s.CanDelete && s.CurrentItem);
}
