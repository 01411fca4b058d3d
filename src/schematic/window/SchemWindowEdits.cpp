/*
 * Carries out what the user picks from the options button of the schematic window. Cmd_Opt_Click
 * builds the menu from the selection and the drawn row, and SchemMenuRun passes the chosen action
 * to its handler. A handler that edits asks for whatever is still open, such as a cable, an
 * equipment or a signal, writes inside Trapped, and then rebuilds the drawing with the cable or an
 * equipment selected. A picked equipment travels through the window's view, while a jump to
 * another view leaves its target in shared state before that view is opened.
 */
#include "platform/prompts/UserAction.h"
#include "platform/ui/Yields.h"
#include "schematic/window/SchemWindowEdits.h"

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "core/MainServices.h"
#include "equipment/m_equdoc.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "recwin/M_FieldBrowse.h"
#include "schematic/window/SchemDrawingQueries.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/SchemMenus.h"
#include "schematic/window/fm_CableSel.h"
#include "signals/M_Signal.h"

namespace {

constexpr qint32 kBrowsePage = 1500;

// Built anew for each edit from the window's current state; the database and the labels must be
// present, since both are dereferenced here.
SchemEditTarget TargetOf(F_Schematic& w)
{
    return {*w.view().db(), *w.view().labels(), w.IMyIndex, w.view().syncCopy()};
}

// After an edit: the drawing rebuilt, and the cable or an equipment selected.
void Redraw(F_Schematic& w) { w.CreateSchematic(); }
void RedrawAtCable(F_Schematic& w, qint32 cable)
{
    // The search runs on the rebuilt grid, so the redraw has to come first.
    Redraw(w);
    QString reference;
    GotoCableInSchem(cable, *w.VSFG_Schem, -1, reference);
}
void RedrawAtEquipment(F_Schematic& w, qint32 equipment)
{
    Redraw(w);
    // A key of 0, as after a disconnect, selects the centre instead; it is read after the redraw
    // and so belongs to the new drawing.
    FindEquipInSchem(equipment > 0 ? equipment : w.view().drawn().centrePC, *w.VSFG_Schem);
}

// Runs an edit, logging a failure under the edit's source text; the steps after a failure are
// left out.  An edit refused because an equipment of the drawing has left the database says so
// and draws the schematic anew.
template <typename Edit>
void Trapped(F_Schematic& w, const char* source, Edit edit)
{
    // The first matching handler runs, so the two refusals stay ahead of the general one. They
    // redraw because the drawing no longer agrees with the database; other errors are only logged.
    try {
        edit();
    } catch (const SchemEquipmentGone&) {
        XPrompt(true, "Not Connected: Equipment has been deleted from Database");
        MsgBox("Unable to Connect\r\nEquipment contained in the Schematic has been deleted from Database",
               vb::vbExclamation, "Schematic has Changed");
        w.CreateSchematic();
    } catch (const SchemCableGone& gone) {
        // Drawn again as the file holds it, with the refusal on the status line after the drawing.
        w.view().requeryLabels();
        w.CreateSchematic();
        const QString why = gone.markedDeleted ? QStringLiteral("the Cable is marked deleted")
                                               : QStringLiteral("the Cable has been deleted by another user");
        XPrompt(true, "Not Changed: " + why);
        // Raises the first letter for the message box, where the reason starts its own line: "the
        // Cable is marked deleted" becomes "The Cable is marked deleted".
        MsgBox("Unable to Change the Cable\r\n" + why.left(1).toUpper() + why.mid(1), vb::vbExclamation,
               "Schematic has Changed");
    } catch (const std::exception& error) {
        ELogTrapped(error, QString::fromLatin1(source));
    }
}

// The outcome of the cable dialog. Choice 1 connects the cable as shown and 2 with its ends
// swapped; 3 opens its single label, 4 the label grid, and 5 recentres on the equipment. Other
// values lead to no action.
struct CableChoice {
    qint32 choice = 0;
    qint32 cable = 0;
    qint32 equipment = 0;
};

// A side without an equipment is passed as -1. The callers use mode 0 for a connection between two
// equipments, 1 when only the left one is given and 2 when only the right one is.
CableChoice ChooseCable(F_Schematic& w, const QString& caption, qint32 left, const QString& leftName, qint32 right,
                        const QString& rightName, qint32 mode)
{
    fm_CableSel dialog(&w);
    CableSelection& selection = dialog.selection();
    selection.setTargets({.slot = w.IMyIndex,
                          .equipment = w.dat_equip->Recordset(),
                          .leftPC = left,
                          .rightPC = right,
                          .leftName = leftName,
                          .rightName = rightName,
                          .mode = mode});
    dialog.setWindowTitle(caption);
    ExecModal(dialog);
    // The results are copied out here because the dialog and its selection end with this function.
    return {selection.choice(), selection.cablePC(), selection.equipmentPC()};
}

// What the caller of the cable selection dialog does with a choice other than a connection.
void FollowChoice(F_Schematic& w, const CableChoice& chosen)
{
    if (chosen.choice == 3 || chosen.choice == 4)
        SchH_GotoLabelView(w, chosen.cable, chosen.choice == 3);
    else if (chosen.choice == 5)
        w.SchemRecentre(chosen.equipment, QString());
}

// The edit target for a cable chosen in the cable selection dialog: the window's labels are read
// again when they lack it, as they lack a cable the dialog added.
SchemEditTarget ChosenCableTarget(F_Schematic& w, qint32 cable)
{
    const SchemEditTarget target = TargetOf(w);
    if (!SchemCableRead(target, cable))
        w.view().labels()->Requery();
    // Whether the cable turned up after the requery is not tested here; that is left to the edit
    // that receives the target.
    return target;
}

SchemConnectChoice ConnectChoiceOf(qint32 choice)
{
    // Callers let only 1 and 2 get this far, so anything but 2 means as shown.
    return choice == 2 ? SchemConnectChoice::Swapped : SchemConnectChoice::AsShown;
}

void SchH_ConnectCabBetween(F_Schematic& w, const SchemMenuAction& a)
{
    const CableChoice chosen = ChooseCable(w, "Select Cable to Connect between " + a.name + " and " + a.name2, a.key,
                                           a.name, a.key2, a.name2, 0);
    // The other choices connect nothing, so they are followed outside the trap and without a
    // redraw.
    if (chosen.choice != 1 && chosen.choice != 2)
        return FollowChoice(w, chosen);
    Trapped(w, " f_schematic - SchH_ConnectCabBetween", [&] {
        // The target is fetched inside the trap so that an error while rereading the labels is
        // handled like one in the edit. If the edit returns false the drawing stays as it is.
        if (SchemConnectBetween(ChosenCableTarget(w, chosen.cable), chosen.cable, a.key, a.key2,
                                ConnectChoiceOf(chosen.choice)))
            RedrawAtCable(w, chosen.cable);
    });
}

void SchH_ConnectCabToEquip(F_Schematic& w, const SchemMenuAction& a)
{
    const bool receives = a.flag;
    // The equipment goes on the side it will take: key 40 gives left 40, right -1 and mode 1, or
    // with receives set left -1, right 40 and mode 2.
    const CableChoice chosen = ChooseCable(w, "Select Cable to Connect to " + a.name, receives ? -1 : a.key, a.name,
                                           receives ? a.key : -1, a.name, receives ? 2 : 1);
    if (chosen.choice != 1 && chosen.choice != 2)
        return FollowChoice(w, chosen);
    Trapped(w, " f_schematic - SchH_ConnectCabToEquip", [&] {
        if (SchemConnectToEquip(ChosenCableTarget(w, chosen.cable), chosen.cable, a.key, receives,
                                ConnectChoiceOf(chosen.choice)))
            RedrawAtCable(w, chosen.cable);
    });
}

void SchH_Sel_EquipForCableEnd(F_Schematic& w, qint32 endEquipment, qint32 cable, bool recentre)
{
    // A cancelled pick ends here, before anything is written.
    if (!SchH_PickEquipment(w))
        return;
    Trapped(w, " f_schematic - SchH_Sel_EquipForCableEnd", [&] {
        // A cable that can no longer be read ends the edit without a message or a redraw.
        if (!SchemCableRead(TargetOf(w), cable))
            return;
        SchemMoveCableEnds(TargetOf(w), {cable}, endEquipment, w.view().pickedPC());
        // The centre's key and name are set together, after the move and before the redraw, so a
        // move that throws leaves the old centre in place.
        if (recentre) {
            gDBSlots[w.IMyIndex].DZZCEPC = w.view().pickedPC();
            gDBSlots[w.IMyIndex].SchemCentreName = w.view().pickedName();
        }
        RedrawAtEquipment(w, w.view().pickedPC());
    });
}

void SchH_DisconnectCableEnd(F_Schematic& w, const SchemMenuAction& a)
{
    // Reconnecting needs a new equipment and so goes through the picker; a plain disconnect asks
    // nothing and afterwards selects the centre.
    if (a.flag)
        return SchH_Sel_EquipForCableEnd(w, a.key, a.cable, a.recentre);
    Trapped(w, " f_schematic - SchH_CableFlow", [&] {
        if (SchemDisconnectEnd(TargetOf(w), a.cable, a.key))
            RedrawAtEquipment(w, 0);
    });
}

void SchH_CableFlow(F_Schematic& w, const SchemMenuAction& a)
{
    // The position of a caption is the flow code written: 0 runs from key to key2, 1 from key2 to
    // key, and 2 both ways. Reordering the captions would change what is stored. The remaining
    // entries stay empty.
    QStringList captions(kSchemMenuItems);
    captions[0] = "From " + a.name + " to " + a.name2;
    captions[1] = "From " + a.name2 + " to " + a.name;
    captions[2] = a.name + " to/from " + a.name2;
    const qint16 choice = PopupMenuGroups(captions);
    if (choice < 0)
        return;
    Trapped(w, " f_schematic - SchH_CableFlow", [&] {
        if (SchemCableFlowSet(TargetOf(w), a.cable, choice, a.key, a.key2))
            RedrawAtCable(w, a.cable);
    });
}

void SchH_ChangeSignal(F_Schematic& w, qint32 cable)
{
    QString name;
    qint32 signal = 0;
    // Only the signal's key goes into the edit; the name is just an output that the browse call
    // requires.
    if (!FieldBrowse(*w.dat_equip->Database(), "NA", "SD_", name, kBrowsePage, "Signals", true, signal,
                     " where CA = 0"))
        return;
    Trapped(w, " f_schematic - SchH_ChangeSignal", [&] {
        if (SchemChangeSignal(TargetOf(w), cable, signal))
            RedrawAtCable(w, cable);
    });
}

// The cables of the equipment box that holds the grid's current row: the run of painted rows
// around it whose equipment slot holds the equipment.
std::vector<qint32> BoxCables(F_Schematic& w, qint32 equipment, int equipSlot, int cableSlot)
{
    const SchemDrawnRows& painted = w.view().drawn().painted;
    const auto holds = [&](int row) { return painted.value(row, equipSlot) == equipment; };
    int top = w.VSFG_Schem->Row();
    // When the current row lies outside the equipment's box there is nothing to collect, and the
    // list is empty.
    if (!holds(top))
        return {};
    // Climbs to the first row of the box, so the result does not depend on which of its rows is
    // current. With the equipment on rows 4 to 6 and row 5 current, top becomes 4 and the cables
    // of rows 4, 5 and 6 are taken.
    while (holds(top - 1))
        --top;
    std::vector<qint32> cables;
    // Entries are taken as painted, including zeros and repeats. Both loops stop at the first row
    // that holds another value, so value() must not return this equipment for rows beyond the
    // drawing.
    for (int row = top; holds(row); ++row)
        cables.push_back(painted.value(row, cableSlot));
    return cables;
}

void SchH_ChangeEndEquip(F_Schematic& w, const SchemMenuAction& a)
{
    const bool disconnect = a.flag;
    Trapped(w, " f_schematic - SchH_ChangeEndEquip", [&] {
        // Stays 0 for a disconnect, which moves the cable ends to no equipment.
        qint32 newEquipment = 0;
        if (!disconnect) {
            if (!SchH_PickEquipment(w))
                return;
            newEquipment = w.view().pickedPC();
            qint16 found = 0;
            // Asked only after the pick, because the drawing may have gone out of date while the
            // browse window was open. A false return ends quietly; a found of 0 is told to the
            // user and redraws.
            if (!IsEquipInSchem(w.IMyIndex, a.key, found))
                return;
            if (!found) {
                MsgBox("Unable to Disconnect\r\nEquipment contained in the Schematic has been deleted from Database",
                       vb::vbExclamation, "Schematic has Changed");
                w.CreateSchematic();
                return;
            }
        }
        // The cables come from the rows painted now, so they must be collected before the redraw
        // replaces those rows. They all go into one call.
        SchemMoveCableEnds(TargetOf(w), BoxCables(w, a.key, a.equipSlot, a.cableSlot), a.key, newEquipment);
        RedrawAtEquipment(w, newEquipment);
    });
}

void SchH_DisconReconEquip(F_Schematic& w, const SchemMenuAction& a)
{
    qint32 newEquipment = 0;
    if (a.flag) {
        if (!SchH_PickEquipment(w))
            return;
        newEquipment = w.view().pickedPC();
    }
    Trapped(w, " f_schematic - SchH_DisconReconEquip", [&] {
        // Works from the equipment's key and the kinds of connection, not from the painted rows as
        // a change of one end does.
        SchemMoveEquipConnections(TargetOf(w), a.key, a.kinds, newEquipment);
        RedrawAtEquipment(w, newEquipment);
    });
}

void SchH_ShowSignal(F_Schematic& w, qint32 signal)
{
    // Set before the view is opened, so that the target is already there when the view starts.
    gSignalGotoPC = signal;
    if (MainServices* main = XMainServices())
        main->openSlotView(w.IMyIndex, kKindSignals);
}

// A cable edit that asks nothing: `edit` writes, then the drawing selects the cable or the centre.
template <typename Edit>
void PlainCableEdit(F_Schematic& w, const char* source, qint32 cable, bool selectCable, Edit edit)
{
    // The edit's result decides on the redraw. Swapping ends selects the cable again, while
    // removing it selects the centre, since the cable is no longer there to be found.
    Trapped(w, source, [&] {
        if (!edit(TargetOf(w), cable))
            return;
        if (selectCable)
            RedrawAtCable(w, cable);
        else
            RedrawAtEquipment(w, 0);
    });
}

}  // namespace

// On false the view keeps its earlier pick, so callers must test the result before they read
// pickedPC or pickedName.
bool SchH_PickEquipment(F_Schematic& w)
{
    QString name;
    qint32 key = 0;
    if (!FieldBrowse(*w.dat_equip->Database(), "TEQNA", "TEQ", name, kBrowsePage, "Equipment", true, key, QString()))
        return false;
    w.view().setPicked(key, name);
    return true;
}

void SchH_GotoLabelView(F_Schematic& w, qint32 cable, bool single)
{
    // The cable is stored in the slot before the view opens, and stays pending there even when
    // there are no main services to open one.
    gDBSlots[w.IMyIndex].LabelLocatePending = cable;
    if (MainServices* main = XMainServices())
        main->openSlotView(w.IMyIndex, single ? kKindSingleLabel : kKindLabelGrid);
}

// Takes the same route as the toolbar's own equipment button, so both behave alike.
void SchH_OpenEquipEditor(F_Schematic& w) { w.tbar_main_ButtonClick("EQUIP"); }

// Each action fills only the fields listed beside its SchemMenuAct entry, so a case may read no
// others. ShowSignal, for example, carries the signal in key and not in cable.
void SchemMenuRun(F_Schematic& w, const SchemMenuAction& a)
{
    switch (a.act) {
    case SchemMenuAct::None:
        break;
    case SchemMenuAct::EquipDocs:
        EQUDOC_Show(*w.dat_equip->Database(), w.IMyIndex, a.name, a.key);
        break;
    case SchemMenuAct::EquipInfo:
        w.InfoFloaterShow(2, a.key, a.name);
        break;
    case SchemMenuAct::EquipEditor:
        SchH_OpenEquipEditor(w);
        break;
    case SchemMenuAct::Recentre:
        w.SchemRecentre(a.key, a.name);
        break;
    case SchemMenuAct::ChangeEndEquip:
        SchH_ChangeEndEquip(w, a);
        break;
    case SchemMenuAct::ConnectBetween:
        SchH_ConnectCabBetween(w, a);
        break;
    case SchemMenuAct::ConnectToEquip:
        SchH_ConnectCabToEquip(w, a);
        break;
    case SchemMenuAct::SelEquipForEnd:
        SchH_Sel_EquipForCableEnd(w, a.key, a.cable, a.recentre);
        break;
    case SchemMenuAct::CableInfo:
        w.InfoFloaterShow(3, 0, QString());
        break;
    case SchemMenuAct::LabelView:
        SchH_GotoLabelView(w, a.cable, a.flag);
        break;
    case SchemMenuAct::ShowSignal:
        SchH_ShowSignal(w, a.key);
        break;
    case SchemMenuAct::ChangeSignal:
        SchH_ChangeSignal(w, a.cable);
        break;
    case SchemMenuAct::CableFlow:
        SchH_CableFlow(w, a);
        break;
    case SchemMenuAct::SwapEnds:
        // The edit function itself is passed on; PlainCableEdit calls it with a fresh target and
        // the cable, and true asks for the cable to be selected afterwards.
        PlainCableEdit(w, " f_schematic - SchH_CableFlow", a.cable, true, SchemSwapEnds);
        break;
    case SchemMenuAct::RemoveCable:
        PlainCableEdit(w, " f_schematic - SchH_RemoveCable", a.cable, false, SchemRemoveCable);
        break;
    case SchemMenuAct::DisconnectEnd:
        SchH_DisconnectCableEnd(w, a);
        break;
    case SchemMenuAct::DisconReconEquip:
        SchH_DisconReconEquip(w, a);
        break;
    }
}

void F_Schematic::Cmd_Opt_Click()
{
    FloaterHide();
    SchemMenuInput input;
    input.code = SelectionCode();
    input.values = view_.drawn().rowValues;
    input.texts = view_.drawn().rowTexts;
    input.editMode = view_.editMode() != 0;
    input.signalName = view_.selection().cable.SigName;
    input.signalPC = view_.selection().cable.SigPC;
    // The menu holds its own copies of keys and names, so the chosen action stays valid while its
    // edit rebuilds the drawing underneath.
    const SchemMenu menu = SchemMenuFor(input);
    if (menu.exists) {
        const qint32 origin = view_.toolbarOrigin();
        // An origin other than -1 is itself the item to run: 3 runs actions[3] without opening the
        // popup.
        const int chosen = origin == -1 ? PopupMenuList(menu.captionList(), menu.enabledMask) : origin;
        // A popup closed without a choice gives a negative number, which must not be used as an
        // index.
        if (chosen >= 0 && chosen < kSchemMenuItems) {
            // The item chosen is what the user did: a failure of its edit is told by its caption.
            const UserAction action(menu.captionList().value(chosen).remove(QLatin1Char('&')));
            // The UserAction above is a named object so that it lasts until the edit has returned;
            // a temporary would be gone before the edit began.
            SchemMenuRun(*this, menu.actions[size_t(chosen)]);
        }
    }
    // Cleared on every normal way out, even when the code has no menu; a leftover origin would
    // make the next click rerun that item instead of opening the popup.
    view_.setToolbarOrigin(-1);
}
