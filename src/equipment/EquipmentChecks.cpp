/*
 * Counts the cable connections of items of equipment, compares them with the ports an item defines
 * and records matches as marks in TEQ. The counts come from a single pass over the cable ends in
 * A, and the comparison touches no database, so a caller can count once, test item after item and
 * then write the list of matching keys. Both database functions log an exception and return false.
 */
#include "equipment/EquipmentChecks.h"

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/M_XRecSet.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

bool EQ_CountAllConnects(dao::Database& db, QHash<qint32, EquipConnects>& counts)
{
    // Items that no cable points at get no entry. After a failure part way the hash may hold the
    // cables read so far, so it is not to be used when the result is false.
    counts.clear();
    try {
        const dao::RecordsetPtr cables = db.OpenRecordset(
            QStringLiteral("select LZZAPPI, LZZBPPI, LZZPDIR from A where (LZZAPPI > 0) or (LZZBPPI > 0)"),
            dao::dbOpenSnapshot);
        for (; !cables->EOF_(); cables->MoveNext()) {
            const qint32 a = XNullToLong(cables->Fields(0).Value());
            const qint32 b = XNullToLong(cables->Fields(1).Value());
            const QVariant flow = cables->Fields(2).Value();
            if (a > 0)
                EQ_AddCableConnects(a, a, b, flow, counts[a]);
            // A cable with both ends on one item, say a = b = 7, is handed over once with both
            // ends; without b != a it would be counted for item 7 twice.
            if (b > 0 && b != a)
                EQ_AddCableConnects(b, a, b, flow, counts[b]);
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_equipment EQ_CountEquipConnects");
        return false;
    }
}

bool EQ_CheckMatches(EquipCheck check, const QVariant& definedIn, const QVariant& definedOut, const QVariant& definedBi,
                     const EquipConnects& used)
{
    if (check == EquipCheck::NoConnections)
        return used.total() == 0;
    // With 4 defined, 3 connected matches and 4 or 5 connected does not.
    auto moreDefined = [](const QVariant& defined, qint32 connected) {
        return !defined.isNull() && defined.toInt() > connected;
    };
    return moreDefined(definedIn, used.Inputs) || moreDefined(definedOut, used.Outputs)
           || moreDefined(definedBi, used.BiDir);
}

bool EQ_WriteCheckMarks(dao::Database& db, const std::vector<qint32>& marked)
{
    try {
        db.atomically([&](dao::Connection&) {
            // The reset comes before the loop, as it would otherwise wipe the new marks.
            db.Execute(gSQL_UpdLongAll(QStringLiteral("TEQGPL"), 0, QStringLiteral("TEQ")), dao::dbFailOnError);
            for (const qint32 pc : marked)
                db.Execute(QStringLiteral("UPDATE TEQ SET TEQGPL = 1 WHERE G_TZZPC = ?"), QVariantList{pc},
                           dao::dbFailOnError);
        });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("fm_equipsel", Command::Find));
        return false;
    }
}
