/*
 * Swaps or copies the data of a label's two ends, and sets or clears the equipment of one end or
 * the signal. A command code is looked up in kPlans, which names the field pairs to go through and
 * whether they are swapped or copied. The same plans serve a grid row and a set of edit boxes, one
 * SwapFields for each. Both write pending edits before they start, and write again at once when
 * equipment changed. The setters at the end write the row first and then refresh the fields that
 * show what a key refers to.
 */
#include "labels/grid/M_LabelEnds.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_CLFields.h"
#include "platform/dao/Database.h"

namespace {

// Holds references, so the field names must outlive the tables below. asText chooses how cellAs
// reads the pair: as text or as a whole number.
struct EndPair {
    const QString& from;
    const QString& to;
    bool asText;
};

// The pairs of each command in the order they are exchanged: termination, attributes,
// connector, equipment key and note.
const EndPair kAllAToB[] = {{CLField::TermA, CLField::TermB, true},
                            {CLField::AttrA, CLField::AttrB, true},
                            {CLField::ConnA, CLField::ConnB, true},
                            {CLField::EquipAPC, CLField::EquipBPC, false},
                            {CLField::NoteA, CLField::NoteB, true}};
// The direction matters only for a copy, where `from` is the source; a swap gives the same result
// either way round.
const EndPair kAllBToA[] = {{CLField::TermB, CLField::TermA, true},
                            {CLField::AttrB, CLField::AttrA, true},
                            {CLField::ConnB, CLField::ConnA, true},
                            {CLField::EquipBPC, CLField::EquipAPC, false},
                            {CLField::NoteB, CLField::NoteA, true}};
// The note goes along with the equipment key, as it does in EquipEndSet and EquipEndDisconnect,
// which clear it when the key changes.
const EndPair kEquipment[] = {{CLField::EquipAPC, CLField::EquipBPC, false}, {CLField::NoteA, CLField::NoteB, true}};
const EndPair kTermination[] = {{CLField::TermA, CLField::TermB, true}};
const EndPair kConnector[] = {{CLField::ConnA, CLField::ConnB, true}};
const EndPair kAttributes[] = {{CLField::AttrA, CLField::AttrB, true}};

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

// An unknown code gives the default plan, whose null `pairs` tells both SwapFields to do nothing.
CommandPlan planOf(qint32 code)
{
    for (const CommandPlan& plan : kPlans)
        if (plan.code == code)
            return plan;
    return {};
}

// A Null text is read as empty text, so swapping it writes an empty text to the other end, not a
// Null.
QVariant cellAs(const LabelEndsRow& row, const QString& field, bool asText)
{
    const QVariant value = row.endValue(field);
    if (asText)
        return value.isNull() ? QString() : value.toString();
    return XNullToLong(value);
}

// Counts the label change for the other windows of the slot, marks the row changed and writes
// it (with the cable's adjacency rows when an end's equipment changed).
void writeRow(LabelEndsRow& row)
{
    row.setEndValue(CLField::Version, XNullToLong(row.endValue(CLField::Version)) + 1);
    SYNC_Bump(kSyncLabelFields, row.endsSlot(), row.endsSync());
    row.setEndsDataChanged(true);
    row.commitEnds();
}

}  // namespace

const LabelEndFields& EndFieldsOf(LabelEnd end)
{
    static const LabelEndFields kEndA{CLField::EquipAName, CLField::EquipAPC, CLField::TermA,
                                      CLField::ConnA,      CLField::AttrA,    CLField::NoteA};
    static const LabelEndFields kEndB{CLField::EquipBName, CLField::EquipBPC, CLField::TermB,
                                      CLField::ConnB,      CLField::AttrB,    CLField::NoteB};
    return end == LabelEnd::A ? kEndA : kEndB;
}

bool SwapAndCopy(LabelEndsRow& row, const QString& from, const QString& to, bool swap, bool asText)
{
    try {
        // The target's value must be read before it is overwritten. With X1 at `from` and X2 at
        // `to`, a swap keeps X2, writes X1 to `to` and then X2 to `from`; a copy leaves X1 in
        // both.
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

// The result is 0 whether or not the command ran, so it tells the caller nothing about success.
qint32 SwapFields(LabelEndsRow& row, qint32 code)
{
    const CommandPlan plan = planOf(code);
    if (!plan.pairs)
        return 0;
    try {
        // Edits made before the command are written on their own first, apart from what the
        // command changes.
        if (row.endsDataChanged())
            row.commitEnds();
        for (int i = 0; i < plan.count; ++i)
            if (!SwapAndCopy(row, plan.pairs[i].from, plan.pairs[i].to, plan.swap, plan.pairs[i].asText))
                return 0;
        // A command without equipment, such as kEndSwapTermination, ends with the row marked as
        // changed but not yet written.
        row.setEndsDataChanged(true);
        if (plan.changesEquipment) {
            // With the adjacency rows, swaps too: they stay in the order a rebuild gives them.
            row.commitEnds();
            // The names belong to the keys just written, so both are fetched again, and only after
            // the commit.
            row.refreshEndField(CLField::EquipAName);
            row.refreshEndField(CLField::EquipBName);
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
        // Equipment comes last because its plan writes the label at once, which also writes
        // whatever the parts before it left pending.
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
            // The boxes exchange plain text, equipment keys included, so asText plays no part
            // here. The old text is read for a copy too but used only for a swap.
            const QString old = boxes.endText(plan.pairs[i].to);
            boxes.setEndText(plan.pairs[i].to, boxes.endText(plan.pairs[i].from));
            if (plan.swap)
                boxes.setEndText(plan.pairs[i].from, old);
        }
        if (plan.changesEquipment)
            boxes.writeLabel();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clabel - Swap Fields");
    }
    return 0;
}

// Without setEquipment the key and note stay, and equipPC serves only to work out the termination
// and, with setFlow, the flow.
void EquipEndSet(LabelEndsRow& row, LabelEnd end, qint32 equipPC, qint32 ioKind, bool setFlow, bool setEquipment)
{
    const LabelEndFields& fields = EndFieldsOf(end);
    if (setEquipment) {
        row.setEndValue(fields.equipKey, equipPC);
        row.setEndValue(fields.note, QString(""));
    }
    const DBSlotInfo& slot = gDBSlots[row.endsSlot()];
    QString text;
    qint32 direction = 0;
    // With no database, or when the lookup returns false, the termination and flow keep their
    // values; the row is still written below and its version still goes up.
    if (dao::Database* db = row.endsDatabase();
        db
        && EQ_GetTermAutoDataDB(*db, equipPC, end == LabelEnd::A, ioKind, slot.EQIOADD, slot.EQDELI, text, direction)) {
        row.setEndValue(fields.termination, text);
        if (setFlow)
            row.setEndValue(CLField::Flow, direction);
    }
    writeRow(row);
    if (setEquipment)
        row.refreshEndField(fields.equipName);
}

void SignalPCSet(LabelEndsRow& row, qint32 signalPC)
{
    row.setEndValue(CLField::SignalPC, signalPC);
    writeRow(row);
    // The refresh follows the write so that the signal name shown matches the stored key.
    row.refreshEndField(CLField::SignalPC);
    row.refreshEndField(CLField::SignalName);
}

void EquipEndDisconnect(LabelEndsRow& row, LabelEnd end)
{
    // Key 0 means no equipment. Termination, connector and attributes of the end are left as they
    // were.
    row.setEndValue(EndFieldsOf(end).equipKey, 0);
    row.setEndValue(EndFieldsOf(end).note, QString(""));
    writeRow(row);
    row.refreshEndField(CLField::EquipAName);
    row.refreshEndField(CLField::EquipBName);
}
