// The field action menus of the single-label window: the ".." and equipment buttons beside its
// boxes, and the writes that connect an end to an equipment or set the cable's signal.
#include <QComboBox>
#include <QDateTime>
#include <QRadioButton>
#include <QTabWidget>

#include "core/M_PopupMenus.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/MainServices.h"
#include "equipment/m_equipment.h"
#include "labels/cid/M_CID.h"
#include "labels/grid/F_CLGridPopups.h"
#include "labels/view/F_CLabel.h"
#include "labels/view/F_CLabelFields.h"
#include "labels/view/LabelPreview.h"
#include "labels/view/Placeholders.h"
#include "layouts/M_Layout.h"
#include "library/FM_Browse.h"
#include "library/M_CCDBLists.h"
#include "library/Placeholders.h"
#include "platform/ui/DataControl.h"
#include "stock/FM_LabType.h"
#include "schematic/model/m_AdjList.h"
#include "signals/M_Signal.h"

namespace {

constexpr qint32 kPageSize = 1500;

void OpenView(qint16 slot, qint16 kind)
{
    if (MainServices* main = XMainServices())
        main->openSlotView(slot, kind);
}

// The title the field-value browser shows for a box.
QString PickTitle(int box)
{
    switch (box) {
    case 1: return "End A Termination";
    case 2: return "End A Connector";
    case 3: return "End A Attributes";
    case 8: return "End B Termination";
    case 9: return "End B Connector";
    case 10: return "End B Attributes";
    case 12: return "Cable ID";
    case 13: case 14: case 15: case 16: case 17: return "Comment " + QString::number(box - 12);
    case 20: return "Cable Length";
    case 21: return "Cable Type";
    case 25: return "Cable ID - Text 1";
    case 26: return "Cable ID - Number";
    case 27: return "Cable ID - Text 2";
    default: return {};
    }
}

bool IsSwapBit(qint32 bit)
{
    return bit == 1024 || bit == 2048 || bit == 4096 || bit == 8192 || bit == 0x4000 || bit == 0x8000;
}

}  // namespace

void F_CLabel::cmd_action_Click(qint16 index)
{
    FloatersHide();
    const bool editing = state_.AllowUpdate;
    const bool equipmentMenu = index == 0 || index == 4 || index == 7 || index == 11;
    if (!editing && !equipmentMenu && index != 6)
        return;
    const QString nameA = FieldText(0);
    const QString nameB = FieldText(7);
    const bool endA = index <= 4;
    const QString endName = endA ? nameA : nameB;
    const qint32 endEquip = MiscNumber(endA ? MiscEquipA : MiscEquipB);

    if (equipmentMenu) {
        const qint32 enabled = (endEquip > 0 ? 9 : 8) | (editing ? 254 : 8);
        const QStringList captions = {"Show: " + endName + "'s data",
                                      "Select Equipment",
                                      "Disconnect Cable from: '" + endName + "'",
                                      "-",
                                      "COPY All A Data to B",
                                      "COPY All B Data to A",
                                      "SWAP All A && B Data",
                                      "SWAP A && B Equipment"};
        const qint16 chosen = PopupMenuList(captions, enabled);
        switch (chosen) {
        case 0:
            NI_GotoKeySet(IMyIndex, endEquip);
            OpenView(IMyIndex, kKindEquipment);
            break;
        case 1:
            if (index == 0 || index == 7)
                FloatersShow(index);
            break;
        case 2: {
            SetMiscValue(endA ? MiscEquipA : MiscEquipB, 0);
            SetFieldText(endA ? 4 : 11, QString());
            CountCodeChange();
            state_.DataChanged = true;
            const qint32 key = currentPC_;
            WriteRecord();
            EAL_UpdateCable(labelDatabase(), key);
            applyToolbar();
            break;
        }
        case 4: case 5: case 6: case 7: {
            static const qint32 kSwaps[] = {0x4000, 0x8000, 1024, 0x10000};
            SwapFields(*this, kSwaps[chosen - 4]);
            SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
            break;
        }
        default: break;
        }
        return;
    }

    switch (index) {
    case 1:
    case 8: {
        FieldMenuRequest menu{0xCC02 | (endEquip > 0 ? 0x1E00000 : 0), 0};
        if (!PopupFieldMenu(menu))
            return;
        const qint32 bit = menu.ChosenBit;
        if (bit == 0x400000 || bit == 0x800000 || bit == 0x1000000) {
            const qint32 ioKind = bit == 0x400000 ? 1 : bit == 0x800000 ? 20 : 3;
            EquipEndSet(endA ? 0 : 7, endEquip, ioKind, true, false);
        } else if (bit == 0x200000) {
            SetFieldText(index, endName);
        } else if (IsSwapBit(bit)) {
            SwapFields(*this, bit);
        } else {
            FieldValuePick(index);
        }
        return;
    }
    case 2: case 9: case 3: case 10: case 21: {
        const qint32 mask = index == 21 ? 6 : (index == 2 || index == 9) ? 0xD40A : 0xE412;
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
            if (details)
                CCDB_ShowEditor(kind);
            else
                SetFieldText(index, selection);
        } else if (IsSwapBit(bit)) {
            SwapFields(*this, bit);
        } else {
            FieldValuePick(index);
        }
        return;
    }
    case 5: {
        const qint16 chosen = PopupMenuGroups(
            {"Flow: " + nameA + " <-> " + nameB + "   (Bi-Directional: A to/from B)",
             "Flow: " + nameA + " --> " + nameB + "   (A to B)", "Flow: " + nameB + " --> " + nameA + "   (B to A)"});
        if (chosen < 0)
            return;
        SetMiscValue(MiscFlow, chosen);
        SetLabChanged(*this, true);
        applyToolbar();
        ConnectShow();
        redrawPreview();
        return;
    }
    case 6: {
        gSignalGotoPC = 0;
        const qint32 signal = MiscNumber(MiscSignal);
        const qint16 chosen =
            PopupMenuList({"Show Signal Data", "Select Signal", "Remove Signal"}, (signal > 0 ? 1 : 0) | (editing ? 6 : 0));
        if (chosen == 0) {
            gSignalGotoPC = signal;
            OpenView(IMyIndex, kKindSignals);
        } else if (chosen == 1) {
            FloatersShow(6);
        } else if (chosen == 2) {
            SignalPCSet(0);
        }
        return;
    }
    case 12: C1Tab_GenCID->setCurrentIndex(C1Tab_GenCID->currentIndex() == 0 ? 1 : 0); return;
    case 13: case 14: case 15: case 16: case 17: case 20: FieldValuePick(index); return;
    case 18:
    case 19: {
        const qint16 chosen =
            PopupMenuGroups({"View Database Field", index == 18 ? "Insert Today's Date" : "Insert Time Now"});
        const QDateTime now = QDateTime::currentDateTime();
        if (chosen == 1)
            SetFieldText(index, DateTimeCellText(index == 18 ? 25 : 26, now));
        else if (chosen == 0)
            FieldValuePick(index);
        return;
    }
    case 22: {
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
        const QString name = list.OSelection.section('\t', 0, 0);
        if (list.ODetails)
            LayEditMsg("Edit " + name, IMyIndex);
        else
            SetFieldText(22, name);
        openLayoutQuery(name);
        return;
    }
    case 23: {
        FM_LabType picker(this);
        picker.CurLabTxt = FieldText(23);
        picker.exec();
        if (picker.Cancel)
            return;
        SetFieldText(23, picker.CurLabTxt);
        CLGetLabDim(picker.CurLabTxt, Pic_LabPvw->Stock);
        redrawPreview();
        return;
    }
    case 25: case 26: case 27: {
        const qint16 chosen = PopupMenuGroups({"View Database Field", "Get an entire Cable ID"});
        if (chosen == 1)
            FieldValuePick(12);
        else if (chosen == 0)
            FieldValuePick(index);
        return;
    }
    default: return;
    }
}

void F_CLabel::EquipEndSet(qint16 end, qint32 equipPC, qint32 ioKind, bool setFlow, bool setEquipment)
{
    const bool endA = end == 0;
    if (setEquipment) {
        SetMiscValue(endA ? MiscEquipA : MiscEquipB, equipPC);
        SetFieldText(endA ? 4 : 11, QString());
    }
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    QString termination;
    qint32 direction = 0;
    if (dao::Database* db = labelDatabase();
        db && EQ_GetTermAutoDataDB(*db, equipPC, endA, ioKind, slot.EQIOADD, slot.EQDELI, termination, direction)) {
        SetFieldText(endA ? 1 : 8, termination);
        if (setFlow)
            SetMiscValue(MiscFlow, direction);
    }
    CountCodeChange();
    state_.DataChanged = true;
    const qint32 key = currentPC_;
    WriteRecord();
    EAL_UpdateCable(labelDatabase(), key);
    ConnectShow();
    applyToolbar();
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
    qint32 recordId = box == 12 ? 0 : -1;
    if (!LabelFieldBrowse(*db, field, value, kPageSize, PickTitle(box), true, recordId, QString()))
        return;
    if (box != 12) {
        SetFieldText(box, value);
        return;
    }
    CIDRecord picked;
    const dao::RecordsetPtr clone = Dat_Labs->Recordset()->Clone();
    if (!CID_GetFromPC(recordId, "G_TZZPC", picked, *clone))
        return;
    SetFieldText(25, picked.Text1);
    SetFieldText(27, picked.Text2);
    SetFieldText(26, QString::number(picked.Number));
    SetFieldText(12, picked.CableID);
    Cmb_CIDn0->setCurrentIndex(picked.LeadZeros);
    Cmb_CIDn0_Click();
    if (picked.Mode >= 0 && picked.Mode <= 4) {
        opt_cidmode[picked.Mode]->setChecked(true);
        opt_cidmode_Click(picked.Mode);
    }
}
