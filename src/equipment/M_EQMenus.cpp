#include "equipment/M_EQMenus.h"

#include "core/M_MainMenu.h"
#include "core/data/M_SlotInfo.h"

namespace {
qint16 flag(bool on) { return on ? -1 : 0; }
}  // namespace

void EQMenuStateSet(bool current, bool editing, const DBSlotInfo& rights, MenuState& menu, ToolbarState& toolbar)
{
    const bool add = rights.PUZZTA != 0;
    const bool edit = rights.PUZZTE != 0;
    const bool remove = rights.PUZZTD != 0;
    const bool schematicEdit = rights.PUZZSE != 0;
    const bool editingOn = editing && schematicEdit && edit && current;

    toolbar.BtnPrint = flag(current);
    toolbar.BtnPrintTip = QStringLiteral("Print Equipment");
    toolbar.BtnAdd = flag(add);
    toolbar.BtnAddCopy = flag(add && current);
    toolbar.BtnAllowChanges = flag(edit);
    toolbar.EditModeOn = flag(editingOn);
    toolbar.BtnSearchReplace = flag(edit);
    toolbar.BtnSort = -1;
    toolbar.BtnFind = -1;
    toolbar.BtnSave = 0;
    toolbar.BtnFindFirst = 0;
    toolbar.BtnFindPrevious = 0;
    toolbar.BtnFindNext = 0;
    toolbar.BtnFindLast = 0;
    toolbar.BtnRowInsert = 0;
    toolbar.BtnRowDelete = 0;
    toolbar.BtnRowUp = 0;
    toolbar.BtnRowDown = 0;
    toolbar.BtnRowCopy = 0;
    toolbar.BtnRowPaste = 0;

    const QString caption = menu.RecordCaption;
    MenuStateInit(menu);
    menu.RecordCaption = caption;
    menu.enable(Command::RecordSave, false);
    menu.enable(Command::AllowEdit, edit);
    menu.AllowEditChecked = editingOn;
    menu.enable(Command::RecordAddNew, add);
    menu.enable(Command::RecordAddCopy, add && current);
    menu.enable(Command::RecordDelete, schematicEdit && remove && current);
    menu.enable(Command::SearchReplace, edit);
}
