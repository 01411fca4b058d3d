// Writes that fail part way (a disk that fills up, a failing device) during the operations that
// write a label database: each leaves a file that opens with its old content, and says why.
#include <QDir>
#include <QFile>
#include <cerrno>
#include <map>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "session/DatabaseOpenTest.h"
#include "session/M_DBCreate.h"
#include "support/FailingRenames.h"
#include "support/FailingWrites.h"
#include "support/ScriptedResponder.h"

namespace {

struct Operation {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> work;
};

// Makes the Nth sync of SQLite's files fail (as a device that cannot flush does), counting from
// when it is armed: a file layer of its own over the default one, made the default while it lives.
class FailingSyncs {
public:
    FailingSyncs()
    {
        base_ = sqlite3_vfs_find(nullptr);
        shim_ = *base_;
        shim_.zName = "failing-syncs";
        shim_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        shim_.xOpen = &Open;
        sqlite3_vfs_register(&shim_, 1);
    }
    ~FailingSyncs()
    {
        sqlite3_vfs_unregister(&shim_);
        sqlite3_vfs_register(base_, 1);
    }
    void arm(qint64 failAt)
    {
        count_ = 0;
        failAt_ = failAt;
    }
    static qint64 count() { return count_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* shimmed = reinterpret_cast<File*>(file);
        shimmed->real = reinterpret_cast<sqlite3_file*>(shimmed + 1);
        const int rc = base_->xOpen(base_, name, shimmed->real, flags, outFlags);
        shimmed->base.pMethods = shimmed->real->pMethods ? Methods(shimmed->real->pMethods) : nullptr;
        return rc;
    }
    // The real file's methods with its sync replaced; one table per table of the real layer.
    static const sqlite3_io_methods* Methods(const sqlite3_io_methods* real)
    {
        static std::map<const sqlite3_io_methods*, sqlite3_io_methods> tables;
        auto [entry, made] = tables.try_emplace(real, *real);
        if (made) {
            entry->second.xClose = [](sqlite3_file* file) {
                sqlite3_file* real = Real(file);
                return real->pMethods->xClose(real);
            };
            entry->second.xSync = [](sqlite3_file* file, int flags) {
                if (++count_ == failAt_)
                    return SQLITE_IOERR_FSYNC;
                sqlite3_file* real = Real(file);
                return real->pMethods->xSync(real, flags);
            };
            Forward(entry->second);
        }
        return &entry->second;
    }
    // Every other method of a table hands the call to the real file.
    static void Forward(sqlite3_io_methods& methods);

    static inline sqlite3_vfs* base_ = nullptr;
    static inline qint64 count_ = 0;
    static inline qint64 failAt_ = 0;
    sqlite3_vfs shim_{};
};

void FailingSyncs::Forward(sqlite3_io_methods& m)
{
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
    m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    if (m.iVersion < 2)
        return;
    m.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** a) {
        return Real(f)->pMethods->xShmMap(Real(f), p, s, e, a);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
    m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    if (m.iVersion < 3)
        return;
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
}

// The plain words of a full disk, of a failing device and of a device that cannot flush; a
// failing sync has no errno of its own.
struct Failure {
    int error;
    const char* words;
    bool sync = false;
};
const Failure kFailures[] = {
    {ENOSPC, "Not enough space on disk"}, {EIO, "Disk or file error"}, {0, "Disk or file error", true}};

class WriteFailure : public DatabaseOpen {
protected:
    void SetUp() override
    {
        DatabaseOpen::SetUp();
        prompts_.allowAnyMessage();
        gBackupOnOpen = -1;
    }
    // What the user and the log were told since `logged` lines and `shown` boxes.
    QString told(int logged, size_t shown) const
    {
        QStringList texts = logLines().mid(logged);
        for (size_t i = shown; i < prompts_.shown.size(); ++i)
            texts << prompts_.shown[i].text + " " + prompts_.shown[i].title;
        return texts.join('\n');
    }

    // Arms the failure of `failure` at `failAt` (0: counts without failing); false for the other kind.
    void arm(const Failure& failure, qint64 failAt);
    static qint64 counted(const Failure& failure);

    ScriptedResponder prompts_;
    FailingWrites writes_;
    FailingSyncs syncs_;
};

void WriteFailure::arm(const Failure& failure, qint64 failAt)
{
    writes_.arm(failure.sync ? 0 : failAt, failure.error);
    syncs_.arm(failure.sync ? failAt : 0);
}

qint64 WriteFailure::counted(const Failure& failure)
{
    return failure.sync ? FailingSyncs::count() : FailingWrites::count();
}

// Up to `count` write numbers spread over `total`, the first and the last included.
QList<qint64> FailPoints(qint64 total, int count)
{
    QList<qint64> points;
    for (int i = 0; i < count; ++i) {
        const qint64 point = 1 + (total - 1) * i / std::max(1, count - 1);
        if (points.isEmpty() || points.last() != point)
            points << point;
    }
    return points;
}

// Each operation on a database of labels, with its write failing at points spread over all its
// writes: the database (and the backup that its open made) opens with every label and its
// settings as before, and the log or a message names the failure in plain words.
TEST_F(WriteFailure, AFailedWriteLeavesTheDatabaseOpenableWithItsOldContentAndSaysWhy)
{
    constexpr int kLabels = 300;
    const QString plant = makeWithLabels("plant.CLD", kLabels);
    setSystemColumn(plant, "DZZFLO", 7);
    const QByteArray whole = contents(plant);
    const QString copy = path("copy.CLD");
    const QString compacted = path("compacted.CLD");

    const Operation operations[] = {
        {"close",
         [&] {
             ASSERT_TRUE(NewDBOpen(plant));
             gDBSlots[0].DZZFLO = 9;
         },
         [] { DBClose(0); }},
        {"upgrade", [&] { DBPropertyCreate(plant, "upg4_0", "CLDB100"); }, [&] { DBUpgrade(plant); }},
        {"save-as",
         [&] {
             ASSERT_TRUE(NewDBOpen(plant));
             prompts_.expectFile(copy);
         },
         [] { DBDatabaseSaveAs(0); }},
        {"compact", [] {},
         [&] {
             try {
                 dao::DBEngine().CompactDatabase(plant, compacted);
             } catch (const VbError& error) {
                 ELogTrapped(error, "compact");
             }
         }},
        {"bulk write", [] {},
         [&] {
             try {
                 dao::DatabasePtr db = DBWorkspace().OpenDatabase(plant);
                 db->BeginTrans();
                 try {
                     db->Execute("UPDATE A SET LZZC2 = LZZC1 & ' written'", dao::dbFailOnError);
                     db->Execute("DELETE * FROM A WHERE G_TZZPC > 100", dao::dbFailOnError);
                     db->CommitTrans();
                 } catch (...) {
                     db->Rollback();
                     throw;
                 }
             } catch (const VbError& error) {
                 ELogTrapped(error, "bulk write");
             }
         }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        const auto reset = [&] {
            for (qint16 slot = 0; slot < kUserSlotCount; ++slot)
                if (SlotIsOpen(slot))
                    DBClose(slot);
            writeFile(plant, whole);
            for (const QString& file : {copy, compacted, DBBackupName(copy), DBBackupName(plant)})
                QFile::remove(file);
        };
        for (const Failure& failure : kFailures) {
            reset();
            operation.prepare();
            arm(failure, 0);
            operation.work();
            const qint64 total = counted(failure);
            ASSERT_GT(total, 0);
            for (qint64 failAt : FailPoints(total, 6)) {
                SCOPED_TRACE(QString("%1 at write %2 of %3").arg(failure.words).arg(failAt).arg(total).toStdString());
                reset();
                operation.prepare();
                const int logged = logLines().size();
                const size_t shown = prompts_.shown.size();
                arm(failure, failAt);
                operation.work();
                const bool failed = counted(failure) >= failAt;
                arm(failure, 0);
                if (failed) {
                    EXPECT_TRUE(told(logged, shown).contains(failure.words)) << told(logged, shown).toStdString();
                }
                for (qint16 slot = 0; slot < kUserSlotCount; ++slot)
                    if (SlotIsOpen(slot))
                        DBClose(slot);
                EXPECT_EQ(firstValue(plant, "PRAGMA quick_check"), "ok");
                EXPECT_EQ(labelsOf(plant), QString::number(kLabels));
                const QString flow = firstValue(plant, "SELECT DZZFLO FROM C");
                EXPECT_TRUE(flow == "7" || flow == "9") << flow.toStdString();
                if (QFile::exists(DBBackupName(plant))) {
                    EXPECT_EQ(labelsOf(DBBackupName(plant)), QString::number(kLabels)) << "the backup is whole";
                }
                if (QFile::exists(copy)) {
                    EXPECT_EQ(labelsOf(copy), QString::number(kLabels)) << "a copy in place is whole";
                }
            }
        }
    }
}

// A database created while the disk fills up is not left behind, and the user is told.
TEST_F(WriteFailure, AFailedCreationLeavesNoFileAndSaysWhy)
{
    const QString file = path("new.CLD");
    for (const Failure& failure : kFailures) {
        QFile::remove(file);
        arm(failure, 0);
        ASSERT_TRUE(DBCreateNew(file));
        const qint64 total = counted(failure);
        ASSERT_GT(total, 0);
        for (qint64 failAt : FailPoints(total, 8)) {
            SCOPED_TRACE(QString("%1 at write %2 of %3").arg(failure.words).arg(failAt).arg(total).toStdString());
            QFile::remove(file);
            const int logged = logLines().size();
            const size_t shown = prompts_.shown.size();
            arm(failure, failAt);
            const bool made = DBCreateNew(file);
            arm(failure, 0);
            EXPECT_FALSE(made);
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(told(logged, shown).contains(failure.words)) << told(logged, shown).toStdString();
            EXPECT_EQ(QDir(appDir()).entryList({"new.CLD*"}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

// A new database whose rename into its name fails is not copied there instead: nothing stands
// under the name, and the failure is told as it is, not as a database that already exists.
TEST_F(WriteFailure, ACreationWhoseRenameFailsLeavesNothingUnderTheName)
{
    const QString file = path("new.CLD");
    const int logged = logLines().size();
    const size_t shown = prompts_.shown.size();
    failing_renames::gError = ENOSPC;
    const bool made = DBCreateNew(file);
    failing_renames::gError = 0;
    EXPECT_FALSE(made);
    EXPECT_EQ(QDir(appDir()).entryList({"new.CLD*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(told(logged, shown).contains("No space left on device")) << told(logged, shown).toStdString();
    EXPECT_FALSE(told(logged, shown).contains("already exists"));
}

}  // namespace
