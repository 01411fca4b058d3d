#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/data/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_MainMenu.h"
#include "core/data/M_SQL.h"
#include "core/data/M_FileConnections.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/M_System.h"
#include "core/M_XCDialog.h"
#include "core/data/M_XFilePrt.h"
#include "core/data/StatusLine.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_NewLabels.h"
#include "labels/cid/M_IncDec.h"
#include "labels/cid/M_SortFindDB.h"
#include "labels/grid/M_CLabelRecord.h"
#include "labels/grid/M_GridSettings.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/OnlineBackup.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbFormat.h"
#include "session/M_DBCreate.h"
#include "session/M_DBUpgrade.h"
#include "session/M_Session.h"
#include "session/M_SlotHold.h"
#include "session/M_SlotRecordIO.h"
#include "session/M_SlotWindows.h"
#include "session/M_SystemBackup.h"

namespace {

// Turns the wait pointer on for the life of the guard.
class WaitPointer {
public:
    WaitPointer() { XHourglass(true, saved_); }
    ~WaitPointer() { XHourglass(false, saved_); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    qint16 saved_ = 0;
};

// The window a database opens with, from its DZZVW setting; -1 for none.
qint16 FirstWindowKind(qint16 firstView)
{
    switch (firstView) {
    case 1:
        return kKindSingleLabel;
    case 2:
        return kKindLabelGrid;
    case 3:
        return kKindEquipment;
    case 4:
        return kKindSchematic;
    case 5:
        return kKindNotes;
    default:
        return -1;
    }
}

// Puts `path` at the top of the recent-file list; older entries follow without duplicates,
// compared without regard to case.  An empty entry counts as one, so the first keeps its place.
void MRUAdd(const QString& path)
{
    QStringList list{path};
    for (const QString& entry : gMRU) {
        if (list.size() == 10)
            break;
        if (!list.contains(entry, Qt::CaseInsensitive))
            list.append(entry);
    }
    for (int i = 0; i < 10; ++i)
        gMRU[i] = i < list.size() ? list[i] : QString();
}

// The database the user asked to open.
struct DatabaseChoice {
    QString path;
    QString name;
    bool askUpgrade = true;
};

enum class ChoiceOutcome { Chosen, NothingToDo, Failed };

// A database named by its path must exist; a missing one costs only a status prompt.
ChoiceOutcome CheckNamedDatabase(DatabaseChoice& choice)
{
    choice.name = XFileExists(choice.path) ? XDir(choice.path) : QString();
    if (!choice.name.isEmpty())
        return ChoiceOutcome::Chosen;
    XPrompt(true, "Sorry but connot find Database, please check its name and location");
    return ChoiceOutcome::NothingToDo;
}

// Asks the user for a database; a name of no existing file creates it, to be upgraded without
// a question.
ChoiceOutcome ChooseDatabase(DatabaseChoice& choice)
{
    qint16 exists = 0;
    if (!CDLG_DBOpen(choice.path, choice.name, exists, "Open/Create Vosta Labels Database", -1))
        return ChoiceOutcome::NothingToDo;
    choice.askUpgrade = exists != 0;
    if (!exists && !DBCreateNew(choice.path))
        return ChoiceOutcome::Failed;
    return ChoiceOutcome::Chosen;
}

// A database already open in a user slot is brought forward through that slot's View entry.
bool BroughtForwardWhenOpen(const DatabaseChoice& choice)
{
    qint16 openSlot = 0;
    if (!DBFindOpen(choice.path, openSlot))
        return false;
    XPrompt(true, choice.name + " - is already Open");
    if (MainServices* main = XMainServices())
        main->SSCmdExternClick(10 + openSlot);
    return true;
}

// The lowest free user slot, -1 when none is, and how many are free.
qint16 LowestFreeUserSlot(qint16& freeSlots)
{
    freeSlots = 0;
    qint16 slot = -1;
    for (qint16 candidate = kUserSlotCount - 1; candidate >= 0; --candidate) {
        if (gDBSlots[candidate].Path.isEmpty()) {
            ++freeSlots;
            slot = candidate;
        }
    }
    return slot;
}

bool UpgradeAllowed(const QString& path)
{
    const QString text = path + "\r\n\r\n"
        "This Database was created using a previous Version of the Database System,\r\n"
        "it must be Upgraded before use with this later Version.\r\n\r\n"
        "After the Upgrade, the Database may still be used with the Old Version.\r\n\r\n"
        "The Upgrade may take a minute of so.\r\n"
        "It is recommended that all Databases are backed up before Upgrading them\r\n";
    return MsgBox(text, vb::vbOKCancel | vb::vbQuestion, "Upgrade this Database") == vb::vbOK;
}

// Tells the user in the status line that the file could not be opened as a label database, and
// why.  The log has the details.
void ShowRefusal(const QString& name, const QString& why)
{
    XPrompt(true, name + " could not be opened as a Label Database: " + why);
}

// The plain reason of an error that stopped a load.
QString RefusalReason(const std::exception& error)
{
    const auto* trapped = dynamic_cast<const VbError*>(&error);
    if (!trapped)
        return "an unexpected error occurred.";
    switch (trapped->Number) {
    case dao::err::FileInUse:
    case dao::err::OpenedExclusively:
        return "it is in use by another program.";
    case dao::err::UnrecognizedFormat:
        return "it is not a Label Database.";
    case dao::err::Corrupt:
        return "the file is damaged.";
    default:
        return trapped->Description;
    }
}

// True when every table of the program that the database holds has its key column.
bool HasKeyColumns(dao::Database& db)
{
    dao::TableDefCollection& tables = db.TableDefs();
    const QStringList keyed = QStringList{"A", "B"} + DBUpgradeTableNames();
    for (int i = 0; i < tables.Count(); ++i) {
        const dao::TableDefPtr table = tables(i);
        if (keyed.contains(table->Name, Qt::CaseInsensitive)
            && !DBFieldExists(table->Fields(), QStringLiteral("G_TZZPC")))
            return false;
    }
    return true;
}

// The columns of the label table A and the system record table C that the load and the windows
// read: those of a new database, and those the upgrade adds once it has run in full (until then
// it adds them itself).
std::vector<std::pair<QString, QStringList>> NeededColumns(bool upgraded)
{
    QStringList label = CLabelColumnNames();
    QStringList system = CLabelInitColumnNames();
    if (upgraded) {
        for (const DBUpgradeColumn& column : DBUpgradeLabelColumns())
            label << column.name;
        for (const DBUpgradeColumn& column : DBUpgradeSystemColumns())
            system << column.name;
        system << GetSortDB_ColumnNames();
    }
    return {{QStringLiteral("A"), label}, {QStringLiteral("C"), system}};
}

// The first column that the load needs and the file lacks, as "table C lacks its column X";
// empty when none is missing.
QString MissingColumn(dao::Database& db)
{
    for (const auto& [table, columns] : NeededColumns(DBUpgradeDone(db))) {
        dao::FieldCollection& fields = db.TableDefs()(table)->Fields();
        for (const QString& column : columns)
            if (!DBFieldExists(fields, column))
                return "table " + table + " lacks its column " + column;
    }
    return QString();
}

// Reads the system record as the load will; empty when it reads, otherwise the reason, logged.
QString SystemRecordFailure(dao::Database& db, const QString& path, qint16 slot)
{
    dao::RecordsetPtr system = db.OpenRecordset("C", dao::dbOpenSnapshot);
    if (system->BOF() || system->EOF_()) {
        ELogStatus(path + ": No Data found - DBSysInfoLoad");
        return "it holds no system data.";
    }
    try {
        SlotRecordCheck(*system, slot);
        return QString();
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBSysInfoLoad");
        return "its system data is damaged (" + gErrRec.Description + ").";
    }
}

// The open tests of a database opened exclusively: the file's soundness, its identity, version
// and structure, and its system record.  Empty when it passed; otherwise the reason, logged.
QString DatabaseTestFailure(dao::Database& db, const QString& path, qint16 slot)
{
    const QString damage = dao::QuickCheckProblem(db.connection());
    if (!damage.isEmpty()) {
        ELogStatus(path + ": Failed Quick Check (" + damage + ")  - DBSysInfoLoad");
        return "the file is damaged.";
    }
    qint16 major = 0;
    QVariant minor;
    if (!DBPropertyCheckSys(db, major, minor)) {
        ELogStatus(path + ": Failed Property Tests - DBSysInfoLoad");
        return "it is not a Label Database of this program.";
    }
    if (minor.toInt() != 0 && major != 2) {
        const QString version = QString::number(major) + "." + minor.toString();
        ELogStatus(path + ": Failed Version Test  - DBSysInfoLoad " + version);
        return "its structure version " + version + " is not one this program reads.";
    }
    const bool tablesWhole = DBCheckStruct(db) && HasKeyColumns(db);
    const QString missing = tablesWhole ? MissingColumn(db) : QString();
    if (!tablesWhole || !missing.isEmpty()) {
        ELogStatus(path + ": Failed Structure Test  - DBSysInfoLoad");
        return tablesWhole ? missing + "." : "tables or key columns the program needs are missing.";
    }
    return slot == kPrintQueueSlot ? QString() : SystemRecordFailure(db, path, slot);
}

// Makes the open-time backup of a database that passed its tests, when backups are on.
void BackUpWhenAsked(dao::Database& db, const QString& path, const QString& name)
{
    if (!gBackupOnOpen) {
        DBBackupNotMadeAtOpen(path);
        return;
    }
    const StepPrompt backup(false, "Creating Backup of " + name);
    DBBackupAtOpen(db, path);
}

// False when the user declines the first upgrade of a database this version never opened.
bool UpgradeAgreed(dao::Database& db, const QString& path, bool askUpgrade)
{
    return !askUpgrade || db.Properties().find(QString::fromLatin1(kUpgradeStampProperty)) || UpgradeAllowed(path);
}

// Upgrades the database open on `db` and stamps it.  The upgrade opens the file for each of its
// steps, so `db` is closed while it runs and opened again after it for `use`; an upgraded file is
// not opened again.  False, the reason logged, when that failed.
bool UpgradeAndStamp(dao::DatabasePtr& db, const QString& path, FileUse use)
{
    if (!DBUpgradeDone(*db)) {
        db->Close();
        db.reset();
        if (!DBUpgrade(path)) {
            ELogStatus(path + ": Unable to Upgrade Database  - DBSysInfoLoad");
            return false;
        }
        db = FileConnection(path, use);
    }
    return DBPropertyCreate(*db, QString::fromLatin1(kUpgradeStampProperty),
                            VbGeneralDate(QDateTime::currentDateTime()));
}

// The load reads the first row of table C and the close writes it back; rows after it are left
// alone, and logged.
void LogExtraSystemRows(dao::Database& db, const QString& path)
{
    qint32 rows = 0;
    if (gSQLCountRecs(db, QStringLiteral("C"), rows) && rows > 1)
        ELogStatusOnly(path + QStringLiteral(": table C holds %1 rows, the first is read - DBSysInfoLoad").arg(rows));
}

// Reads the system record and the other subsystems' settings into the slot; the slot is
// occupied once this returns true.
bool LoadSlot(dao::Recordset& system, const QString& path, const QString& name, qint16 slot)
{
    SlotRecordRead(system, slot);
    IncDec_ClearEnabled(slot);
    if (!TDBG_DBStatLoad(system, slot))
        return false;
    SYNC_Reset(slot);
    TBarDBButtonSet(slot, name, true);
    if (!GetSortDB_StatLoad(system, slot)) {
        TBarDBButtonSet(slot, QString(), false);
        return false;
    }
    gDBSlots[slot].Path = path;
    gDBSlots[slot].Name = name;
    return true;
}

// Gives a user database with no labels its first label, numbered 1 from the cable-ID defaults.
// A failure is logged; the database is then left as it was and stays open.
void AddDefaultLabel(dao::Database& db)
{
    try {
        qint32 count = 0;
        if (!gSQLCountRecs(db, "A", count) || count != 0)
            return;
        NewLabelRow label;
        CIDRecord cid{gCIDDefault.Mode, gCIDDefault.LeadZeros, gCIDDefault.Text1, gCIDDefault.Text2, 1, {}};
        if (CID_Make(cid))
            label.setCableID(cid);
        label.set("LZZUN", 0);
        LabelInsert(db, label);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBSysInfoLoad");
    }
}

}  // namespace

bool NewDBOpen(const QString& requestedPath)
{
    try {
        DatabaseChoice choice;
        choice.path = requestedPath;
        const ChoiceOutcome outcome = requestedPath.isEmpty() ? ChooseDatabase(choice) : CheckNamedDatabase(choice);
        if (outcome != ChoiceOutcome::Chosen)
            return outcome == ChoiceOutcome::NothingToDo;
        if (BroughtForwardWhenOpen(choice))
            return true;

        // The open is the command the status line tells of now, and no longer the one before it.
        const StepPrompt opening(false, "Opening Database");
        qint16 freeSlots = 0;
        const qint16 slot = LowestFreeUserSlot(freeSlots);
        if (freeSlots == 0) {
            MsgBox("There are already 4 Databases Open", vb::vbOKOnly);
            return false;
        }
        if (!DBSysInfoLoad(choice.path, choice.name, slot, choice.askUpgrade, true))
            return false;
        gLastDir = XPathParentDir(choice.path);
        MRUAdd(choice.path);
        TBarOpenButtonShow(freeSlots > 1);
        const qint16 firstKind = FirstWindowKind(gDBSlots[slot].DZZVW);
        if (firstKind >= 0)
            DBShowWIn(slot, firstKind);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NewDBOpen");
        return false;
    }
}

namespace {

// Whether a load tests the file before it opens it for writing.
enum class OpenTests { Run, PassedByMaking };

// With `held`, the load's connection is held for the program and left there for the caller.
bool LoadDatabase(const QString& path, const QString& name, qint16 slot, bool askUpgrade, bool addDefaultLabel,
                  OpenTests tests, dao::DatabasePtr* held)
{
    try {
        if (slot != kPrintQueueSlot && !SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        WaitPointer wait;
        DBHold hold = slot == kPrintQueueSlot ? nullptr : DBHoldTake(path);
        if (tests == OpenTests::Run) {
            // Read-only, so that a file that fails is left as it was.
            dao::DatabasePtr db = FileConnection(path, FileUse::Alone, true);
            const QString failure = DatabaseTestFailure(*db, path, slot);
            if (!failure.isEmpty()) {
                ShowRefusal(name, failure);
                return false;
            }
        }
        // One opening of the file for the backup, the upgrade's test, the stamp and the load: each
        // opening reads the whole schema again.
        const FileUse use = held ? FileUse::Held : FileUse::Alone;
        dao::DatabasePtr db = FileConnection(path, use);
        BackUpWhenAsked(*db, path, name);
        if (!UpgradeAgreed(*db, path, askUpgrade))
            return false;
        // A database just made was made at the present structure and stamped by its making.
        if (tests == OpenTests::Run && !UpgradeAndStamp(db, path, use)) {
            ShowRefusal(name, "it could not be upgraded.");
            return false;
        }
        dao::RecordsetPtr system = db->OpenRecordset("C", dao::dbOpenDynaset);
        if (!system) {
            ELogStatus(path + ": Failed to Locate Data  - DBSysInfoLoad");
            ShowRefusal(name, "its system data cannot be found.");
            return false;
        }
        if (system->BOF() || system->EOF_()) {
            ELogStatus(path + ": No Data found - DBSysInfoLoad");
            ShowRefusal(name, "it holds no system data.");
            return false;
        }
        LogExtraSystemRows(*db, path);
        if (held)
            *held = db;
        if (slot == kPrintQueueSlot) {
            gPrintQueuePath = path;
            TBarDBButtonSet(slot, name, true);
            return true;
        }
        if (!LoadSlot(*system, path, name, slot)) {
            ShowRefusal(name, "its settings cannot be read.");
            return false;
        }
        gSlots[slot].Hold = std::move(hold);
        system->Close();
        if (addDefaultLabel)
            AddDefaultLabel(*db);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBSysInfoLoad");
        ShowRefusal(name, RefusalReason(error));
        return false;
    }
}

}  // namespace

bool DBSysInfoLoad(const QString& path, const QString& name, qint16 slot, bool askUpgrade, bool addDefaultLabel,
                   dao::DatabasePtr* held)
{
    return LoadDatabase(path, name, slot, askUpgrade, addDefaultLabel, OpenTests::Run, held);
}

bool DBSysInfoLoadMade(const QString& path, const QString& name, qint16 slot, dao::DatabasePtr* held)
{
    return LoadDatabase(path, name, slot, false, false, OpenTests::PassedByMaking, held);
}

bool DBCheckStruct(dao::Database& db)
{
    try {
        int sum = 0;
        dao::TableDefCollection& tables = db.TableDefs();
        for (int i = 0; i < tables.Count(); ++i) {
            const QString table = tables(i)->Name;
            sum += table == "C" ? 1 : table == "A" ? 100 : table == "B" ? 10000 : 0;
        }
        return sum == 10101;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBCheckStruct");
        return false;
    }
}

QString DBBackupName(const QString& path) { return XPathParentDir(path) + "/BAK_" + QFileInfo(path).fileName(); }

bool DBLock(const QString& path, bool& lockPresent, bool clear)
{
    try {
        dao::DatabasePtr db = FileConnection(path, FileUse::Alone);
        dao::RecordsetPtr system = db->OpenRecordset("C", dao::dbOpenDynaset);
        system->MoveFirst();
        lockPresent = !system->Fields("PUZZSP").Value().toString().isEmpty();
        if (clear) {
            system->Edit();
            system->Fields("PUZZSP").setValue(QString());
            system->Update();
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_System - DBLock");
        return false;
    }
}
