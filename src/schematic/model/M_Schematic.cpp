#include "schematic/model/M_Schematic.h"

#include <QSet>

#include "core/M_ErrorLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

// One adjacency row at an equipment with the fields of its cable that the finders test; an
// empty value stays empty (it fails every test).
struct AdjCable {
    qint32 cable = 0;
    qint32 far = 0;
    QVariant endA, flow, placed, excluded;
};

// The adjacency rows at `equipment` that meet `condition` (on T.OEPC, `?` bound to `values`
// after the equipment), in the table's order, joined to their cables; a row whose cable is not
// in A is left out.
std::vector<AdjCable> CablesAt(dao::Database& db, qint32 equipment, const QString& condition,
                               QVariantList values = {})
{
    values.prepend(equipment);
    dao::RecordsetPtr rows = db.OpenRecordset(
        "SELECT T.CPC, T.OEPC, A.LZZAPPI, A.LZZPDIR, A.LZZPS, A.LZZEXCL FROM TEAL_ AS T INNER JOIN A ON "
        "A.G_TZZPC = T.CPC WHERE T.REPC = ? AND " + condition + " ORDER BY T.G_TZZPC",
        dao::dbOpenForwardOnly, dao::dbReadOnly, values);
    std::vector<AdjCable> cables;
    for (; !rows->EOF_(); rows->MoveNext())
        cables.push_back({rows->Fields(0).Value().toInt(), rows->Fields(1).Value().toInt(), rows->Fields(2).Value(),
                          rows->Fields(3).Value(), rows->Fields(4).Value(), rows->Fields(5).Value()});
    return cables;
}

bool IsNumber(const QVariant& value, qint32 number)
{
    return !value.isNull() && value.toInt() == number;
}

bool IsEndA(const AdjCable& cable, qint32 equipment)
{
    return IsNumber(cable.endA, equipment);
}

bool FlowsInto(const AdjCable& cable, qint32 equipment)
{
    return IsNumber(cable.flow, IsEndA(cable, equipment) ? 2 : 1);
}

bool FlowsOutOf(const AdjCable& cable, qint32 equipment)
{
    return IsNumber(cable.flow, IsEndA(cable, equipment) ? 1 : 2);
}

bool IsBothWays(const AdjCable& cable)
{
    return IsNumber(cable.flow, 0);
}

// The finders' listing of the cables one search gives: each not yet placed nor excluded
// cable that passes the direction test is listed once and marked placed.
class Lister {
public:
    Lister(dao::Database& db, OtmpConnectList& list) : db_(db), list_(list) { list_.clear(); }

    // Whether the cable may be listed: not placed (in A or by this listing) and not excluded.
    bool isFree(const AdjCable& cable) const
    {
        return IsNumber(cable.placed, 0) && IsNumber(cable.excluded, 0) && !placedNow_.contains(cable.cable);
    }
    void place(const AdjCable& cable, qint32 far, qsizetype position)
    {
        list_.insert(list_.begin() + position, {far, cable.cable, cable.flow.toInt()});
        db_.Execute("UPDATE A SET LZZPS = 1 WHERE G_TZZPC = ?", QVariantList{cable.cable}, dao::dbFailOnError);
        placedNow_.insert(cable.cable);
    }
    void append(const AdjCable& cable, qint32 far = 0) { place(cable, far, qsizetype(list_.size())); }

private:
    dao::Database& db_;
    OtmpConnectList& list_;
    QSet<qint32> placedNow_;
};

// Where a cable to `far` goes: right after the last item of far's group when that group does
// not end the list; at the end (-1) otherwise.
qsizetype GroupInsertPosition(const OtmpConnectList& list, qint32 far)
{
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i)
        if (list[size_t(i)].EquPC == far)
            return i < qsizetype(list.size()) - 1 ? i + 1 : -1;
    return -1;
}

// Lists the cables of `cables` that pass `test`, grouped by far equipment; `deferred` says
// whether a cable that would open or close the list's last group is left to another listing.
template <typename Test, typename Defer>
bool PlaceGrouped(Lister& lister, const OtmpConnectList& list, const std::vector<AdjCable>& cables, qint32 excluded,
                  Test test, Defer deferred)
{
    for (const AdjCable& cable : cables) {
        if (cable.far == 0 || cable.far == excluded || !lister.isFree(cable) || !test(cable))
            continue;
        const qsizetype position = GroupInsertPosition(list, cable.far);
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

QString Number(qint32 value)
{
    return QString::number(value);
}

}  // namespace

bool GetEquLoops_ADJL(dao::Database& db, qint32 equipment, OtmpConnectList& list)
{
    Lister lister(db, list);
    if (equipment == 0)
        return true;
    const std::vector<AdjCable> loops = CablesAt(db, equipment, "T.OEPC = ?", {equipment});
    for (const bool directional : {true, false})
        for (const AdjCable& cable : loops)
            if (lister.isFree(cable) && !cable.flow.isNull() && IsBothWays(cable) != directional)
                lister.append(cable);
    return true;
}

bool GetEquUnconnected_ADJL(dao::Database& db, qint32 equipment, qint32 mode, OtmpConnectList& list)
{
    Lister lister(db, list);
    for (const AdjCable& cable : CablesAt(db, equipment, "T.OEPC = 0")) {
        const bool wanted = (mode == kFlowInto && FlowsInto(cable, equipment)) ||
                            (mode == kFlowBothWays && IsBothWays(cable)) ||
                            (mode == kFlowOutOf && FlowsOutOf(cable, equipment));
        if (wanted && lister.isFree(cable))
            lister.append(cable);
    }
    return true;
}

bool GetEquIO_ADJL(dao::Database& db, qint32 equipment, bool inputs, OtmpConnectList& list, qint32 excluded)
{
    try {
        Lister lister(db, list);
        const std::vector<AdjCable> cables = CablesAt(db, equipment, "T.OEPC <> ?", {equipment});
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
            qint16 found = 0;
            const bool checked = CheckEquipConnectsBetween_ADJL(0, db, equipment, cable.far, found);
            defer = found != 0;
            return checked;
        };
        if (!PlaceGrouped(lister, list, cables, excluded, directional, never))
            return false;
        if (inputs)
            return PlaceGrouped(lister, list, cables, excluded, IsBothWays, leftToOutputs);
        return PlaceGrouped(lister, list, cables, excluded, IsBothWays, never);
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Schematic GetEquIO_ADJL");
        return false;
    }
}

bool CheckEquipConnectsBetween_ADJL(qint16 direction, dao::Database& db, qint32 equipment, qint32 other,
                                    qint16& found)
{
    try {
        for (const AdjCable& cable : CablesAt(db, equipment, "T.OEPC = ?", {other})) {
            const bool flows = direction == -1 ? FlowsInto(cable, equipment)
                                               : direction == 0 && FlowsOutOf(cable, equipment);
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

QString SchemSQLClearLink(const QString& table, const QString& linkField, const QString& nameField, qint32 pc)
{
    return "UPDATE " + table + " SET " + linkField + " = 0, " + nameField + " = ''  WHERE " + linkField + " = " +
           Number(pc);
}

QString SchemSQLClearLinkByPC(const QString& table, const QString& linkField, const QString& nameField, qint32 pc)
{
    return "UPDATE " + table + " SET " + linkField + " = 0, " + nameField + " = ''  WHERE G_TZZPC = " + Number(pc);
}

QString SchemSQLClearSignal(qint32 pc)
{
    return "UPDATE A SET LZZST = 0  WHERE LZZST = " + Number(pc);
}
