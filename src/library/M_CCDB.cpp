#include "library/M_CCDB.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "core/data/M_DBFileCopy.h"
#include "core/data/M_DBKit.h"
#include "core/M_DBPrepared.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "core/M_XRecSet.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/OnlineBackup.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "core/M_MainMenu.h"

dao::DatabasePtr gLibDB;
QString gLibPath;
bool gLibReady = false;
QPointer<QWidget> gCableLibForm;
QPointer<QWidget> gConnLibForm;
QPointer<QWidget> gPresetForm;

namespace {

const QString kCables = QStringLiteral("TCCDAB");
const QString kConnectors = QStringLiteral("TCCDON");
const QString kPresets = QStringLiteral("TCCDPST");
const QString kPrintTable = QStringLiteral("TCCDPRTCC");
const QString kUpgradeProperty = QStringLiteral("upg4_0");
const QString kUpgradeMarker = QStringLiteral("CCDB007");
const QString kCrLf = QStringLiteral("\r\n");
// The property of the prepared library that names what it was given.
const QString kPreparedContentProperty = QStringLiteral("PreparedContent");

struct PresetList {
    qint16 kind;
    QStringList items;
};

// The preset lists a new library starts with, in the order they are written.
const PresetList kDefaultPresets[] = {
    {0,
     {"Impedance: ",
      "Loss: ",
      "Capacitance: ",
      "Inductance: ",
      "Resistance: ",
      "Conductance: ",
      "Prop Velocity: ",
      "Outer Casing: ",
      "Outer Casing: PVC",
      "Outer Casing: Rubber",
      "Min Radius Bend: ",
      "Max Radius Bend: ",
      "Crush Resistance: ",
      "Crush Resistance: Good",
      "Crush Resistance: Poor",
      "Strain Relief: ",
      "Strain Relief: Internal",
      "Strain Relief: External",
      "Moisture Proof: ",
      "Moisture Proof: Flooded",
      "Moisture Proof: Sealed",
      "Temperature: "}},
    {1,
     {"Foil: ", "Shield: ", "Double Shield: ", "Drain: ", "Single Conductor: ", "Pair: ", "Twisted Pair: ", "Quad: ",
      "Coax: ", "Triax: "}},
    {10,
     {"Sex: ",
      "Sex: Male",
      "Sex: Female",
      "Impedance:",
      "Connections: ",
      "Connections: Solder",
      "Connections: Crimp",
      "Connections: Screw",
      "Connections: IDC",
      "Cable Access: ",
      "Cable Access: Rear",
      "Cable Access: Side",
      "Strain Relief: ",
      "Strain Relief: Gromet",
      "Strain Relief: Clip",
      "Mounting: ",
      "Mounting: Cable",
      "Mounting: Chasis",
      "Mounting: PCB",
      "Mounting: Frame",
      "Fastening: ",
      "Fastening: Clip",
      "Fastening: Srews",
      "Fastening: Clamp",
      "Temperature: "}},
    {11, {"Pin: ", "Connector: "}},
    {30,
     {"Input", "Input: Terminated", "Input: Bridge", "Input: Looping", "Output", "Output: Parallel", "Output: Isolated",
      "Bi Directional", "Input & Output", "UnCommitted"}},
    {40, {"Ground", "Earth", "Signal", "Signal + ", "Signal - ", "Data"}},
};

// A preset text: a line break, then every item followed by a line break.
QString PresetText(const QStringList& items) { return kCrLf + items.join(kCrLf) + kCrLf; }

// The library file alone, for making, checking or upgrading it.
dao::DatabasePtr OpenLibrary(const QString& path) { return FileConnection(path, FileUse::Alone); }

void RemoveFile(const QString& path)
{
    if (!QFile::remove(path))
        throw VbError(vbErr::PathFileAccessError);
}

// A name beside `path` that no file has yet, for keeping an unusable library.
QString UnusedAsideName(const QString& path)
{
    const QString base = path + ".unusable-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + "-" + QString::number(n);
    return aside;
}

// Moves a library file that cannot be used out of the way, so that a new one can take its
// place without the old one being lost, and tells the user where it went.
void KeepUnusableLibrary(const QString& path)
{
    const QString aside = UnusedAsideName(path);
    if (!QFile::rename(path, aside))
        throw VbError(vbErr::PathFileAccessError);
    ELogStatusOnly("Cable/connector library " + path + " could not be used and was kept as " + aside);
    MsgBox("The cable/connector library\r\n" + path + "\r\ncould not be used. It has been kept as\r\n" + aside
               + "\r\nand a new, empty library takes its place.",
           vb::vbOKOnly | vb::vbExclamation, "Cable/Connector Library");
}

bool AppendCabConTable(dao::Database& db, const QString& name)
{
    auto table = db.CreateTableDef(name);
    if (!CabConMakeTab_(*table))
        return false;
    db.TableDefs().Append(table);
    return true;
}

bool AppendPresetTable(dao::Database& db)
{
    auto table = db.CreateTableDef(kPresets);
    if (!PresetMakeTab_(*table))
        return false;
    db.TableDefs().Append(table);
    return true;
}

// The upgrade's steps on the open library, ending with its marker.
bool UpgradeLibrary(dao::Database& db)
{
    return DBTableCreate(db, kPrintTable) && DBFieldCreate(db, kPrintTable, "CCDPRTCAT", dao::dbInteger, 0, 0)
           && DBFieldCreate(db, kPrintTable, "CCDPRTSEQ", dao::dbInteger, 0, 0)
           && DBFieldCreate(db, kPrintTable, "CCDPRTPRO", dao::dbText, 30, QString())
           && DBFieldCreate(db, kPrintTable, "CCDPRTDAT", dao::dbText, 255, QString())
           && DBPropertyCreate(db, kUpgradeProperty, kUpgradeMarker);
}

// Makes a new library at `path` with its system properties, its three tables and the default
// presets, upgraded.  False after a step has logged its failure; a library not made to the end is removed.
bool CreateLibrary(const QString& path)
{
    bool made = false;
    try {
        // Each part in one transaction: a library not made to the end is removed anyway, or kept
        // aside and made again by the next start when the program stopped.  The tables go to the
        // disk unsynced; the presets and the upgrade, which leave it as an upgraded library is,
        // sync it whole.
        gLibDB = DBWorkspace().CreateDatabase(path, dao::dbLangGeneral, dao::dbVersion20);
        DBWriteUnsynced(*gLibDB);
        gLibDB->atomically([&](dao::Connection&) {
            made = DBPropertyCreateSys(*gLibDB, 1, 0) && AppendCabConTable(*gLibDB, kCables)
                   && AppendCabConTable(*gLibDB, kConnectors) && AppendPresetTable(*gLibDB);
        });
        gLibDB->Close();
        if (made) {
            gLibDB = OpenLibrary(path);
            gLibDB->atomically([&](dao::Connection&) { made = InitNewDb_(*gLibDB) && UpgradeLibrary(*gLibDB); });
            gLibDB->Close();
        }
        gLibDB.reset();
    } catch (...) {
        gLibDB.reset();
        QFile::remove(path);
        throw;
    }
    if (!made)
        QFile::remove(path);
    return made;
}

// What this program gives a new library: a digest of its upgrade mark and its default preset
// lists.  A prepared library made by a program that gives another is not copied.
QString NewLibraryDigest()
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(kUpgradeMarker.toUtf8());
    for (const PresetList& preset : kDefaultPresets)
        digest.addData(QByteArray::number(preset.kind) + PresetText(preset.items).toUtf8());
    return QString::fromLatin1(digest.result().toHex());
}

// Makes the library `path` a copy of the prepared library of the program folder with the moments
// of now, finished under a temporary name beside it in one commit that syncs the file whole, so
// that the library takes its name only whole.  Nothing when the folder has none made with what
// this program gives a new library, leaving no file; otherwise whether the copy was finished,
// false after a logged failure.
std::optional<bool> CopyPreparedLibrary(const QString& path)
{
    const QString prepared = SysAppFile(QString::fromLatin1(kPreparedLibraryFile));
    if (!QFileInfo::exists(prepared))
        return std::nullopt;
    // A path that no new library can take is refused as building one refuses it.
    dao::CheckNewDatabasePath(path);
    const QString building = dao::TemporaryBeside(path);
    if (!dao::RemoveTemporaryBeside(path))
        throw dao::DaoError(dao::err::FileInUse, building);
    std::optional<bool> finished;
    try {
        DBCopyNewFile(prepared, building, false);
        {
            dao::DatabasePtr db = OpenLibrary(building);
            const dao::PropertyPtr content = db->Properties().find(kPreparedContentProperty);
            if (content && content->Value().toString() == NewLibraryDigest()) {
                DBJournalInMemory(*db);
                db->atomically([&](dao::Connection&) {
                    db->Properties().Delete(kPreparedContentProperty);
                    finished = DBPropertyStampCreated(*db);
                });
            }
            db->Close();
        }
        dao::DBEngine().Idle();
        if (finished.value_or(false))
            dao::RenameDatabaseFile(building, path);
    } catch (...) {
        dao::RemoveTemporaryBeside(path);
        throw;
    }
    dao::RemoveTemporaryBeside(path);
    return finished;
}

// Makes a new library at `path`: a copy of the prepared library when there is one made with what
// this program gives a new library and it can be read, otherwise built step by step.  False after
// a step has logged its failure; a library not made to the end is removed (a copy takes its name
// only whole).
bool MakeLibrary(const QString& path)
{
    const std::optional<bool> copied =
        DBFromPreparedUnlessDamaged(SysAppFile(QString::fromLatin1(kPreparedLibraryFile)), QStringLiteral("CCDB_Init"),
                                    [&path] { return CopyPreparedLibrary(path); });
    return copied ? *copied : CreateLibrary(path);
}

// Attaches the update file's tables and merges connectors, then cables, all or nothing.
bool MergeUpdate(const QString& update)
{
    if (!DBAttachJet(*gLibDB, update, "TCCDABA", kCables) || !DBAttachJet(*gLibDB, update, "TCCDONA", kConnectors))
        return false;
    DBTransaction transaction(*gLibDB);
    const bool merged = UpdateMergeTable("TCCDONA", kConnectors) && UpdateMergeTable("TCCDABA", kCables);
    if (merged)
        transaction.commit();
    return merged;
}

// The file is held open elsewhere: an error that says nothing of what the file holds.
bool IsFileInUse(const VbError& error)
{
    return error.Number == dao::err::FileInUse || error.Number == dao::err::OpenedExclusively;
}

void TellLibraryInUse(const QString& library)
{
    MsgBox("The cable/connector library\r\n" + library
               + "\r\nis in use by another program. Close that program and start again.",
           vb::vbOKOnly | vb::vbExclamation, "Cable/Connector Library");
}

void Unload(QPointer<QWidget>& form)
{
    if (!form)
        return;
    form->close();
    delete form.data();
    form = nullptr;
}

}  // namespace

bool CCDB_Init(const QString& library, const QString& update, const QString& backup)
{
    gLibReady = false;
    try {
        const bool created = !VersionOk(library);
        if (created) {
            if (XFileExists(library))
                KeepUnusableLibrary(library);
            if (!MakeLibrary(library))
                return true;
        }
        if (!CCDBUpgrade(library))
            return true;
        // The backup holds the user's library; a library made new replaces only a missing one.
        if (!created || !XFileExists(backup))
            DBFileCopy(library, backup);
        // Held for the program: its editors and the reports over it are handed this connection.
        gLibDB = FileConnection(library, FileUse::Held);
        gLibPath = library;
        PerformUpdate(update);
        TBarLibButtonSet(true);
        gLibReady = true;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, library + ": CCDB_Init");
        if (const auto* failure = dynamic_cast<const VbError*>(&error); failure && IsFileInUse(*failure))
            TellLibraryInUse(library);
        return false;
    }
}

bool CCDBMakePrepared(const QString& path)
{
    try {
        return CreateLibrary(path) && DBPropertyCreate(path, kPreparedContentProperty, NewLibraryDigest());
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CCDBMakePrepared"));
        return false;
    }
}

bool CCDB_InitDe()
{
    try {
        TBarLibButtonSet(false);
        Unload(gCableLibForm);
        Unload(gConnLibForm);
        Unload(gPresetForm);
        if (gLibDB) {
            gLibDB->Close();
            gLibDB.reset();
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CCDB_InitDe"));
        return false;
    }
}

bool VersionOk(const QString& path)
{
    if (!XFileExists(path))
        return false;
    try {
        dao::DatabasePtr db = OpenLibrary(path);
        // A database without these tables is not a library (3265 names the first one missing).
        for (const QString& table : {kCables, kConnectors, kPresets})
            db->TableDefs(table);
        db->Close();
        return true;
    } catch (const VbError& error) {
        if (IsFileInUse(error))
            throw;
        ELogTrapped(error, QStringLiteral("VersionOk"));
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("VersionOk"));
        return false;
    }
}

bool CabConMakeTab_(dao::TableDef& table)
{
    try {
        auto key = table.CreateField("CCDPC", dao::dbLong);
        key->Attributes = dao::dbFixedField | dao::dbUpdatableField | dao::dbAutoIncrField;
        key->Required = true;
        table.Fields().Append(key);
        auto primary = table.CreateIndex("CCDPI");
        primary->Primary = true;
        primary->Required = true;
        primary->Unique = true;
        primary->Fields().Append(primary->CreateField("CCDPC"));
        table.Indexes().Append(primary);

        const struct {
            const char* name;
            int type;
            qint32 size;
        } fields[] = {
            {"CCDDT", dao::dbDate, 0},  {"CCDUD", dao::dbInteger, 0}, {"CCDD", dao::dbText, 30},
            {"CCDA", dao::dbText, 255}, {"CCDM", dao::dbText, 30},    {"CCDP", dao::dbText, 30},
            {"CCDS", dao::dbText, 30},  {"CCDN", dao::dbText, 255},   {"CCDT", dao::dbMemo, 0},
            {"CCDCU", dao::dbMemo, 0},
        };
        for (const auto& field : fields)
            table.Fields().Append(DBTableField(table, field.name, field.type, field.size));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CabConMakeTab_"));
        return false;
    }
}

bool PresetMakeTab_(dao::TableDef& table)
{
    try {
        table.Fields().Append(DBTableField(table, "CCDPSTM", dao::dbInteger));
        table.Fields().Append(DBTableField(table, "CCDCU", dao::dbMemo));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("PresetMakeTab_"));
        return false;
    }
}

bool InitNewDb_(dao::Database& db)
{
    try {
        dao::RecordsetPtr presets = db.OpenRecordset(kPresets, dao::dbOpenDynaset);
        for (const PresetList& preset : kDefaultPresets) {
            presets->AddNew();
            presets->Fields("CCDPSTM").setValue(preset.kind);
            presets->Fields("CCDCU").setValue(PresetText(preset.items));
            presets->Update();
        }
        presets->Close();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("InitNewDb_"));
        return false;
    }
}

bool CCDBUpgrade(const QString& path)
{
    try {
        QString marker;
        if (DBPropertyGet(path, kUpgradeProperty, marker) && marker == kUpgradeMarker)
            return true;
        // Every step on one opening of the file and in one transaction: a step that fails leaves
        // the file as it was.
        dao::DatabasePtr db = OpenLibrary(path);
        {
            DBTransaction transaction(*db);
            if (!UpgradeLibrary(*db))
                return false;
            transaction.commit();
        }
        db->Close();
        dao::DBEngine().Idle();
        DoEvents();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CCDBUpgrade"));
        return false;
    }
}

bool PerformUpdate(const QString& update)
{
    try {
        if (!XFileExists(update))
            return true;
        // A failed merge keeps the file, so that the next start tries it again.
        if (VersionOk(update) && !MergeUpdate(update))
            return false;
        RemoveFile(update);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("PerformUpdate"));
        return false;
    }
}

bool UpdateMergeTable(const QString& source, const QString& target)
{
    dao::RecordsetPtr targetRows = gLibDB->OpenRecordset(target, dao::dbOpenDynaset);
    dao::RecordsetPtr sourceRows =
        gLibDB->OpenRecordset(source, dao::dbOpenDynaset, dao::dbForwardOnly | dao::dbReadOnly);
    const int nameLength = int(targetRows->Fields("CCDD").Size());
    for (; !sourceRows->EOF_(); sourceRows->MoveNext()) {
        // The name as the library's name box takes it: the entry is found, or added, by that name.
        const QString name = XStrNameAsTyped(sourceRows->Fields("CCDD").Value().toString(), nameLength);
        if (name.isEmpty())
            continue;
        targetRows->FindFirst("CCDD = '" + XStrSQLQuote(name) + "'");
        if (!targetRows->NoMatch())
            continue;
        targetRows->AddNew();
        if (!XRecSetCopy(*sourceRows, *targetRows)) {
            targetRows->CancelUpdate();
            return false;
        }
        targetRows->Fields("CCDD").setValue(name);
        targetRows->Update();
    }
    return true;
}
