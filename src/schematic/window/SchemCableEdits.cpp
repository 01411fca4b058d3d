#include "schematic/window/SchemCableEdits.h"

#include <QStringList>

#include "labelrows/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

// The fields an edit writes into one cable; those left unset keep their values.
struct CableFields {
    std::optional<qint32> endA, endB, flow, signal;
    std::optional<QString> noteA, noteB;
};

LabelChange ChangeOf(const CableFields& fields)
{
    LabelChange change;
    QStringList assignments;
    const auto assign = [&](const char* column, const auto& value) {
        if (!value)
            return;
        assignments << QString::fromLatin1(column) + " = ?";
        change.AssignmentsBound << *value;
    };
    assign("LZZAPPI", fields.endA);
    assign("LZZBPPI", fields.endB);
    assign("LZZAPNO", fields.noteA);
    assign("LZZBPNO", fields.noteB);
    assign("LZZPDIR", fields.flow);
    assign("LZZST", fields.signal);
    change.Assignments = assignments.join(", ");
    return change;
}

bool EquipmentExists(dao::Database& db, qint32 equipment)
{
    return !db.OpenRecordset(QStringLiteral("SELECT G_TZZPC FROM TEQ WHERE G_TZZPC = ?"), dao::dbOpenForwardOnly,
                             dao::dbReadOnly, {equipment})
                ->EOF_();
}

// Whether the file still holds the label, live or marked deleted.
bool LabelHeld(dao::Database& db, qint32 cable)
{
    return !db.OpenRecordset(QStringLiteral("SELECT G_TZZPC FROM A WHERE G_TZZPC = ?"), dao::dbOpenForwardOnly,
                             dao::dbReadOnly, {cable})
                ->EOF_();
}

// Does the end, as the drawing shows it, sit at `equipment`?  An end whose equipment is no longer
// in the database is drawn free, as an end of 0 is.
bool DrawnAt(dao::Database& db, qint32 end, qint32 equipment)
{
    return end == equipment || (equipment == 0 && end > 0 && !EquipmentExists(db, end));
}

// One edit's writes: every cable through the label writer (which rewrites the adjacency rows of
// the cables whose ends it writes), all in one unit; then one label-data change per written cable.
// An end is put only on an equipment that is still in the database: otherwise the whole edit is
// refused.
class EditUnit {
public:
    explicit EditUnit(const SchemEditTarget& target)
        : target_(target), writer_(target.db, target.slot, LabelUniqueRule::Keep)
    {
    }

    // Writes a cable the drawing shows: one the file no longer holds live refuses the edit.
    void write(qint32 cable, const CableFields& fields)
    {
        if (writeLive(cable, fields) == 0)
            throw SchemCableGone(cable, LabelHeld(target_.db, cable));
    }

    // Writes the cable unless the file holds it marked deleted or no longer holds it; the number
    // written.
    qint32 writeLive(qint32 cable, const CableFields& fields)
    {
        for (const std::optional<qint32>& end : {fields.endA, fields.endB}) {
            if (end && *end > 0 && !EquipmentExists(target_.db, *end))
                throw SchemEquipmentGone(*end);
        }
        LabelChange change = ChangeOf(fields);
        change.Condition = QStringLiteral("Nz(LZZDE, 0) = 0");
        return writer_.write(change, {cable});
    }

    // Runs `work` as one unit and counts the written cables.
    template <typename Work>
    qint32 run(Work work)
    {
        target_.db.atomically([&](dao::Connection&) { work(*this); });
        for (qint32 i = 0; i < writer_.written(); ++i)
            SYNC_Bump(kSyncLabelFields, target_.slot, target_.sync);
        return writer_.written();
    }

private:
    const SchemEditTarget& target_;
    LabelWriter writer_;
};

// Runs a one-cable edit when the cable is among the labels: `fieldsOf` gives what to write (or
// nothing to write nothing).
template <typename FieldsOf>
bool EditCable(const SchemEditTarget& target, qint32 cable, FieldsOf fieldsOf)
{
    const std::optional<SchemCableEnds> ends = SchemCableRead(target, cable);
    if (!ends)
        return false;
    const std::optional<CableFields> fields = fieldsOf(*ends);
    if (!fields)
        return false;
    EditUnit(target).run([&](EditUnit& unit) { unit.write(cable, *fields); });
    return true;
}

qint32 LongOf(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

}  // namespace

SchemEquipmentGone::SchemEquipmentGone(qint32 equipment)
    : std::runtime_error("Equipment " + std::to_string(equipment) + " has been deleted from the database"),
      equipment(equipment)
{
}

SchemCableGone::SchemCableGone(qint32 cable, bool markedDeleted)
    : std::runtime_error("Cable " + std::to_string(cable)
                         + (markedDeleted ? " is marked deleted" : " has been deleted from the database")),
      cable(cable),
      markedDeleted(markedDeleted)
{
}

std::optional<SchemCableEnds> SchemCableRead(const SchemEditTarget& target, qint32 cable)
{
    const dao::RecordsetPtr clone = target.labels.Clone();
    clone->FindFirst("G_TZZPC = " + QString::number(cable));
    if (clone->NoMatch())
        return std::nullopt;
    SchemCableEnds ends;
    ends.cable = cable;
    ends.endA = LongOf(clone->Fields("LZZAPPI").Value());
    ends.endB = LongOf(clone->Fields("LZZBPPI").Value());
    ends.noteA = clone->Fields("LZZAPNO").Value().toString();
    ends.noteB = clone->Fields("LZZBPNO").Value().toString();
    ends.flow = LongOf(clone->Fields("LZZPDIR").Value());
    return ends;
}

qint32 SchemSwappedFlow(qint32 flow) { return flow == 1 ? 2 : flow == 2 ? 1 : 0; }

bool SchemConnectBetween(const SchemEditTarget& target, qint32 cable, qint32 left, qint32 right,
                         SchemConnectChoice choice)
{
    const bool asShown = choice == SchemConnectChoice::AsShown;
    return EditCable(target, cable, [&](const SchemCableEnds&) {
        return std::optional<CableFields>({.endA = asShown ? left : right,
                                           .endB = asShown ? right : left,
                                           .flow = asShown ? 1 : 2,
                                           .noteA = QString(),
                                           .noteB = QString()});
    });
}

bool SchemConnectToEquip(const SchemEditTarget& target, qint32 cable, qint32 equipment, bool receives,
                         SchemConnectChoice choice)
{
    const bool asShown = choice == SchemConnectChoice::AsShown;
    // As shown the equipment takes end B when it receives, end A when it sends; swapped the other.
    const bool atEndA = receives != asShown;
    return EditCable(target, cable, [&](const SchemCableEnds&) {
        CableFields fields{.flow = asShown ? 1 : 2};
        if (equipment > 0) {
            (atEndA ? fields.endA : fields.endB) = equipment;
            (atEndA ? fields.noteA : fields.noteB) = QString();
        }
        return std::optional<CableFields>(fields);
    });
}

bool SchemRemoveCable(const SchemEditTarget& target, qint32 cable)
{
    return EditCable(target, cable, [](const SchemCableEnds&) {
        return std::optional<CableFields>({.endA = 0, .endB = 0, .noteA = QString(), .noteB = QString()});
    });
}

bool SchemDisconnectEnd(const SchemEditTarget& target, qint32 cable, qint32 equipment)
{
    const std::optional<SchemCableEnds> ends = SchemCableRead(target, cable);
    if (!ends)
        return false;
    EditCable(target, cable, [&](const SchemCableEnds& now) -> std::optional<CableFields> {
        if (now.endA == equipment)
            return CableFields{.endA = 0, .noteA = QString()};
        if (now.endB == equipment)
            return CableFields{.endB = 0, .noteB = QString()};
        return std::nullopt;
    });
    return true;
}

bool SchemSwapEnds(const SchemEditTarget& target, qint32 cable)
{
    return EditCable(target, cable, [](const SchemCableEnds& now) {
        return std::optional<CableFields>({.endA = now.endB,
                                           .endB = now.endA,
                                           .flow = SchemSwappedFlow(now.flow),
                                           .noteA = now.noteB,
                                           .noteB = now.noteA});
    });
}

bool SchemCableFlowSet(const SchemEditTarget& target, qint32 cable, int choice, qint32 first, qint32 second)
{
    return EditCable(target, cable, [&](const SchemCableEnds& now) -> std::optional<CableFields> {
        if (choice == 2)
            return CableFields{.flow = 0};
        if (choice != 0 && choice != 1)
            return std::nullopt;
        const qint32 from = choice == 0 ? first : second;
        if (now.endA == from)
            return CableFields{.flow = 1};
        if (now.endB == from)
            return CableFields{.flow = 2};
        return std::nullopt;
    });
}

bool SchemChangeSignal(const SchemEditTarget& target, qint32 cable, qint32 signal)
{
    return EditCable(target, cable,
                     [&](const SchemCableEnds&) { return std::optional<CableFields>({.signal = signal}); });
}

qint32 SchemMoveCableEnds(const SchemEditTarget& target, const std::vector<qint32>& cables, qint32 endEquipment,
                          qint32 newEquipment)
{
    return EditUnit(target).run([&](EditUnit& unit) {
        for (const qint32 cable : cables) {
            const std::optional<SchemCableEnds> ends = SchemCableRead(target, cable);
            if (!ends)
                continue;
            if (DrawnAt(target.db, ends->endA, endEquipment))
                unit.write(cable, {.endA = newEquipment});
            else if (DrawnAt(target.db, ends->endB, endEquipment))
                unit.write(cable, {.endB = newEquipment});
        }
    });
}

qint32 SchemMoveEquipConnections(const SchemEditTarget& target, qint32 equipment, SchemConnectionKinds kinds,
                                 qint32 newEquipment)
{
    // The ends to move: an input arrives at end A with flow 2 or at end B with flow 1, an output
    // leaves the other way round; a both-ways cable has flow 0 at either end.
    struct Criterion {
        bool wanted;
        bool endA;
        qint32 flow;
    };
    const Criterion criteria[] = {{kinds.inputs, true, 2},   {kinds.inputs, false, 1},  {kinds.outputs, true, 1},
                                  {kinds.outputs, false, 2}, {kinds.bothWays, true, 0}, {kinds.bothWays, false, 0}};
    return EditUnit(target).run([&](EditUnit& unit) {
        for (const Criterion& criterion : criteria) {
            if (!criterion.wanted)
                continue;
            const QString field = criterion.endA ? QStringLiteral("LZZAPPI") : QStringLiteral("LZZBPPI");
            const QString condition =
                field + " = " + QString::number(equipment) + " and LZZPDIR = " + QString::number(criterion.flow);
            std::vector<qint32> cables;
            const dao::RecordsetPtr clone = target.labels.Clone();
            for (clone->FindFirst(condition); !clone->NoMatch(); clone->FindNext(condition))
                cables.push_back(LongOf(clone->Fields("G_TZZPC").Value()));
            for (const qint32 cable : cables)
                unit.writeLive(cable,
                               criterion.endA ? CableFields{.endA = newEquipment} : CableFields{.endB = newEquipment});
        }
    });
}
