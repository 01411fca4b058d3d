// The schematic window's commands: the main window's protocol members, the toolbar with its
// popups, and the keys the window previews.
#include <QAction>
#include <QKeyEvent>
#include <QListWidget>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/MainServices.h"
#include "equipment/m_equdoc.h"
#include "notes/NoteItCommand.h"
#include "platform/dao/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Yields.h"
#include "platform/vb/VbString.h"
#include "schematic/model/M_SchemFinder.h"
#include "schematic/window/SchemGridLayout.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/M_SchemReports.h"
#include "schematic/window/SchemCommands.h"
#include "schematic/window/SchemWindowEdits.h"
#include "schematic/window/ff_ecprops.h"
#include "schematic/window/fm_schprt.h"

namespace {

constexpr qint16 kHelpView = 31;
constexpr qint16 kHelpExplained = 22;
constexpr qint16 kObjectCable = 1;
constexpr qint16 kObjectEquipment = 8;

// A recordset without rows stands at BOF and EOF at once, so that pair means empty; a null
// recordset also counts as having no rows.
bool HasRows(dao::Recordset* rs) { return rs && !(rs->EOF_() && rs->BOF()); }

}  // namespace

// Fills the window's saved toolbar and menu state from the slot's edit right and the view's edit
// mode, then applies it. The print menu entry is read back from the toolbar state, so the toolbar
// part has to be filled first.
void F_Schematic::SetMenuBar()
{
    if (!States)
        return;
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    ToolbarState& bar = States->toolbar;
    bar.show(Command::PrintLabels, true);
    bar.show(Command::AllowEdit, slot.PUZZSE != 0);
    bar.EditModeOn = view_.editMode();
    bar.show(Command::Find, true);
    MenuState& menu = States->menu;
    menu.enable(Command::AllowEdit, slot.PUZZSE != 0);
    menu.AllowEditChecked = slot.PUZZSE && view_.editMode();
    menu.enable(Command::Find, true);
    // File > Print and its key print the drawing, as the toolbar's print button does.
    menu.enable(Command::PrintLabels, bar.shows(Command::PrintLabels));
    States->applyMenu();
    // The state is kept in States whatever window is in front, but it reaches the toolbar only
    // when this window is the active child or there is no main window. Otherwise it would
    // overwrite the buttons of another child.
    if (!XMainWindow() || MainActiveChild() == this)
        TBarStateApply(bar);
}

// Turns the current selection into a record key and an object kind for the note driver. With
// showMenu 0 the same call serves NoteItBlinkerSet, which passes the result on to the blinker.
bool F_Schematic::NI_CMds(qint16 showMenu)
{
    try {
        const SchemSelection& selected = view_.selection();
        // Both -1 and 1 stand for a cable here and 0 for an equipment. With any other value
        // nothing usable is selected and the answer is false.
        if (selected.isCable == -1 || selected.isCable == 1)
            return NI_MenuDriver(IMyIndex, showMenu != 0, view_.db(), selected.cablePC, kObjectCable);
        if (selected.isCable == 0)
            return NI_MenuDriver(IMyIndex, showMenu != 0, view_.db(), selected.equipPC, kObjectEquipment);
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_qzf NI_Cmds");
        return false;
    }
}

void F_Schematic::registerCommands()
{
    RegisterCommand(*this, Command::Find, [this] { findCommand(); });
    RegisterCommand(*this, Command::PrintLabels, [this] { printCommand(); });
    RegisterCommand(*this, Command::AllowEdit, [this] { editModeCommand(); });
}

void F_Schematic::findCommand()
{
    // The cast gives null when no information window is open, so the later test of its list needs
    // the null check first.
    auto* finder = qobject_cast<ff_ecprops*>(My_PropsViewer.data());
    // The popup answers with the position of the choice, 0 for equipment and 1 for cable; anything
    // else ends the command with the window unchanged.
    const qint16 chosen = PopupMenuGroups({"Find &Equipment", "Find &Cable"});
    if (chosen != 0 && chosen != 1)
        return;
    const bool equipment = chosen == 0;
    const QString tag = equipment ? "E" : "C";
    // Given again while its list shows, the command hides the window; over the information it
    // shows the list.
    if (finder && finder->lst_finder->isVisible() && finder->lst_finder->property("Tag").toString() == tag) {
        FloaterHide();
        return;
    }
    // Has to run before the list is filled: My_PropsViewer may still be empty at this point, which
    // is why the pointer is fetched again afterwards instead of using the earlier one.
    FloaterDisplayControl(0);
    finder = qobject_cast<ff_ecprops*>(My_PropsViewer.data());
    if (!finder || !dat_schematic->Recordset() || !dat_equip->Recordset())
        return;
    finder->IMode = equipment ? 0 : 1;
    SchemFinderItems items;
    if (!SchemGetEqCabList(*view_.db(), equipment ? kFinderEquipment : 0, *dat_schematic->Recordset(),
                           *dat_equip->Recordset(), *view_.labels(), items, view_.drawn().viewType))
        return;
    finder->setItems(items);
    // The tag names the kind of list now held, and the test above compares it the next time. With
    // "E" showing, Find Equipment hides the window, while Find Cable replaces the list and sets
    // "C".
    finder->lst_finder->setProperty("Tag", tag);
    InfoFloaterShow(equipment ? 0 : 1, 0, QString());
}

void F_Schematic::printCommand()
{
    try {
        // The dialog lives on the stack and ExecModal runs it to its end, so the references to
        // this window and its grid are used only while both exist.
        fm_schprt dialog(this);
        dialog.IRefForm = this;
        dialog.ITitle = "Zepora for " + gDBSlots[IMyIndex].SchemCentreName;
        dialog.IhWnd = VSFG_Schem;
        ExecModal(dialog);
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_sschematic", Command::PrintLabels));
    }
}

void F_Schematic::editModeCommand()
{
    // Editing the connections takes the schematic edit right of the database.
    if (!gDBSlots[IMyIndex].PUZZSE)
        return;
    // Edit mode is kept as 0 or -1. SetMenuBar reads the same value for the menu's check mark and
    // the toolbar state.
    view_.setEditMode(view_.editMode() ? 0 : -1);
}

// The arrow beside the SCHEM button asks for another centre to be picked. The tag "A" carries that
// wish to Centre, which otherwise would take the selected equipment. It is cleared straight after
// the click, or the next plain click would open the picker too.
void F_Schematic::tbar_main_ButtonDropDown(const QString& key)
{
    if (key != "SCHEM")
        return;
    QAction* schem = tbarButtons.value("SCHEM");
    schem->setProperty("Tag", "A");
    tbar_main_ButtonClick(key);
    schem->setProperty("Tag", QString());
}

namespace {

// The view popup: its captions and checks from the slot's settings.
void ViewPopup(F_Schematic& w)
{
    DBSlotInfo& slot = gDBSlots[w.IMyIndex];
    QStringList captions{"&Connections only",
                         "Connections and Cable &Data",
                         "-",
                         "&SHOW Status panel at bottom",
                         "&HIDE Status panel",
                         "Panel shows: No Interconnect Data",
                         "Panel shows: Basic Interconnect Data",
                         "Panel shows: All Interconnect Data",
                         "-",
                         "Set Font"};
    // Captions and checks are brought to the same length of 16; the ten real entries are followed
    // by six blank ones. The index of an entry is also the number the popup returns, so moving a
    // caption means changing the checks and the branches below.
    while (captions.size() < 16)
        captions << QString();
    QList<bool> checked(16, false);
    checked[0] = !slot.DZZSCDA;
    checked[1] = slot.DZZSCDA != 0;
    checked[3] = slot.DZZSINF != 0;
    checked[4] = !slot.DZZSINF;
    // Panel modes 0 to 2 sit at entries 5 to 7, so mode 2 checks entry 7, and picking entry 7
    // gives back 7 - 5 = 2.
    for (int mode = 0; mode < 3; ++mode)
        checked[5 + mode] = w.view().panelMode() == mode;
    const qint16 item = PopupMenuChecked(captions, checked, 1023);
    // Acts only on a real change: with cable data already on (-1), picking entry 1 compares true
    // with true and nothing is redrawn. The status panel entries 3 and 4 work the same way.
    if ((item == 0 || item == 1) && (slot.DZZSCDA != 0) != (item == 1)) {
        slot.DZZSCDA = item == 1 ? -1 : 0;
        w.CreateSchematic();
        // The rebuilt grid has to be searched for the centre again, since its cells were laid out
        // anew.
        FindEquipInSchem(w.view().drawn().centrePC, *w.VSFG_Schem);
    } else if ((item == 3 || item == 4) && (slot.DZZSINF != 0) != (item == 3)) {
        slot.DZZSINF = item == 3 ? -1 : 0;
        w.InfoPaneCreate();
    } else if (item >= 5 && item <= 7 && w.view().panelMode() != item - 5) {
        w.PanelModeSet(item - 5);
    } else if (item == 9) {
        FontDialogRequest request;
        request.font = QFont(slot.DSFNT, int(slot.DSFNTS));
        request.minSize = 2;
        request.maxSize = 32;
        request.scalableOnly = true;
        const std::optional<QFont> font = ShowFontDialog(request);
        // A cancelled dialog or a blank family leaves the slot's font as it was.
        if (!font || Trim(font->family()).isEmpty())
            return;
        slot.DSFNT = font->family();
        // The slot takes a whole point size, so 10.5 is stored as 11. Family and size must both be
        // stored before the FONT click, which applies whatever the slot holds.
        slot.DSFNTS = qRound(font->pointSizeF());
        w.tbar_main_ButtonClick("FONT");
    }
}

// The drawing takes the slot's font; the current cell stays current.
void ApplyFont(F_Schematic& w)
{
    FlexGrid& grid = *w.VSFG_Schem;
    // The current cell is read before the font is set, so that it can be put back afterwards. A
    // negative row or column means there is no cell to restore.
    const int row = grid.Row(), col = grid.Col();
    const DBSlotInfo& slot = gDBSlots[w.IMyIndex];
    SchemSetGridFont(grid, slot.DSFNT, slot.DSFNTS);
    if (row >= 0 && col >= 0) {
        grid.setRow(row);
        grid.setCol(col);
        grid.ShowCell(row, col);
    }
}

// Moves the current cell to the next place where the selected equipment is drawn. The heading in
// row 0 gives the letter of the present column, SchemJumpNext works out the next letter and row
// from the selection's grid references, and the loop turns that letter back into a column.
void Jump(F_Schematic& w)
{
    FlexGrid& grid = *w.VSFG_Schem;
    const int row = grid.Row(), col = grid.Col();
    const QString letter = col >= 0 ? grid.TextMatrix(0, col) : QString();
    QChar target;
    qint32 targetRow = 0;
    // A heading that is not exactly one character has no place in the grid references, so the cell
    // stays where it is.
    if (letter.size() != 1 || !SchemJumpNext(w.view().selection().equipGridRefs, letter.at(0), row, target, targetRow))
        return;
    for (int c = 0; c < grid.Cols(); ++c) {
        // The row is checked against the grid, so a reference beyond the last row moves nothing.
        if (grid.TextMatrix(0, c) == target && targetRow < grid.Rows()) {
            grid.setRow(targetRow);
            grid.setCol(c);
            grid.ShowCell(targetRow, c);
            return;
        }
    }
}

// Offers three pairs of lists, brief and detailed: for the selected equipment, for the drawing's
// centre and for the whole database.
void ConnectionLists(F_Schematic& w)
{
    const DBSlotInfo& slot = gDBSlots[w.IMyIndex];
    const SchemSelection& selected = w.view().selection();
    const bool hasEquipment = HasRows(w.dat_equip->Recordset().get());
    // One bit for each caption, the lowest for the first: 3 is entries 0 and 1, 12 is entries 2
    // and 3, 48 is entries 4 and 5. With a centre drawn and equipment on file but nothing
    // selected, the mask is 48 + 12 = 60.
    const qint32 mask =
        (hasEquipment ? 48 : 0) | (selected.equipPC >= 1 ? 3 : 0) | (w.view().drawn().centrePC >= 1 ? 12 : 0);
    QStringList captions{selected.equipName + "'s Connections - Brief",
                         selected.equipName + "'s Connections - Detailed",
                         slot.SchemCentreName + "'s Zepora Connections - Brief",
                         slot.SchemCentreName + "'s Zepora Connections - Detailed",
                         "All Database Connections - Brief",
                         "All Database Connections - Detailed"};
    const qint16 item = PopupMenuList(captions, mask);
    if (item < 0 || item > 5 || (item < 2 && selected.equipPC < 1))
        return;
    const bool one = item < 2;
    // The lists of many yield to the message loop: the run holds the connection it writes through.
    const dao::DatabasePtr db = w.view().db();
    // Dividing by 2 gives the pair and the remainder tells brief from detailed: item 3 becomes
    // pair 1, detailed. The equipment's key and name go along only for the first pair; the others
    // get 0 and an empty name.
    SchemReports(item / 2, item % 2 == 1, *db, w.dat_schematic->Recordset().get(), one ? selected.equipPC : 0,
                 one ? selected.equipName : QString());
}

void Information(F_Schematic& w)
{
    const SchemSelection& selected = w.view().selection();
    // Without a selected equipment there is nothing to choose between, so the information window
    // opens directly in mode 3 and no popup appears.
    if (selected.equipPC < 1) {
        w.InfoFloaterShow(3, selected.equipPC, selected.equipName);
        return;
    }
    QStringList captions{"Equipment Documentation", "Equipment Data"};
    const qint16 item = PopupMenuList(captions, 3);
    if (item == 0)
        EQUDOC_Show(*w.dat_equip->Database(), w.IMyIndex, selected.equipName, selected.equipPC);
    else if (item == 1)
        w.InfoFloaterShow(2, selected.equipPC, selected.equipName);
}

void Centre(F_Schematic& w)
{
    QAction* schem = w.tbarButtons.value("SCHEM");
    const SchemSelection& selected = w.view().selection();
    // A plain click with an equipment selected centres on it at once. The tag "A" from the
    // drop-down arrow, or no selection, leads to the picker.
    if (selected.equipPC >= 1 && schem->property("Tag").toString() != "A") {
        w.SchemRecentre(selected.equipPC, selected.equipName);
        return;
    }
    // The picker leaves its choice in the view, which is read only after it has reported success;
    // a cancelled pick keeps the present drawing.
    if (!SchH_PickEquipment(w))
        return;
    w.SchemRecentre(w.view().pickedPC(), w.view().pickedName());
}

}  // namespace

void F_Schematic::tbar_main_ButtonClick(const QString& key)
{
    // Before the first activation there is no drawing to work on, so buttons and keys do nothing.
    if (!view_.activated())
        return;
    try {
        // The origin goes back to -1 at the start of every command, so a value left behind when
        // the options command failed with an exception cannot reach a later one.
        view_.setToolbarOrigin(-1);
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        if (key == "HELP") {
            HelpShowTopic(kHelpView);
        } else if (key == "INFO_I") {
            MsgBox(slot.FFFINF, vb::vbOKOnly, "Assistant Info");
        } else if (key == "VIEW") {
            ViewPopup(*this);
        } else if (key == "PLUS" || key == "MINUS" || key == "FONT") {
            // PLUS and MINUS first change the stored size. FONT comes from the view popup, which
            // has stored its choice already, so it goes straight to applying it.
            if (key != "FONT")
                slot.DSFNTS = SchemZoomSize(slot.DSFNTS, key == "PLUS");
            ApplyFont(*this);
        } else if (key == "JUMP") {
            Jump(*this);
        } else if (key == "EQUIP") {
            // The key is handed over before the equipment view opens, so that the view can find
            // it; 0 stands for no selected equipment.
            NI_GotoKeySet(IMyIndex, view_.selection().equipPC > 0 ? view_.selection().equipPC : 0);
            if (MainServices* main = XMainServices())
                main->openSlotView(IMyIndex, kKindEquipment);
        } else if (key == "LIST") {
            ConnectionLists(*this);
        } else if (key == "SCHEM" || key == "1LAB" || key == "MLAB" || key == "INFO") {
            // These commands may open the information window or a menu of their own, so the one
            // still showing is closed first.
            FloaterHide();
            if (key == "SCHEM") {
                Centre(*this);
            } else if (key == "INFO") {
                Information(*this);
            } else {
                // Tells the options command which button called it, 1 for 1LAB and 2 for MLAB. The
                // value holds only during that call.
                view_.setToolbarOrigin(key == "1LAB" ? 1 : 2);
                Cmd_Opt_Click();
                view_.setToolbarOrigin(-1);
            }
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic tbar_main button_click");
    }
}

// Maps a key to a toolbar button and runs it through the same path as a mouse click. A missing or
// disabled button leaves the key unconsumed, so the keyboard cannot reach a command that the
// toolbar refuses.
bool F_Schematic::Form_KeyDown(int key)
{
    static const QMap<int, QString> kKeys{{Qt::Key_E, "EQUIP"}, {Qt::Key_S, "SCHEM"}, {Qt::Key_1, "1LAB"},
                                          {Qt::Key_M, "MLAB"},  {Qt::Key_I, "INFO"},  {Qt::Key_V, "VIEW"},
                                          {Qt::Key_J, "JUMP"}};
    if (key == Qt::Key_F1) {
        HelpShowTopic(kHelpExplained);
        // F1 shows its topic but is reported as not consumed, so keyPressEvent still passes it to
        // the base class.
        return false;
    }
    const auto found = kKeys.find(key);
    if (found == kKeys.end())
        return false;
    QAction* button = tbarButtons.value(*found);
    if (!button || !button->isEnabled())
        return false;
    tbar_main_ButtonClick(*found);
    return true;
}

void F_Schematic::keyPressEvent(QKeyEvent* event)
{
    if (!Form_KeyDown(event->key()))
        SlotWindow::keyPressEvent(event);
}
