/*
 * Checks what opening, closing, backing up and saving a label database does to the files on disk
 * when something stands in the way: a writer killed in mid-change, a second process, damaged
 * contents, missing permissions or odd system values. The tests make a file, spoil or hold it,
 * call NewDBOpen, DBClose or DBDatabaseSaveAs on slot 0, and then look at the slot, the log, the
 * status line and the files. Where a file must stay unchanged, its state is noted after the damage
 * and before the call, so the damaged state is what has to survive. Holds are taken in forked
 * children, because they must belong to another process.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "platform/dao/Connection.h"
#include "session/DatabaseOpenTest.h"
#include "session/M_SlotHold.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

// One target that save-as must refuse. With refusedByDialog the message comes while the file is
// being chosen; otherwise it comes after the user has agreed to replace the target.
struct SaveAsCase {
    QString target;
    const char* message;
    bool refusedByDialog;  // the dialog itself takes no read-only file
};

// One odd value written by `sql`. `readBack` is an SQL expression put into SELECT ... FROM C, and
// `stored` is its result as text. A null `readBack` marks a case whose open must be refused, and
// `stored` is then not used.
struct SystemValueCase {
    const char* name;
    const char* sql;
    const char* readBack;  // after the close
    const char* stored;
    const char* logged;
};

// Joined to the file name with a blank, as in "plant.CLD could not be opened as a Label Database".
constexpr char kRefused[] = "could not be opened as a Label Database";

// Runs `work` in a child process that stays alive, holding what `work` took, until it is killed.
// The child reports through its first byte written to the pipe whether `work` succeeded.
class HoldingProcess {
public:
    // Returns in the parent once the child has reported or died, so the caller can count on `work`
    // being over by its next line.
    explicit HoldingProcess(const std::function<bool()>& work)
    {
        int fds[2];
        // Without a pipe nothing is forked: pid_ stays -1, workDone() is false and kill() has
        // nothing to do.
        if (pipe(fds) != 0)
            return;
        // The child works on a copy of the test's memory. Variables that `work` sets are not seen
        // by the parent; files, holds and the one reported byte are.
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const char ok = work() ? 'y' : 'n';
            (void)!write(fds[1], &ok, 1);
            // The child must not leave this constructor, or it would run the rest of the test a
            // second time. pause() returns after a handled signal, hence the loop.
            for (;;)
                pause();
        }
        // The parent's write end has to be closed before the read: end of file comes when no write
        // end is left, so a child that died without reporting would otherwise block the read for
        // good. After a failed fork the read returns 0 at once and workDone_ stays false.
        close(fds[1]);
        char ok = 'n';
        workDone_ = read(fds[0], &ok, 1) == 1 && ok == 'y';
        close(fds[0]);
    }
    ~HoldingProcess() { kill(); }
    // Tells how `work` ended, not whether the child is still alive; the answer stays the same
    // after kill().
    bool workDone() const { return workDone_; }
    // SIGKILL lets the child run no destructor and finish no transaction, as in a crash. waitpid
    // returns when the process is gone, so its locks are released before the caller goes on.
    // Resetting pid_ keeps the destructor from signalling the same number again after an explicit
    // call.
    void kill()
    {
        // A pid of -1 would make ::kill signal every process it may reach, and 0 the test's own
        // process group.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool workDone_ = false;
};

// Takes the program's hold on `path` in another process.
bool HoldElsewhere(const QString& path)
{
    try {
        // Static, so that the hold outlives this call; a local one would be destroyed on return
        // while the child is meant to keep it. Each child has its own copy of the variable.
        static DBHold hold;
        hold = DBHoldTake(path);
        return true;
    } catch (const VbError&) {
        // A refused hold arrives as a VbError and becomes the 'n' that the child reports.
        return false;
    }
}

// Runs SQLite statements through the layer's own connection (its functions and collation).
void RunSql(const QString& file, const QString& sql)
{
    // `sql` may be several statements separated by semicolons, as WithoutColumn returns them.
    dao::Connection connection(file, false, false);
    connection.exec(sql);
}

void WriteBytes(const QString& file, const QByteArray& bytes)
{
    // WriteOnly empties an existing file first, so the file ends up with exactly `bytes`, and with
    // no bytes at all for an empty array.
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

class OpenSafety : public DatabaseOpen {
protected:
    void SetUp() override
    {
        DatabaseOpen::SetUp();
        // The program is given a pointer to a member of this fixture, so TearDown takes it back
        // before the fixture is destroyed.
        XSetMainServices(&status_);
    }
    void TearDown() override
    {
        XSetMainServices(nullptr);
        DatabaseOpen::TearDown();
    }
    // Searches the texts recorded since the test began or since they were last cleared, so a
    // message from an earlier open still counts. A test that opens several files has to clear them
    // in between.
    bool statusHas(const QString& fragment) const
    {
        for (const QString& text : status_.texts)
            if (text.contains(fragment))
                return true;
        return false;
    }
    static QStringList folderListing(const QString& folder)
    {
        // Hidden brings in names that begin with a dot, and System the links whose target does not
        // exist, which Qt otherwise leaves out. Sorting by name makes two listings comparable.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    StatusRecorder status_;
};

// A writer killed in the middle of a change leaves pages of it in the file; the backup made at
// the next open holds every label as the last commit left it, and so does the database.
TEST_F(OpenSafety, TheBackupAfterAKilledWriterHoldsTheLastCommittedLabels)
{
    ScriptedResponder prompts;
    const QString file = makeWithLabels("plant.CLD", 3000);
    HoldingProcess writer([&file] {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        // A cache of a few pages spills the change into the file before it is committed.
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE A SET LZZC1 = 'half written'", nullptr, nullptr,
                     nullptr);
        // The transaction is neither committed nor closed, so the kill strikes in the middle of
        // the change.
        return true;
    });
    ASSERT_TRUE(writer.workDone());
    writer.kill();
    // The journal keeps the pages as they were before the change, and SQLite plays it back at the
    // next open. Without it there would be nothing to recover and the checks below would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(file + "-journal")) << "the killed writer left its change unfinished";

    gBackupOnOpen = -1;
    ASSERT_TRUE(NewDBOpen(file));
    ASSERT_TRUE(DBClose(0));
    // The backup is checked as well as the database, because a plain copy taken before the journal
    // was played back would mix old and half-written pages.
    for (const QString& copy : {DBBackupName(file), file}) {
        SCOPED_TRACE(copy.toStdString());
        EXPECT_EQ(firstValue(copy, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(labelsOf(copy), "3000");
    }
    EXPECT_TRUE(statusHas("Creating Backup of plant.CLD"));
}

// While a database sits in a slot another process of the program is refused as in use, and the
// other way round; a killed holder leaves no hold behind.
TEST_F(OpenSafety, OneProgramPerDatabaseAndAKilledHolderFreesIt)
{
    ScriptedResponder prompts;
    const QString file = makeStamped("plant.CLD");
    {
        HoldingProcess other([&file] { return HoldElsewhere(file); });
        ASSERT_TRUE(other.workDone());
        const QByteArray before = contents(file);
        EXPECT_FALSE(NewDBOpen(file));
        EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
        EXPECT_TRUE(statusHas(QString("plant.CLD ") + kRefused + ": it is in use by another program."));
        EXPECT_TRUE(logHas("3045"));
        EXPECT_EQ(contents(file), before);

        // kill() waits for the child's end, so the open on the next line no longer meets its hold.
        other.kill();
        ASSERT_TRUE(NewDBOpen(file)) << "the killed process's hold is gone";
    }
    // This child starts as a copy of the process that has the database open, yet its own attempt
    // to take the hold must fail.
    HoldingProcess second([&file] { return HoldElsewhere(file); });
    EXPECT_FALSE(second.workDone()) << "the slot holds the database against another process";
    // The child was forked with copies of the parent's open descriptors; ending it before the
    // close means no surviving copy can affect the last check.
    second.kill();
    ASSERT_TRUE(DBClose(0));
    HoldingProcess afterClose([&file] { return HoldElsewhere(file); });
    EXPECT_TRUE(afterClose.workDone()) << "closing the slot ends its hold";
}

// Save-as never replaces a target another process holds or that may not be written: the
// database stays open and the target, its permissions and its backup are as they were.
TEST_F(OpenSafety, SaveAsLeavesATargetInUseOrReadOnlyAlone)
{
    ScriptedResponder prompts;
    gBackupOnOpen = -1;
    const QString plant = makeStamped("Plant.CLD");
    const QString held = makeStamped("Held.CLD");
    const QString readOnlyBackup = makeStamped("Guarded.CLD");
    const QString readOnly = makeStamped("ReadOnly.CLD");
    // Each backup gets a text of its own, so a backup that save-as overwrote would show.
    for (const QString& target : {held, readOnlyBackup, readOnly})
        writeFile(DBBackupName(target), "backup of " + QFileInfo(target).fileName().toUtf8());
    // Here the target itself can be written and its backup cannot; save-as has to find that out
    // before it changes either.
    QFile(DBBackupName(readOnlyBackup)).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    QFile(readOnly).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    // Forked before the plant is opened, so the child has no part in the open database.
    HoldingProcess other([&held] { return HoldElsewhere(held); });
    ASSERT_TRUE(other.workDone());
    ASSERT_TRUE(NewDBOpen(plant));

    const SaveAsCase cases[] = {{held, "file already in use", false},
                                {readOnlyBackup, "may not be written", false},
                                {readOnly, "This file is set to read-only.", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const QByteArray before = contents(c.target);
        const QByteArray backupBefore = contents(DBBackupName(c.target));
        const QFile::Permissions permissions = QFile(c.target).permissions();
        const int logged = logLines().size();
        prompts.expectFile(c.target);
        // The dialog reports a read-only file and asks again; the empty answer then cancels it.
        // The other targets pass the dialog and are refused after the question about replacing.
        if (c.refusedByDialog)
            prompts.expectMessage(c.message).expectFile(std::nullopt);
        else
            prompts.expectMessage("Do you want to replace it?", vb::vbYes).expectMessage(c.message);
        EXPECT_FALSE(DBDatabaseSaveAs(0));
        prompts.verifyAllShown();
        EXPECT_EQ(gDBSlots[0].Path, plant) << "the database stays open";
        EXPECT_EQ(contents(c.target), before);
        EXPECT_EQ(contents(DBBackupName(c.target)), backupBefore);
        EXPECT_EQ(QFile(c.target).permissions(), permissions);
        // A cancelled dialog is no error, so a log entry is asked for in the other cases alone.
        // The count is compared first, so that last() is a line of this save and not an older one.
        if (!c.refusedByDialog) {
            ASSERT_GT(logLines().size(), logged);
            EXPECT_TRUE(logLines().last().endsWith("DBDatabaseSaveAs"));
        }
    }
    QFile(readOnly).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// One way of spoiling a good database file.
struct Damage {
    QString name;
    // Gets the path of a fresh copy of the good file and may change, replace or remove it.
    std::function<void(const QString& file)> apply;
    bool missingFile = false;  // a path that names no file: the open finds nothing to open
    // Empty when it is enough that the log has grown.
    QString logged{};          // a text the log must show
};

void Overwrite(const QString& file, qint64 offset, const QByteArray& bytes)
{
    QFile f(file);
    // ReadWrite keeps the rest of the file, where WriteOnly would empty it. A failing ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(offset);
    f.write(bytes);
}

void Truncate(const QString& file, qint64 size) { ASSERT_TRUE(QFile::resize(file, size)); }

// Rebuilds table `table` without `column`.
QString WithoutColumn(const QString& table, const QString& column, const QString& file)
{
    // Reads the column names and returns statements for the caller to run. For columns a, b, c
    // without b they select a, c into tmp_, drop the table and give tmp_ its name. CREATE TABLE AS
    // copies names and values but no keys, checks or indexes, and a `column` that does not exist
    // leaves all columns in place.
    dao::Connection connection(file, true, false);
    QStringList columns;
    dao::Statement info = connection.prepareOnce(
        QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE name <> '%2'").arg(table, column));
    while (info.step())
        columns << info.value(0).toString();
    return QStringLiteral("CREATE TABLE tmp_ AS SELECT %1 FROM %2; DROP TABLE %2; ALTER TABLE tmp_ RENAME TO %2")
        .arg(columns.join(", "), table);
}

// `size`: the good file's; `rootPages`: pages of tables and indexes that every check reads.
std::vector<Damage> Damages(qint64 size, const QList<qint64>& rootPages)
{
    // The lambdas run after this function has returned, so they capture their values by copy.
    std::vector<Damage> damages;
    // The lengths fall around the ends of SQLite's 100-byte header (99, 100) and of the first
    // 4096-byte page (4095 to 4097). The last two cut off the whole final page and its final byte.
    for (qint64 length : {0LL, 1LL, 16LL, 99LL, 100LL, 1024LL, 4095LL, 4096LL, 4097LL, 8192LL, size / 3, size / 2,
                          size - 4096, size - 1})
        damages.push_back(
            {"truncated to " + QString::number(length), [length](const QString& file) { Truncate(file, length); }});
    // The offsets all lie inside the 100-byte file header. Four bytes are written each time, so
    // offset 16 spoils the page size in bytes 16 and 17 together with the two format versions
    // behind it.
    for (qint64 offset : {0LL, 16LL, 18LL, 21LL, 28LL, 44LL, 52LL, 56LL, 68LL})
        damages.push_back({"header garbled at " + QString::number(offset),
                           [offset](const QString& file) { Overwrite(file, offset, QByteArray(4, '\xEE')); }});
    for (qint64 page : rootPages)
        damages.push_back({"page " + QString::number(page) + " garbled", [page](const QString& file) {
                               // Pages count from 1: page 3 starts at (3 - 1) * 4096 = 8192. The
                               // 16 bytes cover the page's own header.
                               Overwrite(file, (page - 1) * 4096, QByteArray(16, '\xEE'));
                           }});
    const auto sql = [](const QString& name, const QString& statements) {
        return Damage{name, [statements](const QString& file) { RunSql(file, statements); }};
    };
    for (const char* table : {"A", "B", "C"})
        damages.push_back(sql(QString("table %1 missing").arg(table), QString("DROP TABLE %1").arg(table)));
    // WithoutColumn has to read the columns of the file being damaged, so it is called when the
    // damage is applied, not when the list is built.
    for (const char* table : {"A", "B", "TEQ", "SD_"})
        damages.push_back({QString("key of %1 missing").arg(table),
                           [table](const QString& file) { RunSql(file, WithoutColumn(table, "G_TZZPC", file)); }});
    for (const char* column : {"LZZIT1", "LZZIN", "SZZDLA", "LZZIM", "DZZVW", "SZZGFS", "EQDELI"})
        damages.push_back({QString("system column %1 missing").arg(column),
                           [column](const QString& file) { RunSql(file, WithoutColumn("C", column, file)); }});
    damages.push_back(
        {"label column LZZIC missing", [](const QString& file) { RunSql(file, WithoutColumn("A", "LZZIC", file)); }});
    for (const char* column : {"DSFNT", "SRT", "DZZVW", "DSFNTS", "SZZUIM", "LZZIT1", "LZZIN", "SZZDLA", "LZZIC"})
        damages.push_back(sql(QString("Null in %1").arg(column), QString("UPDATE C SET %1 = NULL").arg(column)));
    // A table C without the layer's range checks, as an older version could leave it.
    const auto outOfRange = [](const char* column, const char* value) {
        Damage damage{
            QString("%1 out of range").arg(column), [column, value](const QString& file) {
                // No column is called "none", so the table keeps all its columns and loses its
                // checks; with them in place the UPDATE would be refused.
                RunSql(file, WithoutColumn("C", "none", file) + QString("; UPDATE C SET %1 = %2").arg(column, value));
            }};
        damage.logged = QString("Overflow in the field %1 (%2)").arg(column, value);
        return damage;
    };
    // 99999 and 40000 exceed 32767, the top of a 16-bit Integer, and the open is refused. A wrong
    // value that fits, such as 99 in DZZVW, is corrected to 0 instead, as the last test shows.
    damages.push_back(outOfRange("DZZVW", "99999"));
    damages.push_back(outOfRange("LZZINZ", "40000"));
    // Unlike the two cases above, the table keeps its check here, so the file contradicts its own
    // definition.
    damages.push_back(
        sql("a value its range check refuses", "PRAGMA ignore_check_constraints = 1; UPDATE C SET DZZVW = 99999"));
    damages.push_back(sql("no system record", "DELETE FROM C"));
    damages.push_back(sql("identity missing", "DELETE FROM _dao_properties WHERE Name = 'PSZZID'"));
    damages.push_back(sql("version 3.1",
                          "UPDATE _dao_properties SET Value = 3 WHERE Name = 'PSZZMAV';"
                          "UPDATE _dao_properties SET Value = 1 WHERE Name = 'PSZZMIV'"));
    // Written with SQLite directly, this file has tables named A, B and C but none of the expected
    // columns: the right table names must not be enough.
    damages.push_back({"another program's SQLite file", [](const QString& file) {
                           QFile::remove(file);
                           sqlite3* db = nullptr;
                           sqlite3_open(QFile::encodeName(file).constData(), &db);
                           sqlite3_exec(db, "CREATE TABLE A (x); CREATE TABLE B (y); CREATE TABLE C (z)", nullptr,
                                        nullptr, nullptr);
                           sqlite3_close(db);
                       }});
    const auto bytes = [](const QString& name, const QByteArray& content) {
        return Damage{name, [content](const QString& file) { WriteBytes(file, content); }};
    };
    damages.push_back(bytes("a text file", "Cable list\r\nA1;B2\r\n"));
    damages.push_back(bytes("an empty file", QByteArray()));
    damages.push_back(bytes("random bytes", QByteArray(9000, '\x5A')));
    // The length is given because the text contains zero bytes and would otherwise end at the
    // first: 4 bytes, 15 letters and blanks, and a closing zero make 20.
    damages.push_back(
        bytes("another database format", QByteArray("\0\x01\0\0Standard Jet DB\0", 20) + QByteArray(4000, 0)));
    damages.push_back({"read-only file", [](const QString& file) { QFile(file).setPermissions(QFile::ReadOwner); }});
    damages.push_back({"a folder",
                       [](const QString& file) {
                           QFile::remove(file);
                           QDir().mkdir(file);
                       },
                       true});
    // The link points to itself, so following it leads to no file and the answer is the one for a
    // missing database.
    damages.push_back({"a symlink loop",
                       [](const QString& file) {
                           QFile::remove(file);
                           QFile::link(file, file);
                       },
                       true});
    damages.push_back({"a dangling symlink",
                       [](const QString& file) {
                           QFile::remove(file);
                           QFile::link(file + ".gone", file);
                       },
                       true});
    // Root reads a file whatever its permission bits say, so for root this case would spoil
    // nothing.
    if (geteuid() != 0)
        damages.push_back(
            {"no permission", [](const QString& file) { QFile(file).setPermissions(QFile::Permissions()); }});
    return damages;
}

void Restore(const QString& file)
{
    // Copes with whatever a case left behind: permissions first, then a folder, then a file or
    // link. A step that does not fit the kind of entry has no effect.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QDir(file).removeRecursively();
    QFile::remove(file);
}

// Damaged and foreign files are refused with a message in the status line, logged, and left byte
// for byte as they were, with their previous backup, and no file is left beside them.
TEST_F(OpenSafety, DamagedAndForeignFilesAreRefusedAndLeftAsTheyWere)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    const QString good = makeWithLabels("good.CLD", 2000);
    // VACUUM leaves no free pages, so the cuts at the end of the file hit pages in use. The good
    // bytes are read after it.
    RunSql(good, "VACUUM");
    const QByteArray goodBytes = contents(good);
    gBackupOnOpen = -1;

    // A folder of its own holds just the case file, its backup and whatever the open might leave.
    const QString folder = appDir() + "/sweep";
    QDir().mkdir(folder);
    const QString file = folder + "/case.CLD";
    // Page 1 is left out because the header cases cover it; the query gives up to 16 root pages as
    // a list such as "2,3,5".
    QList<qint64> rootPages;
    for (const QString& page : firstValue(good,
                                          "SELECT group_concat(rootpage) FROM (SELECT rootpage FROM sqlite_master "
                                          "WHERE rootpage > 1 ORDER BY rootpage LIMIT 16)")
                                   .split(','))
        rootPages << page.toLongLong();
    const std::vector<Damage> damages = Damages(goodBytes.size(), rootPages);
    ASSERT_GE(damages.size(), 50u);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name.toStdString());
        writeFile(file, goodBytes);
        writeFile(DBBackupName(file), "the previous good backup");
        // A damage that could not be applied is reported and its open skipped, since that would
        // judge a file not spoiled as named.
        try {
            damage.apply(file);
        } catch (const VbError& error) {
            ADD_FAILURE() << error.Description.toStdString();
            continue;
        }
        const QStringList listing = folderListing(folder);
        const QByteArray before = contents(file);
        const QFile::Permissions permissions = QFileInfo(file).permissions();
        const int logged = logLines().size();
        status_.texts.clear();

        NewDBOpen(file);

        EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
        // Should an open succeed after all, the slot is freed so that the following cases do not
        // fail with it.
        if (SlotIsOpen(0))
            DBClose(0);
        if (damage.missingFile) {
            EXPECT_TRUE(statusHas("connot find Database"));
        } else {
            EXPECT_TRUE(statusHas(QString("case.CLD ") + kRefused)) << status_.texts.join(" / ").toStdString();
            EXPECT_GT(logLines().size(), logged) << "the refusal is logged";
            EXPECT_FALSE(statusHas("Creating Backup")) << "no backup was made";
            if (!damage.logged.isEmpty()) {
                EXPECT_TRUE(logHas(damage.logged)) << logLines().last().toStdString();
            }
        }
        EXPECT_EQ(contents(file), before);
        EXPECT_EQ(QFileInfo(file).permissions(), permissions);
        EXPECT_EQ(contents(DBBackupName(file)), "the previous good backup");
        EXPECT_EQ(folderListing(folder), listing) << "no stray files";
        Restore(file);
    }
}

// A backup copy whose name a folder takes cannot be made: the open says so and the database is
// left as it was.
TEST_F(OpenSafety, ABackupNameThatIsAFolderIsNamedInTheMessage)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    const QString file = makeStamped("plant.CLD");
    // A folder already has the backup's name, so the copy cannot be written although the database
    // itself is sound.
    QDir().mkdir(DBBackupName(file));
    const QByteArray before = contents(file);
    gBackupOnOpen = -1;
    EXPECT_FALSE(NewDBOpen(file));
    EXPECT_TRUE(statusHas("BAK_plant.CLD")) << status_.texts.join(" / ").toStdString();
    EXPECT_TRUE(statusHas("folder"));
    EXPECT_EQ(contents(file), before);
}

// A database whose file name begins with a dot opens like any other.
TEST_F(OpenSafety, AFileNameBeginningWithADotOpens)
{
    ScriptedResponder prompts;
    gBackupOnOpen = -1;
    // The part before the first dot is empty, so code that cut the name there would lose it.
    const QString file = makeStamped(".hidden.CLD");
    ASSERT_TRUE(NewDBOpen(file));
    EXPECT_EQ(gDBSlots[0].Name, ".hidden.CLD");
    EXPECT_TRUE(QFile::exists(DBBackupName(file)));
}

}  // namespace

namespace {

// Values of table C outside what the program itself sets are read by the rules of a Null or of
// a choice it does not offer, each correction logged, and the close writes back what was read; a
// version that is no number fails the property test and the file is left as it was.
TEST_F(OpenSafety, OutOfRangeSystemValuesAreReadCorrectedLoggedAndWrittenBackCorrected)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    // The expressions are chosen to show the correction: typeof tells a stored number from the
    // text 'big', and "0,3" shows that the first of two rows was used and the second left alone.
    const SystemValueCase cases[] = {
        {"DZZVW 99", "UPDATE C SET DZZVW = 99", "DZZVW", "0", "DZZVW 99 is not one of 0 to 5: read as 0"},
        {"DZZVW -7", "UPDATE C SET DZZVW = -7", "DZZVW", "0", "DZZVW -7 is not one of 0 to 5: read as 0"},
        {"SZZGFS big", "UPDATE C SET SZZGFS = 'big'", "typeof(SZZGFS)", "integer", "Type mismatch: SZZGFS read as 0"},
        {"SZZGFS 70000", "UPDATE C SET SZZGFS = 70000", "SZZGFS < 32768", "1", "Overflow: SZZGFS read as 0"},
        {"a second row", "INSERT INTO C SELECT * FROM C; UPDATE C SET DZZVW = 3 WHERE rowid = 2", "group_concat(DZZVW)",
         "0,3", "table C holds 2 rows, the first is read"},
        {"PSZZMAV abc", "UPDATE _dao_properties SET Value = 'abc' WHERE Name = 'PSZZMAV'", nullptr, nullptr,
         "Failed Property Tests"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeStamped(QString("%1.CLD").arg(c.name).replace(' ', '_'));
        // The table is first rebuilt without its checks, which would refuse some of these values.
        RunSql(file, WithoutColumn("C", "none", file) + "; " + c.sql);
        const QByteArray before = contents(file);
        NewDBOpen(file);
        EXPECT_TRUE(logHas(c.logged));
        if (!c.readBack) {
            EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
            EXPECT_EQ(contents(file), before);
            continue;
        }
        ASSERT_FALSE(gDBSlots[0].Path.isEmpty());
        // Holds for the case with two rows too: the first has 0 and the second 3.
        EXPECT_EQ(gDBSlots[0].DZZVW, 0) << "a first window the program offers";
        ASSERT_TRUE(DBClose(0));
        EXPECT_EQ(firstValue(file, QString("SELECT %1 FROM C").arg(c.readBack)), c.stored);
    }
}

}  // namespace
