#include "session/M_DBCreate.h"

#include <QDateTime>
#include <QFile>

#include "core/M_CIDRecord.h"
#include "core/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/M_ErrorLog.h"
#include "core/M_SlotDatabase.h"
#include "core/M_XScreen.h"
#include "labels/cid/M_CID.h"
#include "labels/cid/M_SortFindDB.h"
#include "labels/grid/M_CLabelRecord.h"
#include "layouts/LayoutUpgrade.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/OnlineBackup.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/vb/VbFormat.h"
#include "session/M_DBUpgrade.h"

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

// The values of table C's one row, in the order of its columns.
QVariantList SystemRecordValues()
{
    const QString permissions = QStringLiteral("Permissions enabled when Database Created\r\n");
    const CIDDefaults& cid = gCIDDefault;
    return {
        "Database Created: " + VbGeneralDate(QDateTime::currentDateTime()) + "\r\n",
        true, true, true, permissions, QStringLiteral(""),
        true, true, true, permissions, QStringLiteral(""),
        cid.Text1 + kSystemCableIdZeros + QString::number(cid.Number), cid.Mode, cid.LeadZeros, cid.Text1, cid.Number, cid.Text2,
        QStringLiteral("CLASSIC"), QStringLiteral("KT7-W"),
        false, false, true, false, false, false, false, false, false, false,
    };
}

void AddSystemRecord(dao::Database& db)
{
    const dao::RecordsetPtr system = db.OpenRecordset(QStringLiteral("C"), dao::dbOpenDynaset,
                                                      dao::dbDenyWrite | dao::dbDenyRead);
    system->AddNew();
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

// A file built under its temporary name is nobody's database until it takes its name: a stop
// leaves only the temporary, which the next start removes.  Its writes therefore go to the disk
// unsynced, and the last one syncs the file whole; a sync that fails fails that write, and the
// file never takes its name.  Gives the connection's sync level to restore.
qint64 WriteUnsynced(dao::Database& db)
{
    dao::Statement level = db.connection().prepare(QStringLiteral("PRAGMA synchronous"));
    const qint64 synced = level.step() ? level.int64(0) : 2;
    db.connection().exec(QStringLiteral("PRAGMA synchronous = OFF"));
    return synced;
}

// The next write syncs the file with every write before it.
void SyncFromNow(dao::Database& db, qint64 level)
{
    db.connection().exec(QStringLiteral("PRAGMA synchronous = %1").arg(level));
}

// Fills the new tables of the file `path`, which the workspace opens exclusively; when it is made
// at the current structure, upgrades it and stamps it with the moment of its upgrade, as its
// first load would.
bool FillTables(const QString& path, const AddedColumns& added, bool stamped)
{
    dao::DatabasePtr db = LabelDatabaseOpen(path, true);
    const qint64 synced = WriteUnsynced(*db);
    XPrompt(false, QStringLiteral("Initialising System Data"));
    AddSystemRecord(*db);
    DBFieldsFill(*db, QStringLiteral("C"), added.system);
    XPrompt(false, QStringLiteral("Initialising Layouts"));
    if (!stamped)
        SyncFromNow(*db, synced);
    if (!LayAddClassic(*db))
        return false;
    DBFieldsFill(*db, QStringLiteral("B"), added.layout);
    if (stamped) {
        if (!DBUpgradeNew(*db))
            return false;
        SyncFromNow(*db, synced);
        if (!DBPropertyCreate(*db, kUpgradeStampProperty, VbGeneralDate(QDateTime::currentDateTime())))
            return false;
    }
    db->Close();
    return true;
}

}  // namespace

int CIDDefaultText1Longest(qint32 number)
{
    return CIDMaxLength - int(kSystemCableIdZeros.size()) - int(QString::number(number).size());
}

bool DBCreateNew(const QString& path)
{
    qint16 savedPointer = 0;
    bool made = false;
    try {
        XPrompt(false, QStringLiteral("Creating Databases"));
        XHourglass(true, savedPointer);
        made = DBMakeStruct(path, true);
        if (!made)
            MsgBox(gErrRec.Source, vb::vbOKOnly, gErrRec.Description);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBCreateNew"));
    }
    XPromptTimeout(10);
    XHourglass(false, savedPointer);
    return made;
}

bool DBMakeStruct(const QString& path, bool stamped)
{
    // The database is built under a temporary name beside its own and takes that name only
    // complete, so that no half-made file ever stands under it, whenever the program stops.
    const QString building = dao::TemporaryBeside(path);
    try {
        XPrompt(false, QStringLiteral("Creating File"));
        dao::CheckNewDatabasePath(path);
        if (!dao::RemoveTemporaryBeside(path))
            throw dao::DaoError(dao::err::FileInUse, building);
        dao::DatabasePtr db = DBWorkspace().CreateDatabase(building, dao::dbLangGeneral, dao::dbVersion20);
        const AddedColumns added = stamped ? CurrentColumns() : AddedColumns{};
        WriteUnsynced(*db);
        const bool built = BuildTables(*db, added);
        db->Close();
        // Stamped before it takes its name, so that a stop after the rename never asks for its first upgrade.
        if (built && FillTables(building, added, stamped)) {
            dao::DBEngine().Idle();
            if (!QFile::rename(building, path))
                throw dao::DaoError(dao::err::DatabaseExists, path);
            return true;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBMakeStruct"));
    }
    dao::RemoveTemporaryBeside(path);
    return false;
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
