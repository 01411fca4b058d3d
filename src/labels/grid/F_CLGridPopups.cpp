/*
 * Runs the menus behind the label grid's cell buttons and the connection panel's buttons.
 * TDbG_MLabs_ButtonClick turns the pressed place into a field and calls the matching menu, which
 * builds its item mask from the row and the edit state and passes the choice to an Apply function.
 * Most choices write cells with setEndValue and then call finishCell for the column. Choices that
 * open a view first leave the key to show in the slot's record, the window or gSignalGotoPC.
 */
#include "labels/grid/F_CLGridPopups.h"

#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_CLFields.h"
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

bool isOneOf(const QString& field, std::initializer_list<QString> fields)
{
    // A place without a field has an empty name, which must match nothing even if a listed name is
    // empty too.
    return !field.isEmpty() && std::find(fields.begin(), fields.end(), field) != fields.end();
}

// The end that place `index` belongs to: a field of end A or a top-bar button of end A gives A.
LabelEnd endOfPlace(int index)
{
    if (index == kButtonSchematicA || index == kButtonEquipA)
        return LabelEnd::A;
    // Whatever is not listed counts as end B, places of neither end included. For the cable type
    // column fieldMenu thus asks about B's equipment, which does no harm because FieldMenuMask
    // ignores the answer there.
    const LabelEndFields& a = EndFieldsOf(LabelEnd::A);
    return isOneOf(CLFieldAt(index), {a.equipName, a.termination, a.connector, a.attributes, a.note}) ? LabelEnd::A
                                                                                                      : LabelEnd::B;
}

qint32 endKey(const CellPopupWindow& window, LabelEnd end)
{
    return XNullToLong(window.endValue(EndFieldsOf(end).equipKey));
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
    // Stored before the view opens, so that the view can find it. The schematic buttons come here
    // without testing whether the end has equipment.
    gDBSlots[window.endsSlot()].DZZCEPC = centre;
    window.openView(kViewSchematic);
}

void equipmentMenu(CellPopupWindow& window, int index)
{
    const LabelEnd end = endOfPlace(index);
    const QString& name = EndFieldsOf(end).equipName;
    // The name is refreshed first because the captions quote it; a press on a note column goes
    // without.
    if (CLFieldAt(index) == name || index == kButtonEquipA || index == kButtonEquipB)
        window.refreshEndField(name);
    const qint32 item = PopupMenuList(EquipMenuCaptions(window.cellText(name)),
                                      EquipMenuMask(endKey(window, end) > 0, window.popupAllowUpdate()));
    EquipMenuApply(window, end, index, item);
}

void signalMenu(CellPopupWindow& window, int index)
{
    // Cleared at each opening, so a key left by an earlier Show does not survive when another
    // item, or none, is chosen.
    gSignalGotoPC = 0;
    // Bit n offers item n: 1 is Show, and 6, that is 2 + 4, is Select and Remove. With no signal
    // and editing off the mask is 0.
    const qint32 mask =
        (XNullToLong(window.endValue(CLField::SignalPC)) > 0 ? 1 : 0) | (window.popupAllowUpdate() ? 6 : 0);
    const qint16 item = PopupMenuList({"Show Signal Data", "Select Signal", "Remove Signal"}, mask);
    SignalMenuApply(window, index, item);
}

void fieldMenu(CellPopupWindow& window, int column)
{
    FieldMenuRequest request;
    request.ShowMask = FieldMenuMask(column, endKey(window, endOfPlace(column)) > 0);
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
        // The browse runs over whole Cable IDs, whichever part column was pressed. Its returned
        // value is not used, only the record it came from, whose parts are then copied.
        if (window.browseColumn(CLField::CableID, value, recordId) && CableIdCopyFrom(window, recordId))
            window.finishCell(column);
    }
}

void dateTimeMenu(CellPopupWindow& window, int column)
{
    const QString field = CLFieldAt(column);
    const qint16 item =
        PopupMenuGroups({"View Database Field", field == CLField::Date ? QStringLiteral("Insert Today's Date")
                                                                       : QStringLiteral("Insert Time Now")});
    if (item == 0) {
        BrowseColumnApply(window, column);
    } else if (item == 1) {
        window.setEndValue(field, DateTimeCellText(field, QDateTime::currentDateTime()));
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
// buttons react: the equipment places map to their end's name column, the rest to nothing.
int lockedIndex(int index)
{
    // For example, NoteB or button 106 gives the EquipBName column, so equipmentMenu treats the
    // press like one on the name itself.
    const QString field = CLFieldAt(index);
    if (index == kButtonEquipA || isOneOf(field, {CLField::EquipAName, CLField::NoteA}))
        return CLFieldColumn(CLField::EquipAName);
    if (index == kButtonEquipB || isOneOf(field, {CLField::EquipBName, CLField::NoteB}))
        return CLFieldColumn(CLField::EquipBName);
    return -1;
}

}  // namespace

QStringList EquipMenuCaptions(const QString& name)
{
    // The positions here are the item numbers EquipMenuApply switches on and the bit numbers of
    // EquipMenuMask, and the separator takes number 4. An item added or moved has to be followed
    // in both. The doubled ampersand shows as one in menu text, where a single one would mark a
    // shortcut key.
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
    // 19 is bits 0, 1 and 4: schematic, data and separator. 508 is bits 2 to 8, the items for
    // changing the row, with the separator again. Equipment with editing on gives 511, all nine
    // entries; with neither, only the separator's 16 is left.
    return (hasEquipment ? 19 : 16) | (allowUpdate ? 508 : 16);
}

void EquipMenuApply(CellPopupWindow& window, LabelEnd end, int index, int item)
{
    // Items 5 to 8 index this table as item - 5, so item 7 gives kEndSwapAll; its order has to
    // follow the captions.
    constexpr qint32 kSwapCodes[] = {kEndCopyAToB, kEndCopyBToA, kEndSwapAll, kEndSwapEquipment};
    switch (item) {
    case 0:
        showSchematic(window, endKey(window, end));
        break;
    case 1:
        window.setGotoKey(endKey(window, end));
        window.openView(kViewEquipment);
        break;
    case 2:
        window.showFloaters(qint16(index), index != kButtonEquipA && index != kButtonEquipB);
        break;
    case 3:
        EquipEndDisconnect(window, end);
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
    const QString field = CLFieldAt(column);
    // The three kinds of end column share 0xC402, which includes kBitViewField, and each adds bits
    // of its own: the 8 in 0xD40A is kBitConnectors, the 16 in 0xE412 is kBitAttributes. A
    // termination column gains 0x1E00000, the four equipment items, when its end has equipment.
    if (isOneOf(field, {CLField::TermA, CLField::TermB}))
        return 0xCC02 | (hasEquipment ? kEquipmentItems : 0);
    if (isOneOf(field, {CLField::ConnA, CLField::ConnB}))
        return 0xD40A;
    if (isOneOf(field, {CLField::AttrA, CLField::AttrB}))
        return 0xE412;
    if (field == CLField::CableType)
        return kBitViewField | kBitCables;
    return 0;
}

void FieldMenuApply(CellPopupWindow& window, int column, qint32 bit)
{
    // Swaps and copies are settled before the column is looked at, since they are handled alike
    // from each column.
    if (isSwapOrCopy(bit)) {
        swapAndFinish(window, column, bit);
        return;
    }
    const QString field = CLFieldAt(column);
    const bool termination = isOneOf(field, {CLField::TermA, CLField::TermB});
    if (termination && (bit & kEquipmentItems) != 0) {
        const LabelEnd end = field == CLField::TermA ? LabelEnd::A : LabelEnd::B;
        if (bit == kBitInsertName) {
            window.setEndValue(field, window.cellText(EndFieldsOf(end).equipName));
        } else {
            // With one bit chosen, what is neither insert, input nor output can only be kBitBiDir,
            // as the test above admits just these four.
            const qint32 ioKind = bit == kBitInput ? kEQEndInput : bit == kBitOutput ? kEQEndOutput : kEQEndBiDir;
            EquipEndSet(window, end, endKey(window, end), ioKind, true, false);
        }
        window.syncTermBox(field);
        return;
    }
    if (!termination && (bit == kBitCables || bit == kBitConnectors || bit == kBitAttributes)) {
        const qint16 kind = bit == kBitCables ? 1 : bit == kBitConnectors ? 2 : 3;
        QString selection;
        bool details = false;
        // A pick is stored only when the library returns true and leaves details false; otherwise
        // the cell stays untouched.
        if (window.pickFromLibrary(kind, selection, details) && !details) {
            window.setEndValue(field, selection);
            window.finishCell(column);
        }
        return;
    }
    // kBitViewField ends up here, as does a bit that no branch above has taken.
    BrowseColumnApply(window, column);
}

bool CableIdCopyFrom(CellPopupWindow& window, qint32 recordId)
{
    QVariantList parts;
    // Checked before anything is written, so a record without a full set leaves the row's Cable ID
    // as it was. The parts are matched to the fields by position alone, so cableIdOf has to
    // deliver them in the order listed below.
    if (recordId < 1 || !window.cableIdOf(recordId, parts) || parts.size() != 6)
        return false;
    // Composed Cable ID, text 1, number, text 2, leading zeros, mode: as stored, not recomposed.
    const QString* const kFields[] = {&CLField::CableID,  &CLField::CIDText1, &CLField::CIDNumber,
                                      &CLField::CIDText2, &CLField::CIDZeros, &CLField::CIDMode};
    for (int i = 0; i < 6; ++i)
        window.setEndValue(*kFields[i], parts[i]);
    return true;
}

QString DateTimeCellText(const QString& field, const QDateTime& moment)
{
    // The pattern is in VB terms, where mm is the month; in a Qt pattern it would be the minutes.
    // A field other than the date gets the time text.
    return field == CLField::Date ? Format(moment, QStringLiteral("mm-dd-yyyy")) : gSQL_LabelTimeText(moment);
}

void LayoutMenuApply(CellPopupWindow& window, qint32 bit)
{
    if (bit == kBitEditLayouts) {
        window.openView(kViewLayouts);
    } else if (bit == kBitSelectLayout) {
        QString name;
        bool details = false;
        if (window.pickLayout(name, details) && !details) {
            window.setEndValue(CLField::Layout, name);
            window.finishCell(CLFieldColumn(CLField::Layout));
        }
    }
}

void StockTypePick(CellPopupWindow& window)
{
    QString stock = window.cellText(CLField::LabelType);
    // An empty cell opens the picker on this default, which reaches the row only if the picker
    // returns true.
    if (stock.isEmpty())
        stock = QStringLiteral("KT7-W");
    if (!window.pickStockType(stock))
        return;
    window.setEndValue(CLField::LabelType, stock);
    window.finishCell(CLFieldColumn(CLField::LabelType));
}

void BrowseColumnApply(CellPopupWindow& window, int column)
{
    const QString field = CLFieldAt(column);
    QString value;
    qint32 recordId = -1;
    // An empty field ends the test before browseColumn is called, so nothing opens for a column
    // without a field.
    if (field.isEmpty() || !window.browseColumn(field, value, recordId))
        return;
    window.setEndValue(field, value);
    window.finishCell(column);
}

void SignalMenuApply(CellPopupWindow& window, int index, int item)
{
    const int signalColumn = CLFieldColumn(CLField::SignalName);
    switch (item) {
    case 0:
        gSignalGotoPC = XNullToLong(window.endValue(CLField::SignalPC));
        window.openView(kViewSignals);
        break;
    case 1:
        // The panel button passes its own number and does not count as the grid. Another place is
        // replaced by the signal column and counts as the grid only if it was that column.
        window.showFloaters(qint16(index == kButtonSignal ? kButtonSignal : signalColumn), index == signalColumn);
        break;
    case 2:
        // Key 0 stands for no signal; signalMenu likewise takes only keys above 0 as a signal.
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
        const QString field = CLFieldAt(colIndex);
        // The signal and schematic places are dealt with before the edit lock is looked at, so
        // they react with editing off too. From the lock on, index replaces colIndex, as
        // lockedIndex may have mapped the press to a name column.
        if (field == CLField::SignalName || colIndex == kButtonSignal) {
            signalMenu(window, colIndex);
            return;
        }
        if (colIndex == kButtonSchematicA || colIndex == kButtonSchematicB) {
            showSchematic(window, endKey(window, colIndex == kButtonSchematicA ? LabelEnd::A : LabelEnd::B));
            return;
        }
        int index = colIndex;
        if (!window.popupAllowUpdate()) {
            index = lockedIndex(colIndex);
            if (index < 0)
                return;
        }
        const QString pressed = CLFieldAt(index);
        if (index == kButtonEquipA || index == kButtonEquipB
            || isOneOf(pressed, {CLField::EquipAName, CLField::NoteA, CLField::EquipBName, CLField::NoteB}))
            equipmentMenu(window, index);
        else if (index == kButtonFlow)
            window.showFlowMenu(window.cellText(CLField::EquipAName), window.cellText(CLField::EquipBName));
        else if (isOneOf(pressed, {CLField::TermA, CLField::TermB, CLField::ConnA, CLField::ConnB, CLField::AttrA,
                                   CLField::AttrB, CLField::CableType}))
            fieldMenu(window, index);
        else if (isOneOf(pressed, {CLField::CIDText1, CLField::CIDNumber, CLField::CIDText2}))
            cableIdPartMenu(window, index);
        else if (isOneOf(pressed, {CLField::Date, CLField::Time}))
            dateTimeMenu(window, index);
        else if (isOneOf(pressed, {CLField::Comment1, CLField::Comment2, CLField::Comment3, CLField::Comment4,
                                   CLField::Comment5, CLField::Length}))
            BrowseColumnApply(window, index);
        else if (pressed == CLField::Layout)
            layoutMenu(window);
        else if (pressed == CLField::LabelType)
            StockTypePick(window);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_ButtonClick");
    }
}
