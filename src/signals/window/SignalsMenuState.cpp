#include "signals/window/SignalsMenuState.h"

namespace {

qint16 flag(bool on) { return on ? -1 : 0; }

}  // namespace

void SignalsMenuStateFill(const SignalsMenuSituation& s, MenuState& menu, ToolbarState& toolbar)
{
    const bool presetsPage = s.Page == 3;
    toolbar.BtnPrint = flag(s.Page != 2 && !presetsPage);
    toolbar.BtnAdd = flag(s.CanAdd);
    toolbar.BtnAddCopy = flag(s.CanAdd);
    toolbar.BtnAllowChanges = flag(s.CanEdit);
    toolbar.EditModeOn = flag(s.EditMode);
    toolbar.BtnSort = flag(!presetsPage);

    menu.enable(Command::RecordSave, toolbar.BtnSave);
    menu.enable(Command::AllowEdit, s.CanEdit);
    menu.AllowEditChecked = s.EditMode;
    menu.enable(Command::RecordAddNew, s.CanAdd);
    menu.enable(Command::RecordAddCopy, s.CanAdd);
    menu.enable(Command::RecordDelete, s.CanDelete && s.CurrentItem);
}
