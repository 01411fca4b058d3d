#include "labelrows/m_AdjList.h"

#include <QStringList>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "core/data/M_FileConnections.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/vb/VbError.h"

namespace {

// Both rows of every connected cable meeting `cables` (a condition on A), cables in the order of
// A, end A's row first: the cable, its end's equipment and the other end's, each end 0 unless its
// equipment exists. The labels are read once in their key order, each joined to its two sides
// (0: end A's row, 1: end B's), so that only a cable's own two rows are ever sorted.
QString AdjRowsInsert(const QString& cables)
{
    return QStringLiteral(
               "INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) SELECT "
               "Nz(EA.G_TZZPC, 0) * (1 - S.SIDE) + Nz(EB.G_TZZPC, 0) * S.SIDE, "
               "Nz(EB.G_TZZPC, 0) * (1 - S.SIDE) + Nz(EA.G_TZZPC, 0) * S.SIDE, A.G_TZZPC, 0 "
               "FROM ((A LEFT JOIN TEQ AS EA ON A.LZZAPPI = EA.G_TZZPC) LEFT JOIN TEQ AS EB ON A.LZZBPPI = "
               "EB.G_TZZPC) CROSS JOIN (SELECT 0 AS SIDE UNION ALL SELECT 1) AS S "
               "WHERE Nz(A.LZZDE, 0) = 0 AND A.G_TZZPC <> 0 AND (EA.G_TZZPC Is Not Null OR EB.G_TZZPC Is Not Null) "
               "AND (%1) ORDER BY A.G_TZZPC, S.SIDE")
        .arg(cables);
}

// Makes anew, within the caller's transaction, the rows of the cables that `rows` (a condition on
// TEAL_; every row when empty) and `cables` (the same cables as a condition on A) name, `bound`
// the values of each: the one rule by which every writer keeps the table.
void RewriteRows(dao::Database& db, const QString& rows, const QString& cables, const QVariantList& bound)
{
    const QString where = rows.isEmpty() ? QString() : " WHERE " + rows;
    db.Execute(gSQL_DelAll("TEAL_") + where, bound, dao::dbFailOnError);
    db.Execute(AdjRowsInsert(cables), bound, dao::dbFailOnError);
}

// The cables one rewrite names: a longer list is rewritten this many at a time, a short last part
// filled up with its last key, so that every statement has the same text.
constexpr qsizetype kCablesPerRewrite = 500;

QString KeyMarks(qsizetype count) { return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")); }

dao::Database& Opened(dao::Database* db)
{
    if (!db)
        throw VbError(vbErr::ObjectVariableNotSet);
    return *db;
}

// Runs `statement` on the database; false after a failure logged with `source`.
bool ExecuteLogged(dao::Database* db, const QString& statement, const char* source)
{
    try {
        Opened(db).Execute(statement, dao::dbFailOnError);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

// The finders look the table up by the equipment at one end and the one-cable update by the
// cable; tables made before these indexes get them at their next rebuild.
void EnsureLookupIndexes(dao::Database& db)
{
    SchemEnsureIndex(db, "TEAL_", "TEALREPCI", "REPC");
    SchemEnsureIndex(db, "TEAL_", "TEALCPCI", "CPC");
}

}  // namespace

bool EAL_ReBuildAdjListDB(const QString& path)
{
    try {
        dao::DatabasePtr db = FileConnection(path);
        const bool rebuilt = EAL_ReBuildAdjList(db.get());
        db->Close();
        return rebuilt;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_adjlist - EAL_ReBuildAdjListDB");
        return false;
    }
}

bool EAL_ReBuildAdjList(dao::Database* db)
{
    if (!db)
        return false;
    try {
        EnsureLookupIndexes(*db);
        db->atomically([db](dao::Connection&) { RewriteRows(*db, QString(), QStringLiteral("True"), {}); });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_adjlist - EAL_ReBuildAdjList " + db->Name());
        return false;
    }
}

void EAL_RewriteCables(dao::Database& db, const QVariantList& cables)
{
    const qsizetype perRewrite = std::min(cables.size(), kCablesPerRewrite);
    const QString marks = KeyMarks(perRewrite);
    for (qsizetype first = 0; first < cables.size(); first += perRewrite) {
        QVariantList part = cables.mid(first, perRewrite);
        while (part.size() < perRewrite)
            part << part.last();
        RewriteRows(db, "CPC In (" + marks + ")", "A.G_TZZPC In (" + marks + ")", part);
    }
}

bool EAL_UpdateCable(dao::Database* db, qint32 cable)
{
    try {
        dao::Database& database = Opened(db);
        database.atomically([&](dao::Connection&) { EAL_RewriteCables(database, {cable}); });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_adjlist - EAL_UpdateCable");
        return false;
    }
}

bool EAL_DeleteCable(dao::Database* db, qint32 cable)
{
    return ExecuteLogged(db, "DELETE * FROM TEAL_ where (CPC = " + QString::number(cable) + ")",
                         "m_adjlist - EAL_DeleteCable");
}

bool EAL_DeleteEquip(dao::Database* db, qint32 equipment)
{
    try {
        dao::Database& database = Opened(db);
        database.atomically([&](dao::Connection&) {
            QVariantList cables;
            for (dao::RecordsetPtr rows =
                     database.OpenRecordset("SELECT DISTINCT CPC FROM TEAL_ WHERE REPC = ? OR OEPC = ?",
                                            dao::dbOpenForwardOnly, 0, {equipment, equipment});
                 !rows->EOF_(); rows->MoveNext())
                cables << rows->Fields(0).Value();
            EAL_RewriteCables(database, cables);
        });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_adjlist - EAL_DeleteEquip");
        return false;
    }
}

void EAL_ClearSearchMarks(dao::Database& db) { db.Execute("UPDATE TEAL_ SET LTT = 0, LTMPP = 0", dao::dbFailOnError); }

void EAL_MarkWalkable(dao::Database& db, const std::vector<qint32>& rows, qint32 flow)
{
    DBExecuteForKeys(db, "UPDATE TEAL_ SET LTT = 1, TENDS = " + QString::number(flow) + " WHERE G_TZZPC IN (%1)", rows);
}

void EAL_MarkPruned(dao::Database& db, const std::vector<qint32>& cables)
{
    DBExecuteForKeys(db, "UPDATE TEAL_ SET LTMPP = 1 WHERE CPC IN (%1)", cables);
}

void SchemEnsureIndex(dao::Database& db, const QString& table, const QString& name, const QString& column)
{
    if (!db.TableDefs(table)->Indexes().find(name))
        db.Execute("CREATE INDEX " + name + " ON " + table + " (" + column + ")", dao::dbFailOnError);
}
