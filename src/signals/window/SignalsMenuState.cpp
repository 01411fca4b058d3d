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

    menu.RecSave = toolbar.BtnSave;
    menu.RecAllowEdit = flag(s.CanEdit);
    menu.RecAllowEditOn = flag(s.EditMode);
    menu.RecAddNew = flag(s.CanAdd);
    menu.RecAddCopy = flag(s.CanAdd);
    menu.RecDelete = flag(s.CanDelete && s.CurrentItem);
}
