/*
 * Adds and looks up rows of the signal tables, either through a recordset the caller has open or
 * with SQL on the database. The recordset adders share one path: start a row, fill its columns,
 * then save it and read its key. They leave that row current, so the preset loader can go on to
 * edit it. The lookups by key move the caller's recordset too, so its position must not be relied
 * on afterwards. Exceptions from the database work are caught and logged here, and callers see
 * only a bool.
 */
#include "signals/M_Signal.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbString.h"

namespace {

// Saves the row being added and leaves the recordset on it; its key.
qint32 saveNewRow(dao::Recordset& recordset)
{
    recordset.Update();
    // Update does not make the added row current in DAO. Without this move the key would be read
    // from another row, and a caller's following Edit would change that row.
    recordset.setBookmark(recordset.LastModified());
    return recordset.Fields("G_TZZPC").Value().toInt();
}

void setZero(dao::Recordset& recordset, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        recordset.Fields(column).setValue(0);
}

void setEmpty(dao::Recordset& recordset, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        recordset.Fields(column).setValue(QString(""));
}

// The value lists in SI_AddDEFSigSQL follow this order by position: 21 columns, 21 values. A
// column added here needs a value in both INSERT statements.
const QString kSignalColumns = "CA,NA,NO,L1,SFI,SFI_T,SFV,SIGS_,SIGS_T,SIGS_A,SIGS_AT,AC,BC,CPC,BPC,ST,SY,FM,EN,MO,TR";

// Supplies the surrounding quotes itself, so callers pass bare text.
QString quoted(const QString& text) { return "'" + XStrSQLQuote(text) + "'"; }

// Moves to the row of `key`; false when there is none.
bool findByKey(dao::Recordset& recordset, qint32 key)
{
    recordset.FindFirst("G_TZZPC = " + QString::number(key));
    return !recordset.NoMatch();
}

}  // namespace

qint32 gSignalGotoPC = 0;

bool SD_InitSignal() { return true; }

bool SI_AddDEFSigRS(dao::Database&, dao::Recordset& recordset, const QString& name, qint32 kind, qint32& key)
{
    // Set before anything can fail, so a failed add never leaves the caller an old key.
    key = -1;
    try {
        recordset.AddNew();
        recordset.Fields("CA").setValue(kind);
        recordset.Fields("NA").setValue(name);
        setEmpty(recordset, {"NO", "ST", "SY", "FM", "EN", "MO", "TR"});
        // CPC and BPC start at 0, linked to nothing; for member rows the preset loader fills them
        // in afterwards.
        setZero(recordset, {"L1", "SFI", "SFI_T", "SFV", "SIGS_", "SIGS_T", "SIGS_A", "SIGS_AT", "AC", "CPC", "BPC"});
        recordset.Fields("BC").setValue(kSignalDefaultBackColour);
        key = saveNewRow(recordset);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_signal SI_AddDEFSigRS");
        return false;
    }
}

bool SI_AddDEFVirtual(dao::Database&, dao::Recordset& recordset, const QString& name, qint32& key)
{
    key = -1;
    try {
        recordset.AddNew();
        recordset.Fields("NA").setValue(name);
        recordset.Fields("NO").setValue(QString(""));
        // AC and BC are not set here; the preset loader writes them on the row this leaves
        // current.
        setZero(recordset, {"L1", "SFI", "SFI_T", "SIGS_", "SIGS_T", "SFV"});
        key = saveNewRow(recordset);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_signal SI_AddDEFVirtual");
        return false;
    }
}

bool SI_AddDEFSigSQL(dao::Database& db, const QString& name, const QString& notes, qint32 virtualKey)
{
    try {
        const QString insert = "INSERT INTO SD_ (" + kSignalColumns + ") VALUES (";
        db.Execute(
            insert + "0," + quoted(name) + "," + quoted(notes) + ",0,0,0,0,0,0,0,0,0,15790320,0,0,'','','','','','')",
            dao::dbFailOnError);
        // The member row stores the signal's key in CPC, so the signal has to be inserted first.
        qint32 signalKey = 0;
        if (gSQL_GetMax_PC(db, signalKey, "SD_"))
            db.Execute(insert + "1,'-','',0,0,0,0,0,0,0,0,0,15790320," + QString::number(signalKey) + ","
                           + QString::number(virtualKey) + ",'','','','','','')",
                       dao::dbFailOnError);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_signal SI_AddDEFSigSQL");
        return false;
    }
}

bool SI_IMP_FindAddSignal(dao::Database& db, const QString& name, qint32 kind, qint32& key)
{
    key = -1;
    try {
        const QString trimmed = Trim(name);
        if (trimmed.isEmpty())
            return true;
        // A dynaset can be both searched and added to, so one recordset serves the lookup and the
        // add.
        dao::RecordsetPtr signalTable = db.OpenRecordset("SD_", dao::dbOpenDynaset);
        // Only signal rows: a cable must never point at a member row.
        signalTable->FindFirst("CA = 0 AND NA = " + quoted(trimmed));
        if (!signalTable->NoMatch()) {
            key = signalTable->Fields("G_TZZPC").Value().toInt();
            return true;
        }
        return SI_AddDEFSigRS(db, *signalTable, trimmed, kind, key);
    } catch (const std::exception& error) {
        ELogTrapped(error, " m_signal - SI_IMP_FindAddSignal");
        return false;
    }
}

bool SI_GetRsSigColour(qint32 key, dao::Recordset& signalTable, qint32& foreColour, qint32& backColour,
                       qint32 showExcluded, qint32 excluded)
{
    try {
        // Decided before any lookup, so signalTable does not move in this case.
        if (showExcluded == 0 && excluded >= 1) {
            foreColour = 0xD0D0D0;
            backColour = 0xFFFFFF;
            return true;
        }
        // Defaults come first, so an unknown key or a Null column still yields a colour: AC Null
        // with BC 0x00FF00 gives black on green.
        foreColour = 0;
        backColour = kSignalDefaultBackColour;
        if (key <= 0 || !findByKey(signalTable, key))
            return true;
        const QVariant fore = signalTable.Fields("AC").Value();
        const QVariant back = signalTable.Fields("BC").Value();
        if (!fore.isNull())
            foreColour = fore.toInt();
        if (!back.isNull())
            backColour = back.toInt();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_signal SI_GetRsSigColour");
        return false;
    }
}

bool SI_GetRsSigName(qint32 key, dao::Recordset& signalTable, QString& name)
{
    name.clear();
    try {
        if (key <= 0 || !findByKey(signalTable, key))
            return true;
        const QVariant value = signalTable.Fields("NA").Value();
        if (!value.isNull())
            name = value.toString();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_signal SI_GetRsSigName");
        return false;
    }
}

// Adds only the bracket that is missing, so a second call changes nothing: "Bus" and "[Bus" both
// give "[Bus]", and an empty name gives "[]".
QString SI_AddVirtualDelim(const QString& name)
{
    QString result = Trim(name);
    if (!result.startsWith('['))
        result.prepend('[');
    if (!result.endsWith(']'))
        result.append(']');
    // Cuts to 29 characters and closes again: a 40-character name grows to 42 with brackets, then
    // ends as 30 with its "]" kept.
    if (result.size() > kVirtualNameLength)
        return result.left(kVirtualNameLength - 1) + "]";
    return result;
}

// Takes off at most one bracket at each end, each tested separately: "[[A]]" gives "[A]" and "[A"
// gives "A". Blanks inside the brackets stay.
QString SI_RemoveVirtualDelim(const QString& name)
{
    QString result = Trim(name);
    if (result.startsWith('['))
        result.remove(0, 1);
    if (result.endsWith(']'))
        result.chop(1);
    return result;
}
