/*
 * Carries out the writes of the Signals window on signals, their member rows and virtual signals.
 * Signals and members share the table SD_: CA is 0 for a signal and 1 for a member, whose CPC
 * names its signal and whose BPC names its virtual signal. The adding functions let a helper
 * append a default row through the caller's recordset and then fill that row by its key within the
 * same transaction.
 */
#include "signals/window/SignalRecords.h"

#include <vector>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "signals/M_Signal.h"

namespace {

bool anyRow(dao::Database& db, const QString& sql, const QVariantList& values)
{
    return !db.OpenRecordset(sql, dao::dbOpenForwardOnly, 0, values)->EOF_();
}

std::vector<qint32> keysOf(dao::Database& db, const QString& sql, const QVariantList& values)
{
    std::vector<qint32> keys;
    for (auto rs = db.OpenRecordset(sql, dao::dbOpenForwardOnly, 0, values); !rs->EOF_(); rs->MoveNext())
        keys.push_back(rs->Fields(0).Value().toInt());
    return keys;
}

// The columns a copied member row takes from its source, beside its signal.
const QString kMemberCopiedColumns = "NA, NO, BPC, ST, SY, FM, EN, MO, TR";

}  // namespace

bool SignalCarriedByCables(dao::Database& db, qint32 signalKey)
{
    return anyRow(db, "SELECT TOP 1 G_TZZPC FROM A WHERE LZZST = ?", {signalKey});
}

qint32 SignalDeleteRows(dao::Database& db, qint16 slot, SyncCounters& sync, qint32 signalKey)
{
    DBTransaction transaction(db);
    LabelWriter cables(db, slot, LabelUniqueRule::Keep);
    // The keys of the cables are collected while LZZST still names the signal; once the write has
    // set it to 0, the same query would find none.
    cables.write({"LZZST = 0", {}, "LZZST = ?", {signalKey}},
                 keysOf(db, "SELECT G_TZZPC FROM A WHERE LZZST = ?", {signalKey}));
    db.Execute(gSQL_DelWhere("SD_", "CPC", signalKey), dao::dbFailOnError);
    db.Execute(gSQL_DelByPC2("SD_", signalKey), dao::dbFailOnError);
    transaction.commit();
    // Runs after the commit, so the change counters are not touched for cables whose write did not
    // go through.
    cables.finish(sync);
    return cables.written();
}

bool VirtualUsedByMembers(dao::Database& db, qint32 virtualKey)
{
    return anyRow(db, "SELECT TOP 1 G_TZZPC FROM SD_ WHERE CA = 1 AND BPC = ?", {virtualKey});
}

void VirtualDeleteRows(dao::Database& db, qint32 virtualKey, bool withMembers)
{
    DBTransaction transaction(db);
    // Without withMembers the member rows stay and keep a BPC that no longer names a virtual
    // signal.
    if (withMembers)
        db.Execute(gSQL_DelWhere("SD_", "BPC", virtualKey), dao::dbFailOnError);
    db.Execute(gSQL_DelByPC2("SDB_", virtualKey), dao::dbFailOnError);
    transaction.commit();
}

qint32 SignalAddCopy(dao::Database& db, dao::Recordset& signalTable, const QString& name, qint32 sourceKey,
                     const QString& notes, qint32 foreColour, qint32 backColour)
{
    DBTransaction transaction(db);
    qint32 key = -1;
    // Both a refusal and a key below 1 count as failure. Returning here skips the commit, and the
    // caller gets -1 instead of a key.
    if (!SI_AddDEFSigRS(db, signalTable, name, 0, key) || key < 1)
        return -1;
    if (sourceKey > 0) {
        db.Execute("UPDATE SD_ SET CA = 0, NA = ?, NO = ?, SFI = 0, AC = ?, BC = ? WHERE G_TZZPC = ?",
                   {name, notes, foreColour, backColour, key}, dao::dbFailOnError);
        // The constants follow the column list: 1 for CA, nine zeros for L1 to AC, then the
        // default back colour for BC and the new key for CPC. The ORDER BY adds the copies in the
        // order of the source members' keys.
        db.Execute("INSERT INTO SD_ (CA, L1, SFI, SFI_T, SFV, SIGS_, SIGS_T, SIGS_A, SIGS_AT, AC, BC, CPC, "
                       + kMemberCopiedColumns + ") SELECT 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                       + QString::number(kSignalDefaultBackColour) + ", ?, " + kMemberCopiedColumns
                       + " FROM SD_ WHERE CPC = ? AND CA = 1 ORDER BY G_TZZPC",
                   {key, sourceKey}, dao::dbFailOnError);
    }
    transaction.commit();
    return key;
}

qint32 VirtualAddCopy(dao::Database& db, dao::Recordset& virtualTable, const QString& name, bool copy,
                      const QString& notes)
{
    DBTransaction transaction(db);
    qint32 key = -1;
    if (!SI_AddDEFVirtual(db, virtualTable, name, key) || key < 1)
        return -1;
    if (copy)
        db.Execute("UPDATE SDB_ SET NO = ?, SFI = 0 WHERE G_TZZPC = ?", {notes, key}, dao::dbFailOnError);
    transaction.commit();
    return key;
}

qint32 SignalMemberAdd(dao::Database& db, dao::Recordset& memberTable, qint32 signalKey,
                       const SignalMemberValues* copyFrom)
{
    DBTransaction transaction(db);
    qint32 key = -1;
    if (!SI_AddDEFSigRS(db, memberTable, QString(), 1, key) || key < 1)
        return -1;
    const SignalMemberValues blank;
    const SignalMemberValues& values = copyFrom ? *copyFrom : blank;
    // The values are bound by position, so this list has to keep the order of the SET clause: the
    // four values here, the five attributes, and the row's key last.
    QVariantList bound{values.VirtName, values.Notes, signalKey, values.VirtualKey};
    for (const QString& attribute : values.Attributes)
        bound << attribute;
    bound << key;
    db.Execute(
        "UPDATE SD_ SET CA = 1, NA = ?, NO = ?, CPC = ?, BPC = ?, SY = ?, FM = ?, EN = ?, MO = ?, TR = ? "
        "WHERE G_TZZPC = ?",
        bound, dao::dbFailOnError);
    transaction.commit();
    return key;
}
