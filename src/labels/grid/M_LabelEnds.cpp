#include "labels/grid/M_LabelEnds.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "equipment/m_equipment.h"
#include "platform/dao/Database.h"

namespace {

struct EndPair {
    int from;
    int to;
    bool asText;
};

// The pairs of each command in the order they are exchanged: termination, attributes,
// connector, equipment key and note.
const EndPair kAllAToB[] = {{kEndColTermA, kEndColTermB, true},
                            {kEndColAttrA, kEndColAttrB, true},
                            {kEndColConnA, kEndColConnB, true},
                            {kEndColEquipPCA, kEndColEquipPCB, false},
                            {kEndColNoteA, kEndColNoteB, true}};
const EndPair kAllBToA[] = {{kEndColTermB, kEndColTermA, true},
                            {kEndColAttrB, kEndColAttrA, true},
                            {kEndColConnB, kEndColConnA, true},
                            {kEndColEquipPCB, kEndColEquipPCA, false},
                            {kEndColNoteB, kEndColNoteA, true}};
const EndPair kEquipment[] = {{kEndColEquipPCA, kEndColEquipPCB, false}, {kEndColNoteA, kEndColNoteB, true}};
const EndPair kTermination[] = {{kEndColTermA, kEndColTermB, true}};
const EndPair kConnector[] = {{kEndColConnA, kEndColConnB, true}};
const EndPair kAttributes[] = {{kEndColAttrA, kEndColAttrB, true}};

struct CommandPlan {
    qint32 code = 0;
    const EndPair* pairs = nullptr;
    int count = 0;
    bool swap = true;
    bool changesEquipment = false;
};

const CommandPlan kPlans[] = {
    {kEndSwapAll, kAllAToB, 5, true, true},          {kEndSwapTermination, kTermination, 1, true, false},
    {kEndSwapConnector, kConnector, 1, true, false}, {kEndSwapAttributes, kAttributes, 1, true, false},
    {kEndCopyAToB, kAllAToB, 5, false, true},        {kEndCopyBToA, kAllBToA, 5, false, true},
    {kEndSwapEquipment, kEquipment, 2, true, true}};

CommandPlan planOf(qint32 code)
{
    for (const CommandPlan& plan : kPlans)
        if (plan.code == code)
            return plan;
    return {};
}

QVariant cellAs(const LabelEndsRow& row, int column, bool asText)
{
    const QVariant value = row.endValue(column);
    if (asText)
        return value.isNull() ? QString() : value.toString();
    return XNullToLong(value);
}

// Counts the label change for the other windows of the slot, marks the row changed and writes
// it (with the cable's adjacency rows when an end's equipment changed).
void writeRow(LabelEndsRow& row)
{
    row.setEndValue(kEndColVersion, XNullToLong(row.endValue(kEndColVersion)) + 1);
    SYNC_Bump(kSyncLabelFields, row.endsSlot(), row.endsSync());
    row.setEndsDataChanged(true);
    row.commitEnds();
}

// The single-label window keeps the end equipment keys in its hidden bound labels 9 and 10 and
// every other end field in the box of its column.
QString boxValue(const LabelEndBoxes& boxes, int column)
{
    if (column == kEndColEquipPCA || column == kEndColEquipPCB)
        return boxes.boundCaption(column == kEndColEquipPCA ? 9 : 10);
    return boxes.boxText(column);
}

void setBoxValue(LabelEndBoxes& boxes, int column, const QString& text)
{
    if (column == kEndColEquipPCA || column == kEndColEquipPCB)
        boxes.setBoundCaption(column == kEndColEquipPCA ? 9 : 10, text);
    else
        boxes.setBoxText(column, text);
}

int endKeyColumn(int endColumn) { return endColumn == kEndColEquipA ? kEndColEquipPCA : kEndColEquipPCB; }
int endNoteColumn(int endColumn) { return endColumn == kEndColEquipA ? kEndColNoteA : kEndColNoteB; }
int endTermColumn(int endColumn) { return endColumn == kEndColEquipA ? kEndColTermA : kEndColTermB; }
int endNameColumn(int endColumn) { return endColumn == kEndColEquipA ? kEndColEquipA : kEndColEquipB; }

}  // namespace

bool SwapAndCopy(LabelEndsRow& row, int from, int to, bool swap, bool asText)
{
    try {
        const QVariant old = swap ? cellAs(row, to, asText) : QVariant();
        row.setEndValue(to, cellAs(row, from, asText));
        if (swap)
            row.setEndValue(from, old);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - SwapAndCopy");
        return false;
    }
}

qint32 SwapFields(LabelEndsRow& row, qint32 code)
{
    const CommandPlan plan = planOf(code);
    if (!plan.pairs)
        return 0;
    try {
        if (row.endsDataChanged())
            row.commitEnds();
        for (int i = 0; i < plan.count; ++i)
            if (!SwapAndCopy(row, plan.pairs[i].from, plan.pairs[i].to, plan.swap, plan.pairs[i].asText))
                return 0;
        row.setEndsDataChanged(true);
        if (plan.changesEquipment) {
            // With the adjacency rows, swaps too: they stay in the order a rebuild gives them.
            row.commitEnds();
            row.refreshEndColumn(kEndColEquipA);
            row.refreshEndColumn(kEndColEquipB);
        }
        row.markEndsChanged();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - Swap Fields");
    }
    return 0;
}

qint32 SwapFields(LabelEndBoxes& boxes, qint32 code)
{
    // Swapping everything is four whole commands, each writing what is pending first.
    if (code == kEndSwapAll) {
        for (qint32 part : {kEndSwapTermination, kEndSwapAttributes, kEndSwapConnector, kEndSwapEquipment})
            SwapFields(boxes, part);
        return 0;
    }
    const CommandPlan plan = planOf(code);
    if (!plan.pairs)
        return 0;
    try {
        if (boxes.boxesDataChanged())
            boxes.writeLabel();
        for (int i = 0; i < plan.count; ++i) {
            const QString old = boxValue(boxes, plan.pairs[i].to);
            setBoxValue(boxes, plan.pairs[i].to, boxValue(boxes, plan.pairs[i].from));
            if (plan.swap)
                setBoxValue(boxes, plan.pairs[i].from, old);
        }
        if (plan.changesEquipment)
            boxes.writeLabel();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clabel - Swap Fields");
    }
    return 0;
}

void EquipEndSet(LabelEndsRow& row, int endColumn, qint32 equipPC, qint32 ioKind, bool setFlow, bool setEquipment)
{
    const bool endA = endColumn == kEndColEquipA;
    if (setEquipment) {
        row.setEndValue(endKeyColumn(endColumn), equipPC);
        row.setEndValue(endNoteColumn(endColumn), QString(""));
    }
    const DBSlotInfo& slot = gDBSlots[row.endsSlot()];
    QString text;
    qint32 direction = 0;
    if (dao::Database* db = row.endsDatabase();
        db && EQ_GetTermAutoDataDB(*db, equipPC, endA, ioKind, slot.EQIOADD, slot.EQDELI, text, direction)) {
        row.setEndValue(endTermColumn(endColumn), text);
        if (setFlow)
            row.setEndValue(kEndColFlow, direction);
    }
    writeRow(row);
    if (setEquipment)
        row.refreshEndColumn(endNameColumn(endColumn));
}

void SignalPCSet(LabelEndsRow& row, qint32 signalPC)
{
    row.setEndValue(kEndColSignalPC, signalPC);
    writeRow(row);
    row.refreshEndColumn(kEndColSignalPC);
    row.refreshEndColumn(kEndColSignal);
}

void EquipEndDisconnect(LabelEndsRow& row, int endColumn)
{
    row.setEndValue(endKeyColumn(endColumn), 0);
    row.setEndValue(endNoteColumn(endColumn), QString(""));
    writeRow(row);
    row.refreshEndColumn(kEndColEquipA);
    row.refreshEndColumn(kEndColEquipB);
}
