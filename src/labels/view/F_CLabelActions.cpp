// The field action menus of the single-label window: the ".." and equipment buttons beside its
// boxes, and the writes that connect an end to an equipment or set the cable's signal.
#include <QComboBox>
#include <QDateTime>
#include <QRadioButton>
#include <QTabWidget>
#include <array>

#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/MainServices.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_CID.h"
#include "labels/base/LabelsPrint.h"
#include "labels/base/M_LabelNav.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/FM_Unique.h"
#include "labels/grid/F_CLGridPopups.h"
#include "labels/view/F_CLabel.h"
#include "labels/view/F_CLabelFields.h"
#include "labels/view/LabelPreview.h"
#include "layouts/M_Layout.h"
#include "library/FM_Browse.h"
#include "library/M_CCDBLists.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Yields.h"
#include "recwin/M_FieldBrowse.h"
#include "signals/M_Signal.h"
#include "stock/FM_LabType.h"

namespace {

constexpr qint32 kPageSize = 1500;

// Does nothing when there is no main services object, so callers need no check of their own.
void OpenView(qint16 slot, qint16 kind)
{
    if (MainServices* main = XMainServices())
        main->openSlotView(slot, kind);
}

// The title the field-value browser shows for a box.
QString PickTitle(int box)
{
    // Boxes not listed get an empty title. That happens in practice: the date and time boxes 18
    // and 19 reach the field-value browser through their own menu. The comment number is the box
    // less 12, so box 13 gives "Comment 1" and box 17 "Comment 5".
    switch (box) {
    case 1:
        return "End A Termination";
    case 2:
        return "End A Connector";
    case 3:
        return "End A Attributes";
    case 8:
        return "End B Termination";
    case 9:
        return "End B Connector";
    case 10:
        return "End B Attributes";
    case 12:
        return "Cable ID";
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        return "Comment " + QString::number(box - 12);
    case 20:
        return "Cable Length";
    case 21:
        return "Cable Type";
    case 25:
        return "Cable ID - Text 1";
    case 26:
        return "Cable ID - Number";
    case 27:
        return "Cable ID - Text 2";
    default:
        return {};
    }
}

// The termination and library field menus hand these bits straight to SwapFields. 1024, 0x4000 and
// 0x8000 occur in both menus' masks, while 2048 is offered for terminations, 4096 for connectors
// and 8192 for attributes. A new swap entry in those menus must be added here too, or it falls
// through to the field-value browser.
bool IsSwapBit(qint32 bit)
{
    return bit == 1024 || bit == 2048 || bit == 4096 || bit == 8192 || bit == 0x4000 || bit == 0x8000;
}

}  // namespace

// What the ".." button of a box does, and whether it works while the label is not edited.
struct F_CLabel::BoxAction {
    // Takes the box number because one method serves several boxes and tells end A from end B, or
    // one library kind from another, by it.
    void (F_CLabel::*run)(qint16 box);
    // True for the equipment and signal menus, which can show data without changing the label;
    // those two disable their editing entries themselves.
    bool whileBrowsing;
};

// Looks the action up by position, so the table must keep one entry per box number, in order,
// including 5, the signal-flow button. The entries are static, so the returned pointer stays
// valid. A number outside 0 to 27 gives null, as does box 24, which has no action.
const F_CLabel::BoxAction* F_CLabel::boxAction(qint16 box)
{
    static const BoxAction kEquipment{&F_CLabel::equipmentMenu, true};
    static const BoxAction kTermination{&F_CLabel::terminationMenu, false};
    static const BoxAction kLibraryField{&F_CLabel::libraryFieldMenu, false};
    static const BoxAction kFlow{&F_CLabel::flowMenu, false};
    static const BoxAction kSignal{&F_CLabel::signalMenu, true};
    static const BoxAction kCableIdTab{&F_CLabel::switchCableIdTab, false};
    static const BoxAction kFieldValue{&F_CLabel::pickFieldValue, false};
    static const BoxAction kDateTime{&F_CLabel::dateTimeMenu, false};
    static const BoxAction kLayout{&F_CLabel::layoutMenu, false};
    static const BoxAction kLabelType{&F_CLabel::labelTypeMenu, false};
    static const BoxAction kCableIdPart{&F_CLabel::cableIdPartMenu, false};
    static const std::array<const BoxAction*, 28> kActions = {
        &kEquipment,   &kTermination,  &kLibraryField, &kLibraryField, &kEquipment,   // 0 to 4: end A
        &kFlow,        &kSignal,                                                      // 5, 6
        &kEquipment,   &kTermination,  &kLibraryField, &kLibraryField, &kEquipment,   // 7 to 11: end B
        &kCableIdTab,                                                                 // 12
        &kFieldValue,  &kFieldValue,   &kFieldValue,   &kFieldValue,   &kFieldValue,  // 13 to 17: comments
        &kDateTime,    &kDateTime,                                                    // 18, 19
        &kFieldValue,  &kLibraryField, &kLayout,       &kLabelType,                   // 20 to 23
        nullptr,                                                                      // 24
        &kCableIdPart, &kCableIdPart,  &kCableIdPart,                                 // 25 to 27
    };
    return box >= 0 && box < qint16(kActions.size()) ? kActions[std::size_t(box)] : nullptr;
}

void F_CLabel::cmd_action_Click(qint16 index)
{
    // Runs before the checks, so an open type-ahead editor closes even when the button then does
    // nothing.
    FloatersHide();
    const BoxAction* action = boxAction(index);
    if (!action || !(state_.AllowUpdate || action->whileBrowsing))
        return;
    (this->*action->run)(index);
}

// Boxes 0 to 4 belong to end A and anything higher counts as end B, so this suits just the end
// boxes, 0 to 4 and 7 to 11. endName splits the same way and reads the name from box 0 or 7.
qint32 F_CLabel::endEquipment(qint16 box) const { return MiscNumber(box <= 4 ? MiscEquipA : MiscEquipB); }

QString F_CLabel::endName(qint16 box) const { return FieldText(box <= 4 ? 0 : 7); }

void F_CLabel::equipmentMenu(qint16 box)
{
    const bool editing = state_.AllowUpdate;
    const bool endA = box <= 4;
    const QString name = endName(box);
    const qint32 equipment = endEquipment(box);
    // Bit n enables entry n. Browsing with equipment connected gives 9: "Show" and the separator.
    // Editing adds 254, entries 1 to 7, so the mask is 255 with equipment and 254 without, where
    // "Show" stays disabled.
    const qint32 enabled = (equipment > 0 ? 9 : 8) | (editing ? 254 : 8);
    const QStringList captions = {"Show: " + name + "'s data",
                                  "Select Equipment",
                                  "Disconnect Cable from: '" + name + "'",
                                  "-",
                                  "COPY All A Data to B",
                                  "COPY All B Data to A",
                                  "SWAP All A && B Data",
                                  "SWAP A && B Equipment"};
    const qint16 chosen = PopupMenuList(captions, enabled);
    switch (chosen) {
    case 0:
        // The key is set before the view opens, so that the equipment window can go to this
        // record.
        NI_GotoKeySet(IMyIndex, equipment);
        OpenView(IMyIndex, kKindEquipment);
        break;
    case 1:
        // The equipment menu also serves boxes 4 and 11, but the type-ahead editor belongs to the
        // name boxes 0 and 7.
        if (box == 0 || box == 7)
            FloatersShow(box);
        break;
    case 2: {
        const LabelEndFields& fields = EndFieldsOf(endA ? LabelEnd::A : LabelEnd::B);
        // Disconnecting stores key 0 and empties the end's note, then writes the label at once
        // instead of leaving the change pending.
        SetMiscValue(MiscOfField(fields.equipKey), 0);
        setEndText(fields.note, QString());
        writeEndChange();
        applyToolbar();
        break;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
        // Indexed by entry number less 4: entry 4 copies A to B with 0x4000, entry 6 swaps all the
        // data with 1024. Reordering the captions above means reordering this table.
        static const qint32 kSwaps[] = {0x4000, 0x8000, 1024, 0x10000};
        SwapFields(*this, kSwaps[chosen - 4]);
        // Counts the swap as a label-field change of the slot, the counter by which its windows
        // keep in step.
        SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
        break;
    }
    default:
        break;
    }
}

void F_CLabel::terminationMenu(qint16 box)
{
    const qint32 equipment = endEquipment(box);
    // 0x1E00000 is the four bits 0x200000 to 0x1000000, the entries that need a connected
    // equipment: its name, or one of three kinds of automatic termination text. Without equipment
    // they are left out of the mask.
    FieldMenuRequest menu{0xCC02 | (equipment > 0 ? 0x1E00000 : 0), 0};
    if (!PopupFieldMenu(menu))
        return;
    const qint32 bit = menu.ChosenBit;
    if (bit == 0x400000 || bit == 0x800000 || bit == 0x1000000) {
        const qint32 ioKind = bit == 0x400000 ? 1 : bit == 0x800000 ? 20 : 3;
        // The equipment stays as it is (last argument false); its termination text and the signal
        // flow are looked up again for the chosen kind, and the label is written.
        EquipEndSet(box <= 4 ? LabelEnd::A : LabelEnd::B, equipment, ioKind, true, false);
    } else if (bit == 0x200000) {
        SetFieldText(box, endName(box));
    } else if (IsSwapBit(bit)) {
        SwapFields(*this, bit);
    } else {
        FieldValuePick(box);
    }
}

// The connector, attribute and cable boxes pick from the cable/connector library.
void F_CLabel::libraryFieldMenu(qint16 box)
{
    // Bit 4, 8 or 16 picks the library kind: 4 for the cable box 21, 8 for the connector boxes 2
    // and 9, 16 for the attribute boxes 3 and 10. The other bits are swaps and bit 2, which ends
    // in the field-value browser.
    const qint32 mask = box == 21 ? 6 : (box == 2 || box == 9) ? 0xD40A : 0xE412;
    FieldMenuRequest menu{mask, 0};
    if (!PopupFieldMenu(menu))
        return;
    const qint32 bit = menu.ChosenBit;
    if (bit == 4 || bit == 8 || bit == 16) {
        const qint16 kind = bit == 4 ? 1 : bit == 8 ? 2 : 3;
        QString selection;
        bool details = false;
        if (!CCDB_Pick(this, kind, QString(), selection, details))
            return;
        // Asking for details opens the library editor on that kind and leaves the box unchanged.
        if (details)
            CCDB_ShowEditor(kind);
        else
            SetFieldText(box, selection);
    } else if (IsSwapBit(bit)) {
        SwapFields(*this, bit);
    } else {
        FieldValuePick(box);
    }
}

void F_CLabel::flowMenu(qint16)
{
    const QString nameA = FieldText(0);
    const QString nameB = FieldText(7);
    const qint16 chosen = PopupMenuGroups({"Flow: " + nameA + " <-> " + nameB + "   (Bi-Directional: A to/from B)",
                                           "Flow: " + nameA + " --> " + nameB + "   (A to B)",
                                           "Flow: " + nameB + " --> " + nameA + "   (B to A)"});
    if (chosen < 0)
        return;
    // The entry's position is the stored flow: 0 both ways, 1 A to B, 2 B to A. The order of the
    // captions is therefore part of the data format. A cancelled menu is negative and has already
    // returned.
    SetMiscValue(MiscFlow, chosen);
    SetLabChanged(*this, true);
    applyToolbar();
    ConnectShow();
    redrawPreview();
}

void F_CLabel::signalMenu(qint16)
{
    // Cleared first, so that a cancelled menu or another choice leaves no old signal to go to.
    gSignalGotoPC = 0;
    const qint32 signal = MiscNumber(MiscSignal);
    const qint16 chosen = PopupMenuList({"Show Signal Data", "Select Signal", "Remove Signal"},
                                        (signal > 0 ? 1 : 0) | (state_.AllowUpdate ? 6 : 0));
    if (chosen == 0) {
        gSignalGotoPC = signal;
        OpenView(IMyIndex, kKindSignals);
    } else if (chosen == 1) {
        FloatersShow(6);
    } else if (chosen == 2) {
        SignalPCSet(0);
    }
}

void F_CLabel::switchCableIdTab(qint16) { C1Tab_GenCID->setCurrentIndex(C1Tab_GenCID->currentIndex() == 0 ? 1 : 0); }

// Box 18 is the date, box 19 the time.
void F_CLabel::dateTimeMenu(qint16 box)
{
    const qint16 chosen =
        PopupMenuGroups({"View Database Field", box == 18 ? "Insert Today's Date" : "Insert Time Now"});
    // Read after the menu closes, so the inserted time is that of the choice, not of the opening.
    const QDateTime now = QDateTime::currentDateTime();
    if (chosen == 1)
        SetFieldText(box, DateTimeCellText(kBoxFields[box].Field, now));
    else if (chosen == 0)
        FieldValuePick(box);
}

void F_CLabel::layoutMenu(qint16)
{
    FieldMenuRequest menu{288, 0};
    if (!PopupFieldMenu(menu))
        return;
    if (menu.ChosenBit == 256) {
        OpenView(IMyIndex, kKindLayouts);
        return;
    }
    if (menu.ChosenBit != 32)
        return;
    FM_Browse list(this);
    LayShowList(list, IMyIndex);
    if (list.OCancel)
        return;
    // The selection is a tab-separated row whose first column is the layout name.
    const QString name = list.OSelection.section('\t', 0, 0);
    if (list.ODetails)
        LayEditMsg("Edit " + name, IMyIndex);
    else
        SetFieldText(22, name);
    // Runs for both choices, so the layout query follows the chosen name even when it was opened
    // for editing and box 22 was not changed.
    openLayoutQuery(name);
}

void F_CLabel::labelTypeMenu(qint16)
{
    FM_LabType picker(this);
    picker.CurLabTxt = FieldText(23);
    ExecModal(picker);
    if (picker.Cancel)
        return;
    SetFieldText(23, picker.CurLabTxt);
    // The preview's stock is brought in line with the new label type before the redraw, which
    // would otherwise use the previous dimensions.
    CLGetLabDim(picker.CurLabTxt, Pic_LabPvw->Stock);
    redrawPreview();
}

void F_CLabel::cableIdPartMenu(qint16 box)
{
    const qint16 chosen = PopupMenuGroups({"View Database Field", "Get an entire Cable ID"});
    // Box 12 stands for the whole Cable ID, so this replaces the text, number, zeros and mode
    // together, whichever part's button was pressed.
    if (chosen == 1)
        FieldValuePick(12);
    else if (chosen == 0)
        FieldValuePick(box);
}

// equipPC drives the termination lookup even when setEquipment is false. If there is no database
// or the lookup fails, the termination and flow keep their values, but the label is still written,
// with any equipment change made above.
void F_CLabel::EquipEndSet(LabelEnd end, qint32 equipPC, qint32 ioKind, bool setFlow, bool setEquipment)
{
    const bool endA = end == LabelEnd::A;
    const LabelEndFields& fields = EndFieldsOf(end);
    if (setEquipment) {
        SetMiscValue(MiscOfField(fields.equipKey), equipPC);
        setEndText(fields.note, QString());
    }
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    QString termination;
    qint32 direction = 0;
    if (dao::Database* db = labelDatabase();
        db && EQ_GetTermAutoDataDB(*db, equipPC, endA, ioKind, slot.EQIOADD, slot.EQDELI, termination, direction)) {
        setEndText(fields.termination, termination);
        if (setFlow)
            SetMiscValue(MiscFlow, direction);
    }
    writeEndChange();
    ConnectShow();
    applyToolbar();
}

void F_CLabel::writeEndChange()
{
    // The change is counted and marked before WriteRecord, so the write finds the label already
    // flagged as changed. SignalPCSet keeps the same order.
    CountCodeChange();
    state_.DataChanged = true;
    WriteRecord();  // with the cable's adjacency rows
}

void F_CLabel::SignalPCSet(qint32 signalPC)
{
    SetMiscValue(MiscSignal, signalPC);
    CountCodeChange();
    state_.DataChanged = true;
    WriteRecord();
    applyToolbar();
}

// Offers the values the box's field already holds; box 12 picks a whole label and takes all of
// its Cable ID parts.
void F_CLabel::FieldValuePick(int box)
{
    dao::Database* db = labelDatabase();
    if (!db)
        return;
    const QString field = box == 12 ? QStringLiteral("LZZIC") : kBoxFields[box].Field;
    QString value;
    // For box 12 the browser returns the key of the picked label here, and the lookup below uses
    // it; for other boxes just the text in value matters.
    qint32 recordId = box == 12 ? 0 : -1;
    if (!LabelFieldBrowse(*db, field, value, kPageSize, PickTitle(box), true, recordId, QString()))
        return;
    if (box != 12) {
        SetFieldText(box, value);
        return;
    }
    CIDRecord picked;
    // A clone has its own current record, so the search for the picked label does not move the
    // window off the label being edited.
    const dao::RecordsetPtr clone = Dat_Labs->Recordset()->Clone();
    if (!CID_GetFromPC(recordId, "G_TZZPC", picked, *clone))
        return;
    SetFieldText(25, picked.Text1);
    SetFieldText(27, picked.Text2);
    SetFieldText(26, QString::number(picked.Number));
    SetFieldText(12, picked.CableID);
    Cmb_CIDn0->setCurrentIndex(picked.LeadZeros);
    // Called by hand because setting the index from code does not raise the combo box's
    // user-selection signal; the same holds for the mode button's click below.
    Cmb_CIDn0_Click();
    // There are five mode buttons, 0 to 4. A stored mode outside that range would index past the
    // array, so the current mode is kept.
    if (picked.Mode >= 0 && picked.Mode <= 4) {
        opt_cidmode[picked.Mode]->setChecked(true);
        opt_cidmode_Click(picked.Mode);
    }
}
