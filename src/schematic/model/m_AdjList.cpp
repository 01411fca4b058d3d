#include "schematic/model/m_AdjList.h"

#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "platform/dao/Database.h"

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

}  // namespace

bool EAL_ReBuildAdjListDB(const QString& path)
{
    try {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(path, false, false);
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
        db->BeginTrans();
        db->Execute(gSQL_DelAll("TEAL_"), dao::dbFailOnError);
        db->Execute(AdjRowsInsert(), dao::dbFailOnError);
        db->Execute(gSQL_UpdLongAll("LFLG", 0, "TEAL_"), dao::dbFailOnError);
        db->CommitTrans();
        return true;
    } catch (const std::exception& error) {
        if (db->inTransaction())
            db->Rollback();
        ELogTrapped(error, "m_adjlist - EAL_ReBuildAdjList " + db->Name());
        return false;
    }
}
