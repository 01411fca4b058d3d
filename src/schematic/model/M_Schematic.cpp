/*
 * Finds the cables that meet at one equipment and sorts them into loops, free ends, inputs and
 * outputs. Each finder takes its adjacency rows from SchemConnections, which reads an equipment's
 * rows when they are first needed and keeps them. A cable that passes a finder's test goes into
 * the caller's list and into the shared set of placed cables, so later finders pass over it and
 * the order of the calls decides which list gets it. At the end replacePlacedMarks brings the
 * stored marks into line with that set.
 */
#include "schematic/model/M_Schematic.h"

#include <QStringList>

#include "core/data/M_ErrorLog.h"
#include "labelrows/M_LabelMarks.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

using AdjCable = SchemAdjCable;

// SchemConnections::read takes these columns by position, so their order must match the fields
// filled there. The inner join drops an adjacency row whose cable has no label in A.
constexpr const char* kAdjCablesSelect =
    "SELECT T.REPC, T.CPC, T.OEPC, A.LZZAPPI, A.LZZPDIR, A.LZZEXCL FROM TEAL_ AS T INNER JOIN A ON "
    "A.G_TZZPC = T.CPC";

// An empty value has to be ruled out first, because toInt gives 0 for it: an empty flow would
// count as both ways and an empty exclusion as not excluded.
bool IsNumber(const QVariant& value, qint32 number) { return !value.isNull() && value.toInt() == number; }

bool IsEndA(const AdjCable& cable, qint32 equipment) { return IsNumber(cable.endA, equipment); }

bool FlowsInto(const AdjCable& cable, qint32 equipment)
{
    // Flow 1 runs from end A to end B, so it enters the equipment at end B. An equipment that is
    // not the cable's end A is taken to be at end B.
    return IsNumber(cable.flow, IsEndA(cable, equipment) ? 2 : 1);
}

bool FlowsOutOf(const AdjCable& cable, qint32 equipment)
{
    return IsNumber(cable.flow, IsEndA(cable, equipment) ? 1 : 2);
}

bool IsBothWays(const AdjCable& cable) { return IsNumber(cable.flow, 0); }

// The finders' listing of the cables one search gives: each listed cable goes into the list
// and is placed.
class Lister {
public:
    Lister(SchemConnections& connections, OtmpConnectList& list) : connections_(connections), list_(list)
    {
        list_.clear();
    }

    void place(const AdjCable& cable, qint32 far, qsizetype position)
    {
        list_.insert(list_.begin() + position, {far, cable.cable, cable.flow.toInt()});
        connections_.place(cable.cable);
    }
    void append(const AdjCable& cable, qint32 far = 0) { place(cable, far, qsizetype(list_.size())); }

private:
    SchemConnections& connections_;
    OtmpConnectList& list_;
};

// Where a cable to `far` goes: right after the last item of far's group when that group does
// not end the list; at the end (-1) otherwise.
qsizetype GroupInsertPosition(const OtmpConnectList& list, qint32 far)
{
    // With far ends 5, 5, 9 in the list, a cable to 5 gets position 2, while cables to 9 and to 7
    // both get -1: one extends the last group, the other opens a new one.
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i)
        if (list[size_t(i)].EquPC == far)
            return i < qsizetype(list.size()) - 1 ? i + 1 : -1;
    return -1;
}

// Lists the cables of `cables` that pass `test`, grouped by far equipment; `deferred` says
// whether a cable that would open or close the list's last group is left to another listing.
template <typename Test, typename Defer>
bool PlaceGrouped(SchemConnections& connections, Lister& lister, const OtmpConnectList& list,
                  const std::vector<AdjCable>& cables, qint32 equipment, qint32 excluded, Test test, Defer deferred)
{
    for (const AdjCable& cable : cables) {
        if (cable.far == 0 || cable.far == equipment || cable.far == excluded || !connections.isFree(cable)
            || !test(cable))
            continue;
        const qsizetype position = GroupInsertPosition(list, cable.far);
        // A negative position covers both a new group and the last one, so the deferral is asked
        // in either case; a cable that joins an earlier group is placed without asking.
        if (position < 0) {
            bool defer = false;
            if (!deferred(cable, defer))
                return false;
            if (defer)
                continue;
            lister.append(cable, cable.far);
        } else {
            lister.place(cable, cable.far, position);
        }
    }
    return true;
}

constexpr const char* kPlacedMarkIndex = "LIZZPSI";

bool HasPlacedMarkIndex(dao::Database& db) { return db.TableDefs("A")->Indexes().find(kPlacedMarkIndex) != nullptr; }

// The labels whose mark is not 0, empty ones included: three ranges of the mark's index rather
// than a test of every row.
constexpr const char* kMarkedLabels = "LZZPS Is Null OR LZZPS < 0 OR LZZPS > 0";

std::vector<qint32> KeysOf(const QSet<qint32>& cables) { return {cables.begin(), cables.end()}; }

}  // namespace

void SchemConnections::read(const QString& condition, const QVariantList& values)
{
    const QString where = condition.isEmpty() ? QString() : " WHERE " + condition;
    dao::Statement rows =
        db_.connection().prepare(db_.translate(QString(kAdjCablesSelect) + where + " ORDER BY T.G_TZZPC"));
    rows.bindAll(values);
    while (rows.step())
        rows_[qint32(rows.int64(0))].push_back(
            {qint32(rows.int64(1)), qint32(rows.int64(2)), rows.value(3), rows.value(4), rows.value(5)});
}

QString SchemConnections::limited(const QString& condition) const
{
    return limit_.isEmpty() ? condition : "(" + condition + ") AND (" + limit_ + ")";
}

void SchemConnections::loadAt(qint32 equipment)
{
    read(limited("T.REPC = ?"), {equipment});
    // An equipment without rows still gets an entry, so that at() does not query for it again.
    rows_.try_emplace(equipment);
}

void SchemConnections::loadNeighbours(qint32 equipment)
{
    // read() appends, so the equipment's own rows, which a loop would bring in, are left out here;
    // otherwise they would be held twice.
    read(limited("T.REPC IN (SELECT OEPC FROM TEAL_ WHERE REPC = ? AND OEPC <> 0 AND OEPC <> ?)"),
         {equipment, equipment});
    // Neighbours that gave no rows get an empty entry. Adding to the map during the walk is
    // allowed, as a rehash leaves its elements in place.
    for (const AdjCable& cable : rows_[equipment])
        rows_.try_emplace(cable.far);
}

const std::vector<SchemAdjCable>& SchemConnections::at(qint32 equipment)
{
    if (!rows_.contains(equipment))
        loadAt(equipment);
    return rows_[equipment];
}

bool SchemConnections::isFree(const SchemAdjCable& cable) const
{
    return IsNumber(cable.excluded, 0) && !placed_.contains(cable.cable);
}

void SchemConnections::replacePlacedMarks()
{
    // Without the index the marks are cleared outright and set anew; the clearing makes the index,
    // so the next call takes the comparing route below.
    if (!HasPlacedMarkIndex(db_)) {
        SchemClearPlacedMarks(db_);
        LabelsMarkKeys(db_, LabelMark::Placed, 1, KeysOf(placed_));
        return;
    }
    dao::RecordsetPtr marked = db_.OpenRecordset(QString("SELECT G_TZZPC, LZZPS FROM A WHERE ") + kMarkedLabels,
                                                 dao::dbOpenForwardOnly, dao::dbReadOnly);
    std::vector<qint32> unplaced;
    // Starts as all placed cables and loses those whose stored mark is 1 already. With 10 and 11
    // marked in A and 11 and 12 placed, 10 is set to 0, 12 to 1, and 11 is not written.
    QSet<qint32> unmarked = placed_;
    for (; !marked->EOF_(); marked->MoveNext()) {
        const qint32 cable = marked->Fields(0).Value().toInt();
        if (!placed_.contains(cable))
            unplaced.push_back(cable);
        else if (IsNumber(marked->Fields(1).Value(), 1))
            unmarked.remove(cable);
    }
    LabelsMarkKeys(db_, LabelMark::Placed, 0, unplaced);
    LabelsMarkKeys(db_, LabelMark::Placed, 1, KeysOf(unmarked));
}

bool GetEquLoops_ADJL(SchemConnections& connections, qint32 equipment, OtmpConnectList& list)
{
    Lister lister(connections, list);
    if (equipment == 0)
        return true;
    // The first pass takes flows other than 0, the second flow 0. An empty flow needs its own test
    // because IsBothWays is false for it too, which would list it as directional.
    for (const bool directional : {true, false})
        for (const AdjCable& cable : connections.at(equipment))
            if (cable.far == equipment && connections.isFree(cable) && !cable.flow.isNull()
                && IsBothWays(cable) != directional)
                lister.append(cable);
    return true;
}

bool GetEquUnconnected_ADJL(SchemConnections& connections, qint32 equipment, qint32 mode, OtmpConnectList& list)
{
    Lister lister(connections, list);
    for (const AdjCable& cable : connections.at(equipment)) {
        if (cable.far != 0)
            continue;
        const bool wanted = (mode == kFlowInto && FlowsInto(cable, equipment))
                            || (mode == kFlowBothWays && IsBothWays(cable))
                            || (mode == kFlowOutOf && FlowsOutOf(cable, equipment));
        if (wanted && connections.isFree(cable))
            lister.append(cable);
    }
    return true;
}

bool GetEquIO_ADJL(SchemConnections& connections, qint32 equipment, bool inputs, OtmpConnectList& list, qint32 excluded)
{
    try {
        Lister lister(connections, list);
        const std::vector<AdjCable>& cables = connections.at(equipment);
        const auto directional = [&](const AdjCable& cable) {
            return inputs ? FlowsInto(cable, equipment) : FlowsOutOf(cable, equipment);
        };
        const auto never = [](const AdjCable&, bool& defer) {
            defer = false;
            return true;
        };
        // A both-ways input to an equipment that a directional cable leaves this one for goes with
        // that cable into the outputs.
        const auto leftToOutputs = [&](const AdjCable& cable, bool& defer) {
            // If cable 20 flows out to 7 and cable 21 runs both ways to 7, the inputs leave 21
            // free, unless a group for 7 already stands before the last one, and a later outputs
            // call can list it beside 20. Called first, the outputs would also take both-ways
            // cables that the inputs otherwise get.
            qint16 found = 0;
            const bool checked = CheckEquipConnectsBetween_ADJL(0, connections, equipment, cable.far, found);
            defer = found != 0;
            return checked;
        };
        // Directional cables go first, so that their groups exist when the both-ways cables look
        // for one to join.
        if (!PlaceGrouped(connections, lister, list, cables, equipment, excluded, directional, never))
            return false;
        if (inputs)
            return PlaceGrouped(connections, lister, list, cables, equipment, excluded, IsBothWays, leftToOutputs);
        return PlaceGrouped(connections, lister, list, cables, equipment, excluded, IsBothWays, never);
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Schematic GetEquIO_ADJL");
        return false;
    }
}

bool CheckEquipConnectsBetween_ADJL(qint16 direction, SchemConnections& connections, qint32 equipment, qint32 other,
                                    qint16& found)
{
    try {
        for (const AdjCable& cable : connections.at(equipment)) {
            if (cable.far != other)
                continue;
            const bool flows =
                direction == -1 ? FlowsInto(cable, equipment) : direction == 0 && FlowsOutOf(cable, equipment);
            if (flows) {
                found = -1;
                return true;
            }
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Schematic CheckEquipConnectsBetween_ADJL");
        return false;
    }
}

void SchemClearPlacedMarks(dao::Database& db)
{
    LabelsMark(db, LabelMark::Placed, 0, kMarkedLabels);
    SchemEnsureIndex(db, "A", kPlacedMarkIndex, "LZZPS");
}

void SchemEnsureLabelIndexes(dao::Database& db)
{
    SchemEnsureIndex(db, "A", "LIZZAPPII", "LZZAPPI");
    SchemEnsureIndex(db, "A", "LIZZBPPII", "LZZBPPI");
}

void SchemMakeLabelIndexes(dao::Database& db)
{
    SchemEnsureLabelIndexes(db);
    // With this index present, replacePlacedMarks compares marks from the first drawing on instead
    // of clearing them all.
    SchemEnsureIndex(db, "A", kPlacedMarkIndex, "LZZPS");
}
