#include "schematic/model/m_AdjList.h"

#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "core/M_SlotDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/vb/VbError.h"

namespace {

// The rows of one end of every connected cable: this end's equipment, the other end's and the
// cable, each end 0 unless its equipment exists; `side` (0 for end A, 1 for end B) is kept in
// LFLG until the rows are in, so that a cable's two rows follow each other.
QString AdjRowsSelect(const QString& thisEnd, const QString& otherEnd, int side)
{
    return "SELECT Nz(" + thisEnd + ".G_TZZPC, 0) AS REPC, Nz(" + otherEnd + ".G_TZZPC, 0) AS OEPC, A.G_TZZPC AS CPC, " +
           QString::number(side) +
           " AS LFLG FROM (A LEFT JOIN TEQ AS EA ON A.LZZAPPI = EA.G_TZZPC) LEFT JOIN TEQ AS EB ON A.LZZBPPI = "
           "EB.G_TZZPC WHERE Nz(A.LZZDE, 0) = 0 AND A.G_TZZPC <> 0 AND (EA.G_TZZPC Is Not Null OR EB.G_TZZPC Is "
           "Not Null)";
}

// Both rows of every connected cable, cables in the order of A, end A's row first.
QString AdjRowsInsert()
{
    return "INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) " + AdjRowsSelect("EA", "EB", 0) + " UNION ALL " +
           AdjRowsSelect("EB", "EA", 1) + " ORDER BY CPC, LFLG";
}

// A label end's equipment key, an empty value counting as 0.
qint32 EndKey(const dao::Recordset& label, const char* column)
{
    return label.Fields(column).Value().toInt();
}

// Writes one row of a cable: the equipment at this end and at the other.
void WriteEnds(dao::Recordset& rows, qint32 thisEnd, qint32 otherEnd)
{
    rows.Fields("REPC").setValue(thisEnd);
    rows.Fields("OEPC").setValue(otherEnd);
}

void AddCableRow(dao::Recordset& rows, qint32 thisEnd, qint32 otherEnd, qint32 cable)
{
    rows.AddNew();
    WriteEnds(rows, thisEnd, otherEnd);
    rows.Fields("CPC").setValue(cable);
    rows.Update();
}

void RewriteCableRow(dao::Recordset& rows, qint32 thisEnd, qint32 otherEnd)
{
    rows.Edit();
    WriteEnds(rows, thisEnd, otherEnd);
    rows.Update();
}

qint32 RowCount(dao::Recordset& rows)
{
    if (rows.EOF_())
        return 0;
    rows.MoveLast();
    rows.MoveFirst();
    return rows.RecordCount();
}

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

// The cable's rows rewritten or replaced; false, nothing written, when the delete before a fresh
// pair failed.
bool WriteCablePair(dao::Database& db, qint32 cable, qint32 endA, qint32 endB)
{
    const QString pc = QString::number(cable);
    dao::RecordsetPtr rows = db.OpenRecordset("select * from TEAL_ where CPC = " + pc, dao::dbOpenDynaset);
    if (RowCount(*rows) == 2) {
        RewriteCableRow(*rows, endA, endB);
        rows->MoveNext();
        RewriteCableRow(*rows, endB, endA);
        return true;
    }
    if (!EAL_DeleteCable(&db, cable))
        return false;
    rows->Requery();
    AddCableRow(*rows, endA, endB, cable);
    AddCableRow(*rows, endB, endA, cable);
    return true;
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
        dao::DatabasePtr db = LabelDatabaseOpen(path);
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
        db->atomically([db](dao::Connection&) {
            db->Execute(gSQL_DelAll("TEAL_"), dao::dbFailOnError);
            db->Execute(AdjRowsInsert(), dao::dbFailOnError);
            db->Execute(gSQL_UpdLongAll("LFLG", 0, "TEAL_"), dao::dbFailOnError);
        });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_adjlist - EAL_ReBuildAdjList " + db->Name());
        return false;
    }
}

bool EAL_UpdateCable(dao::Database* db, qint32 cable)
{
    try {
        dao::Database& database = Opened(db);
        dao::RecordsetPtr label =
            database.OpenRecordset("select * from A where G_TZZPC = " + QString::number(cable), dao::dbOpenDynaset);
        if (label->EOF_() || label->Fields("LZZDE").Value().toInt() != 0)
            return true;
        const qint32 endA = EndKey(*label, "LZZAPPI");
        const qint32 endB = EndKey(*label, "LZZBPPI");
        bool written = false;
        database.atomically(
            [&](dao::Connection&) { written = WriteCablePair(database, cable, endA, endB); });
        return written;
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
    const QString pc = QString::number(equipment);
    return ExecuteLogged(db, "DELETE * FROM TEAL_ where ( (REPC = " + pc + ") or (OEPC = " + pc + ") )",
                         "m_adjlist - EAL_DeleteEquip");
}

void SchemEnsureIndex(dao::Database& db, const QString& table, const QString& name, const QString& column)
{
    if (!db.TableDefs(table)->Indexes().find(name))
        db.Execute("CREATE INDEX " + name + " ON " + table + " (" + column + ")", dao::dbFailOnError);
}
