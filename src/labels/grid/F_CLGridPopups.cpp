#include "labels/grid/F_CLGridPopups.h"

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "equipment/m_equipment.h"
#include "platform/vb/VbFormat.h"
#include "signals/M_Signal.h"

namespace {

// The field menu's item bits.
constexpr qint32 kBitInsertName = 0x200000;
constexpr qint32 kBitInput = 0x400000;
constexpr qint32 kBitOutput = 0x800000;
constexpr qint32 kBitBiDir = 0x1000000;
constexpr qint32 kBitViewField = 2;
constexpr qint32 kBitCables = 4;
constexpr qint32 kBitConnectors = 8;
constexpr qint32 kBitAttributes = 16;
constexpr qint32 kBitSelectLayout = 32;
constexpr qint32 kBitEditLayouts = 256;
constexpr qint32 kEquipmentItems = kBitInsertName | kBitInput | kBitOutput | kBitBiDir;

// The top-bar buttons.
constexpr int kButtonSchematicA = 102;
constexpr int kButtonSchematicB = 103;
constexpr int kButtonFlow = 104;
constexpr int kButtonEquipA = 105;
constexpr int kButtonEquipB = 106;
constexpr int kButtonSignal = 109;

// The views a menu opens.
constexpr qint16 kViewSignals = 2;
constexpr qint16 kViewEquipment = 3;
constexpr qint16 kViewSchematic = 4;
constexpr qint16 kViewLayouts = 7;

bool isEndA(int index) { return (index >= 0 && index <= 4) || index == kButtonSchematicA || index == kButtonEquipA; }

qint32 endKey(const CellPopupWindow& window, int endColumn)
{
    return XNullToLong(window.endValue(endColumn == kEndColEquipA ? kEndColEquipPCA : kEndColEquipPCB));
}

bool isSwapOrCopy(qint32 bit)
{
    switch (bit) {
    case kEndSwapAll:
    case kEndSwapTermination:
    case kEndSwapConnector:
    case kEndSwapAttributes:
    case kEndCopyAToB:
    case kEndCopyBToA:
        return true;
    default:
        return false;
    }
}

void swapAndFinish(CellPopupWindow& window, int column, qint32 code)
{
    SwapFields(window, code);
    window.finishCell(column);
}

void showSchematic(CellPopupWindow& window, qint32 centre)
{
    gDBSlots[window.endsSlot()].DZZCEPC = centre;
    window.openView(kViewSchematic);
}

void equipmentMenu(CellPopupWindow& window, int index)
{
    const int endColumn = isEndA(index) ? kEndColEquipA : kEndColEquipB;
    if (index == kEndColEquipA || index == kEndColEquipB || index == kButtonEquipA || index == kButtonEquipB)
        window.refreshEndColumn(endColumn);
    const qint32 item = PopupMenuList(EquipMenuCaptions(window.cellText(endColumn)),
                                      EquipMenuMask(endKey(window, endColumn) > 0, window.popupAllowUpdate()));
    EquipMenuApply(window, endColumn, index, item);
}

void signalMenu(CellPopupWindow& window, int index)
{
    gSignalGotoPC = 0;
    const qint32 mask =
        (XNullToLong(window.endValue(kEndColSignalPC)) > 0 ? 1 : 0) | (window.popupAllowUpdate() ? 6 : 0);
    const qint16 item = PopupMenuList({"Show Signal Data", "Select Signal", "Remove Signal"}, mask);
    SignalMenuApply(window, index, item);
}

void fieldMenu(CellPopupWindow& window, int column)
{
    const int endColumn = column == kEndColTermB ? kEndColEquipB : kEndColEquipA;
    FieldMenuRequest request;
    request.ShowMask = FieldMenuMask(column, endKey(window, endColumn) > 0);
    if (PopupFieldMenu(request))
        FieldMenuApply(window, column, request.ChosenBit);
}

void cableIdPartMenu(CellPopupWindow& window, int column)
{
    const qint16 item = PopupMenuGroups({"View Database Field", "Get an entire Cable ID"});
    if (item == 0) {
        BrowseColumnApply(window, column);
    } else if (item == 1) {
        QString value;
        qint32 recordId = -1;
        if (window.browseColumn(12, value, recordId) && CableIdCopyFrom(window, recordId))
            window.finishCell(column);
    }
}

void dateTimeMenu(CellPopupWindow& window, int column)
{
    const qint16 item = PopupMenuGroups({"View Database Field", column == 25 ? QStringLiteral("Insert Today's Date")
                                                                             : QStringLiteral("Insert Time Now")});
    if (item == 0) {
        BrowseColumnApply(window, column);
    } else if (item == 1) {
        window.setEndValue(column, DateTimeCellText(column, QDateTime::currentDateTime()));
        window.finishCell(column);
    }
}

void layoutMenu(CellPopupWindow& window)
{
    FieldMenuRequest request;
    request.ShowMask = kBitSelectLayout | kBitEditLayouts;
    if (PopupFieldMenu(request))
        LayoutMenuApply(window, request.ChosenBit);
}

// With editing off only the equipment menus (reduced), the signal menu and the schematic
// buttons react: the equipment indexes map to their end's name column, the rest to nothing.
int lockedIndex(int index)
{
    switch (index) {
    case 0:
    case 4:
    case kButtonEquipA:
        return 0;
    case 7:
    case 11:
    case kButtonEquipB:
        return 7;
    default:
        return -1;
    }
}

}  // namespace

QStringList EquipMenuCaptions(const QString& name)
{
    return {"Zepora for: " + name,
            "Show: " + name + "'s data",
            "Select Equipment",
            "Disconnect Cable from: " + name,
            "-",
            "COPY All A Data to B",
            "COPY All B Data to A",
            "SWAP All A && B Data",
            "SWAP A && B Equipment"};
}

qint32 EquipMenuMask(bool hasEquipment, bool allowUpdate)
{
    return (hasEquipment ? 19 : 16) | (allowUpdate ? 508 : 16);
}

void EquipMenuApply(CellPopupWindow& window, int endColumn, int index, int item)
{
    constexpr qint32 kSwapCodes[] = {kEndCopyAToB, kEndCopyBToA, kEndSwapAll, kEndSwapEquipment};
    switch (item) {
    case 0:
        showSchematic(window, endKey(window, endColumn));
        break;
    case 1:
        window.setGotoKey(endKey(window, endColumn));
        window.openView(kViewEquipment);
        break;
    case 2:
        window.showFloaters(qint16(index), index != kButtonEquipA && index != kButtonEquipB);
        break;
    case 3:
        EquipEndDisconnect(window, endColumn);
        window.finishCell(index);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        SwapFields(window, kSwapCodes[item - 5]);
        SYNC_Bump(kSyncLabelFields, window.endsSlot(), window.endsSync());
        window.finishCell(index);
        break;
    default:
        break;
    }
}

qint32 FieldMenuMask(int column, bool hasEquipment)
{
    switch (column) {
    case kEndColTermA:
    case kEndColTermB:
        return 0xCC02 | (hasEquipment ? kEquipmentItems : 0);
    case kEndColConnA:
    case kEndColConnB:
        return 0xD40A;
    case kEndColAttrA:
    case kEndColAttrB:
        return 0xE412;
    case 24:
        return kBitViewField | kBitCables;
    default:
        return 0;
    }
}

void FieldMenuApply(CellPopupWindow& window, int column, qint32 bit)
{
    if (isSwapOrCopy(bit)) {
        swapAndFinish(window, column, bit);
        return;
    }
    const bool termination = column == kEndColTermA || column == kEndColTermB;
    if (termination && (bit & kEquipmentItems) != 0) {
        const int endColumn = column == kEndColTermA ? kEndColEquipA : kEndColEquipB;
        if (bit == kBitInsertName) {
            window.setEndValue(column, window.cellText(endColumn));
        } else {
            const qint32 ioKind = bit == kBitInput ? kEQEndInput : bit == kBitOutput ? kEQEndOutput : kEQEndBiDir;
            EquipEndSet(window, endColumn, endKey(window, endColumn), ioKind, true, false);
        }
        window.syncTermBox(column);
        return;
    }
    if (!termination && (bit == kBitCables || bit == kBitConnectors || bit == kBitAttributes)) {
        const qint16 kind = bit == kBitCables ? 1 : bit == kBitConnectors ? 2 : 3;
        QString selection;
        bool details = false;
        if (window.pickFromLibrary(kind, selection, details) && !details) {
            window.setEndValue(column, selection);
            window.finishCell(column);
        }
        return;
    }
    BrowseColumnApply(window, column);
}

bool CableIdCopyFrom(CellPopupWindow& window, qint32 recordId)
{
    QVariantList parts;
    if (recordId < 1 || !window.cableIdOf(recordId, parts) || parts.size() != 6)
        return false;
    // Composed Cable ID, text 1, number, text 2, leading zeros, mode: as stored, not recomposed.
    constexpr int kColumns[] = {12, 14, 15, 16, 17, 13};
    for (int i = 0; i < 6; ++i)
        window.setEndValue(kColumns[i], parts[i]);
    return true;
}

QString DateTimeCellText(int column, const QDateTime& moment)
{
    return column == 25 ? Format(moment, QStringLiteral("mm-dd-yyyy")) : gSQL_LabelTimeText(moment);
}

void LayoutMenuApply(CellPopupWindow& window, qint32 bit)
{
    if (bit == kBitEditLayouts) {
        window.openView(kViewLayouts);
    } else if (bit == kBitSelectLayout) {
        QString name;
        bool details = false;
        if (window.pickLayout(name, details) && !details) {
            window.setEndValue(31, name);
            window.finishCell(31);
        }
    }
}

void StockTypePick(CellPopupWindow& window)
{
    QString stock = window.cellText(32);
    if (stock.isEmpty())
        stock = QStringLiteral("KT7-W");
    if (!window.pickStockType(stock))
        return;
    window.setEndValue(32, stock);
    window.finishCell(32);
}

void BrowseColumnApply(CellPopupWindow& window, int column)
{
    QString value;
    qint32 recordId = -1;
    if (!window.browseColumn(column, value, recordId))
        return;
    window.setEndValue(column, value);
    window.finishCell(column);
}

void SignalMenuApply(CellPopupWindow& window, int index, int item)
{
    switch (item) {
    case 0:
        gSignalGotoPC = XNullToLong(window.endValue(kEndColSignalPC));
        window.openView(kViewSignals);
        break;
    case 1:
        window.showFloaters(qint16(index == kButtonSignal ? kButtonSignal : kEndColSignal), index == kEndColSignal);
        break;
    case 2:
        SignalPCSet(window, 0);
        break;
    default:
        break;
    }
}

void TDbG_MLabs_ButtonClick(CellPopupWindow& window, int colIndex)
{
    try {
        window.hideFloaters();
        if (colIndex == kEndColSignal || colIndex == kButtonSignal) {
            signalMenu(window, colIndex);
            return;
        }
        if (colIndex == kButtonSchematicA || colIndex == kButtonSchematicB) {
            showSchematic(window, endKey(window, colIndex == kButtonSchematicA ? kEndColEquipA : kEndColEquipB));
            return;
        }
        int index = colIndex;
        if (!window.popupAllowUpdate()) {
            index = lockedIndex(colIndex);
            if (index < 0)
                return;
        }
        switch (index) {
        case 0:
        case 4:
        case kButtonEquipA:
        case 7:
        case 11:
        case kButtonEquipB:
            equipmentMenu(window, index);
            break;
        case kButtonFlow:
            window.showFlowMenu(window.cellText(kEndColEquipA), window.cellText(kEndColEquipB));
            break;
        case 1:
        case 8:
        case 2:
        case 9:
        case 3:
        case 10:
        case 24:
            fieldMenu(window, index);
            break;
        case 14:
        case 15:
        case 16:
            cableIdPartMenu(window, index);
            break;
        case 25:
        case 26:
            dateTimeMenu(window, index);
            break;
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
            BrowseColumnApply(window, index);
            break;
        case 31:
            layoutMenu(window);
            break;
        case 32:
            StockTypePick(window);
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_ButtonClick");
    }
}
