#include "session/M_DBCreate.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_DBKit.h"
#include "core/M_DBPrepared.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_Misc.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CID.h"
#include "labels/cid/M_SortFindDB.h"
#include "labels/grid/M_CLabelRecord.h"
#include "layouts/LayoutUpgrade.h"
#include "layouts/M_Layout.h"
#include "notes/m_noteit.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/OnlineBackup.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/Registry.h"
#include "platform/vb/VbFormat.h"
#include "session/M_DBUpgrade.h"
#include "signals/M_Signal.h"

namespace {

// The columns of table C as a new database has them, in table order.
constexpr DBColumnSpec kSystemColumns[] = {
    {"SZZGN", dao::dbMemo, 0},     {"PUZZAA", dao::dbBoolean, 0}, {"PUZZAE", dao::dbBoolean, 0},
    {"PUZZAD", dao::dbBoolean, 0}, {"PUZZAN", dao::dbText, 255},  {"PUZZAP", dao::dbText, 30},
    {"PUZZBA", dao::dbBoolean, 0}, {"PUZZBE", dao::dbBoolean, 0}, {"PUZZBD", dao::dbBoolean, 0},
    {"PUZZBN", dao::dbText, 255},  {"PUZZBP", dao::dbText, 30},   {"LZZIC", dao::dbText, 30},
    {"LZZIM", dao::dbInteger, 0},  {"LZZINZ", dao::dbInteger, 0}, {"LZZIT1", dao::dbText, 30},
    {"LZZIN", dao::dbLong, 0},     {"LZZIT2", dao::dbText, 30},   {"SZZDLA", dao::dbText, 30},
    {"SZZDCL", dao::dbText, 30},   {"SZZUA", dao::dbBoolean, 0},  {"SZZUB", dao::dbBoolean, 0},
    {"SZZUI", dao::dbBoolean, 0},  {"SZZU1", dao::dbBoolean, 0},  {"SZZU2", dao::dbBoolean, 0},
    {"SZZU3", dao::dbBoolean, 0},  {"SZZU4", dao::dbBoolean, 0},  {"SZZU5", dao::dbBoolean, 0},
    {"SZZUL", dao::dbBoolean, 0},  {"SZZUT", dao::dbBoolean, 0},
};

// A new database's system record holds the default cable ID as text 1, these zeros and the number.
const QString kSystemCableIdZeros = QStringLiteral("00000");
// The setting that notes the database being filled under its temporary name.
const QString kBuildingSetting = QStringLiteral("dbb");

// The values of table C's one row, in the order of its columns.
QVariantList SystemRecordValues()
{
    const QString permissions = QStringLiteral("Permissions enabled when Database Created\r\n");
    const CIDDefaults& cid = gCIDDefault;
    return {
        "Database Created: " + VbGeneralDate(QDateTime::currentDateTime()) + "\r\n",
        true,
        true,
        true,
        permissions,
        QStringLiteral(""),
        true,
        true,
        true,
        permissions,
        QStringLiteral(""),
        cid.Text1 + kSystemCableIdZeros + QString::number(cid.Number),
        cid.Mode,
        cid.LeadZeros,
        cid.Text1,
        cid.Number,
        cid.Text2,
        QStringLiteral("CLASSIC"),
        QStringLiteral("KT7-W"),
        false,
        false,
        true,
        false,
        false,
        false,
        false,
        false,
        false,
        false,
    };
}

// Writes the values of now into the one row of table C, which `add` adds first.
void WriteSystemRecord(dao::Database& db, bool add)
{
    const dao::RecordsetPtr system =
        db.OpenRecordset(QStringLiteral("C"), dao::dbOpenDynaset, dao::dbDenyWrite | dao::dbDenyRead);
    if (add)
        system->AddNew();
    else
        system->Edit();
    const QVariantList values = SystemRecordValues();
    for (int column = 0; column < values.size(); ++column)
        system->Fields(QString::fromLatin1(kSystemColumns[column].name)).setValue(values[column]);
    system->Update();
    system->Close();
}

// The columns the upgrade adds to tables A, B and C, which a database made at the current schema
// has from the start; none for a database made as the first version made it.
struct AddedColumns {
    DBUpgradeColumns label;
    DBUpgradeColumns layout;
    DBUpgradeColumns system;
};

AddedColumns CurrentColumns()
{
    AddedColumns added{DBUpgradeLabelColumns(), LayoutUpgradeColumns(), DBUpgradeSystemColumns()};
    const DBUpgradeColumns settings = GetSortDB_Columns();
    added.system.insert(added.system.end(), settings.begin(), settings.end());
    return added;
}

// Each step of the structure that reports its own failure.  The label columns are added while
// the schema is small, each change of it being read whole again.
bool BuildTables(dao::Database& db, const AddedColumns& added)
{
    XPrompt(false, QStringLiteral("Creating Basic Data"));
    if (!DBPropertyCreateSys(db, 2, 0))
        return false;
    XPrompt(false, QStringLiteral("Creating Label Data"));
    if (!CreateNewATable(db) || !DBFieldsCreate(db, QStringLiteral("A"), added.label))
        return false;
    XPrompt(false, QStringLiteral("Creating Layout Data"));
    if (!CreateNewBTable(db, added.layout))
        return false;
    XPrompt(false, QStringLiteral("Creating System Data"));
    return CLabelInit(db, added.system);
}

// The system record of a new database as of now: its own values and the upgrade's columns.
void FillSystemRecord(dao::Database& db, const AddedColumns& added, bool add)
{
    XPrompt(false, QStringLiteral("Initialising System Data"));
    WriteSystemRecord(db, add);
    DBFieldsFill(db, QStringLiteral("C"), added.system);
}

// Stamps the database with the moment of its upgrade, as its first load would.
bool StampUpgraded(dao::Database& db)
{
    return DBPropertyCreate(db, kUpgradeStampProperty, VbGeneralDate(QDateTime::currentDateTime()));
}

// A file built under its temporary name is nobody's database until it takes its name: a stop
// leaves only the temporary, which the next start removes.  Its writes therefore go to the disk
// unsynced, and the last one syncs the file whole; a sync that fails fails that write, and the
// file never takes its name.
//
// Fills the new tables of the file `path`, which the workspace opens exclusively; when it is made
// at the current structure, upgrades it and stamps it with the moment of its upgrade, as its
// first load would.
bool FillTables(const QString& path, const AddedColumns& added, bool stamped)
{
    dao::DatabasePtr db = FileConnection(path, FileUse::Alone);
    const qint64 synced = DBWriteUnsynced(*db);
    FillSystemRecord(*db, added, true);
    XPrompt(false, QStringLiteral("Initialising Layouts"));
    if (!stamped)
        DBSyncFromNow(*db, synced);
    if (!LayAddClassic(*db))
        return false;
    DBFieldsFill(*db, QStringLiteral("B"), added.layout);
    if (stamped) {
        if (!DBUpgradeNew(*db))
            return false;
        DBSyncFromNow(*db, synced);
        if (!StampUpgraded(*db))
            return false;
    }
    db->Close();
    return true;
}

// Builds the file `building` step by step; false after a logged failure.
bool BuildFile(const QString& building, bool stamped)
{
    dao::DatabasePtr db = DBWorkspace().CreateDatabase(building, dao::dbLangGeneral, dao::dbVersion20);
    const AddedColumns added = stamped ? CurrentColumns() : AddedColumns{};
    DBWriteUnsynced(*db);
    const bool built = BuildTables(*db, added);
    db->Close();
    return built && FillTables(building, added, stamped);
}

// The property of the prepared file that names the preset files it was given.
const QString kPreparedPresetsProperty = QStringLiteral("PreparedPresets");

// What the preset files a new database is given hold now: a digest of each, "-" for a missing one.
QString PresetFilesDigest()
{
    QStringList digests;
    for (const QString& file : {SD_PresetFile(), NI_PresetFile()}) {
        QFile preset(file);
        digests << (preset.open(QIODevice::ReadOnly) ? QString::fromLatin1(
                        QCryptographicHash::hash(preset.readAll(), QCryptographicHash::Sha256).toHex())
                                                     : QStringLiteral("-"));
    }
    return digests.join(u',');
}

// Makes a copy of the prepared database the database that building it now makes: the moments of
// its making, the system record of now and the stamp, in one commit that syncs the file whole.
bool FinishPrepared(dao::Database& db)
{
    DBJournalInMemory(db);
    bool finished = false;
    db.atomically([&](dao::Connection&) {
        db.Properties().Delete(kPreparedPresetsProperty);
        if (!DBPropertyStampCreated(db))
            return;
        FillSystemRecord(db, CurrentColumns(), false);
        // The built-in layout is dated with the database's making.
        db.Execute(QStringLiteral("UPDATE B SET G_TZZSD = Now()"), dao::dbFailOnError);
        finished = StampUpgraded(db);
    });
    return finished;
}

// Makes the file `building` from the prepared database of the program folder.  Nothing when the
// folder has none made from its present preset files, or one that cannot be read (logged),
// leaving no file; otherwise whether the copy was finished, false after a logged failure.
std::optional<bool> CopyPrepared(const QString& building)
{
    const QString prepared = SysAppFile(QString::fromLatin1(kPreparedDatabaseFile));
    if (!QFileInfo::exists(prepared))
        return std::nullopt;
    const auto removeCopy = [&building] {
        dao::DBEngine().Idle();
        dao::RemoveUnheldDatabase(building);
    };
    return DBFromPreparedUnlessDamaged(prepared, QStringLiteral("DBMakeStruct"), [&]() -> std::optional<bool> {
        try {
            // Its finish syncs the file whole.
            DBCopyNewFile(prepared, building, false);
            dao::DatabasePtr db = FileConnection(building, FileUse::Alone);
            const dao::PropertyPtr presets = db->Properties().find(kPreparedPresetsProperty);
            if (!presets || presets->Value().toString() != PresetFilesDigest()) {
                db->Close();
                db.reset();
                removeCopy();
                return std::nullopt;
            }
            const bool finished = FinishPrepared(*db);
            db->Close();
            return finished;
        } catch (...) {
            removeCopy();
            throw;
        }
    });
}

// Makes the label databases `paths` as DBMakeStruct makes one: the first from the prepared
// database when `fromPrepared` and it serves, the others as copies of the first.
bool MakeStruct(const QStringList& paths, bool stamped, bool fromPrepared)
{
    // Each database is built under a temporary name beside its own and takes that name only
    // complete, so that no half-made file ever stands under it, whenever the program stops.
    QStringList building;
    for (const QString& path : paths)
        building << dao::TemporaryBeside(path);
    try {
        XPrompt(false, QStringLiteral("Creating File"));
        for (const QString& path : paths) {
            dao::CheckNewDatabasePath(path);
            if (!dao::RemoveTemporaryBeside(path))
                throw dao::DaoError(dao::err::FileInUse, dao::TemporaryBeside(path));
        }
        std::optional<bool> made = fromPrepared ? CopyPrepared(building[0]) : std::nullopt;
        if (!made)
            made = BuildFile(building[0], stamped);
        // Stamped before it takes its name, so that a stop after the rename never asks for its first upgrade.
        if (*made) {
            dao::DBEngine().Idle();
            for (qsizetype i = 1; i < paths.size(); ++i)
                DBCopyNewFile(building[0], building[i], true);
            for (qsizetype i = 0; i < paths.size(); ++i)
                dao::RenameDatabaseFile(building[i], paths[i]);
            return true;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBMakeStruct"));
    }
    for (const QString& path : paths)
        dao::RemoveTemporaryBeside(path);
    return false;
}

}  // namespace

int CIDDefaultText1Longest(qint32 number)
{
    return CIDMaxLength - int(kSystemCableIdZeros.size()) - int(QString::number(number).size());
}

bool DBCreateNew(const QString& path) { return DBCreateNew(QStringList{path}); }

bool DBCreateNew(const QStringList& paths)
{
    qint16 savedPointer = 0;
    bool made = false;
    try {
        XPrompt(false, QStringLiteral("Creating Databases"));
        XHourglass(true, savedPointer);
        made = MakeStruct(paths, true, true);
        if (!made)
            MsgBox(gErrRec.Description, vb::vbOKOnly, gErrRec.Source);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBCreateNew"));
    }
    XPromptTimeout(10);
    XHourglass(false, savedPointer);
    return made;
}

bool DBMakeStruct(const QString& path, bool stamped) { return MakeStruct({path}, stamped, stamped); }

bool DBMakePrepared(const QString& path)
{
    return MakeStruct({path}, true, false) && DBPropertyCreate(path, kPreparedPresetsProperty, PresetFilesDigest());
}

void DBBuildingNote(const QString& path)
{
    XSettingSave(kBuildingSetting, path);
    SettingsStoreSync();
}

void DBBuildingNoteClear() { DBBuildingNote(QString()); }

void DBBuildingRemoveAbandoned()
{
    const QString path = XSettingGet(kBuildingSetting, QString());
    if (path.isEmpty())
        return;
    const QString temporary = dao::TemporaryBeside(path);
    if (dao::RemoveTemporaryBeside(temporary) && dao::RemoveTemporaryBeside(path))
        DBBuildingNoteClear();
}

bool CLabelInit(dao::Database& db, std::span<const DBFieldSpec> addedColumns)
{
    try {
        auto table = db.CreateTableDef(QStringLiteral("C"));
        DBAppendColumns(*table, kSystemColumns);
        if (!DBAppendAddedColumns(*table, addedColumns))
            return false;
        db.TableDefs().Append(table);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CLabelInit"));
        return false;
    }
}

QStringList CLabelInitColumnNames()
{
    QStringList names;
    for (const DBColumnSpec& column : kSystemColumns)
        names << QString::fromLatin1(column.name);
    return names;
}
