/*
 * Drives the DAO layer through real database files in a temporary folder and checks what a caller
 * sees: schema, stored values, error numbers, locks and recovery. Most tests create the shared
 * label table, run Jet SQL through Execute, then read the result back with plain SQLite, so that
 * the layer's own reading cannot hide a wrong stored value. Some open the same file with a raw
 * SQLite handle or from a forked child, to play another program or one that dies. How long a
 * handle lives matters: blocks and Close calls let a file go before the next step asks for it
 * exclusively.
 */
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DaoTestSupport.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetDdl.h"
#include "platform/dao/Recordset.h"

using namespace dao;

namespace {

// One statement that must be refused, with the DAO error number it must raise.
struct SqlErrorCase {
    const char* sql;
    qint32 number;
};

}  // namespace

// Everything runs twice, on the file itself and on its compacted copy, so both a plain reopen and
// a compaction must keep types, sizes, indexes, links, properties and the counter's position.
TEST_F(DaoTest, SchemaSurvivesReopenAndCompact)
{
    {
        auto db = createLabelDatabase("labels.CLD");
        auto upgrade = db->CreateProperty("upg4_0", dbText, "yes", true);
        db->Properties().Append(upgrade);
        db->Properties().Append(db->CreateProperty("PSZZMAV", dbInteger, 4, true));
        auto other = createLabelDatabase("queue.CLD");
        db->TableDefs().Append(db->CreateTableDef("AA", 0, "A", ";DATABASE=" + path("queue.CLD")));
        db->Execute("INSERT INTO A (LZZIC) VALUES ('one')", dbFailOnError);
        // Both rows leave LZZUN null, which the unique index ByUN allows, since SQLite does not
        // count nulls as equal.
        db->Execute("INSERT INTO A (LZZIC) VALUES ('two')", dbFailOnError);
        // Keys 1 and 2 have been given and only 1 is kept, so a counter working from the highest
        // kept key would wrongly give 2 again.
        db->Execute("DELETE * FROM A WHERE G_TZZPC = 2", dbFailOnError);
    }
    // The block above has ended, so both database handles are gone; a compaction is refused with
    // FileInUse while its source is open.
    DBEngine().CompactDatabase(path("labels.CLD"), path("compact.CLD"), dbLangGeneral, dbVersion20);

    for (const QString& file : {QStringLiteral("labels.CLD"), QStringLiteral("compact.CLD")}) {
        SCOPED_TRACE(file.toStdString());
        auto db = workspace().OpenDatabase(path(file), true);
        QStringList names;
        for (const auto& table : db->TableDefs())
            names << table->Name;
        EXPECT_EQ(names, QStringList({"A", "AA"}));  // no hidden table of the layer

        // The table was made as "A"; fetching it as "a" also checks that names are found whatever
        // their case.
        auto a = db->TableDefs("a");
        EXPECT_EQ(a->Fields().Count(), 8);
        EXPECT_EQ(a->Fields("G_TZZPC")->Attributes & dbAutoIncrField, dbAutoIncrField);
        EXPECT_EQ(a->Fields("LZZIC")->Type, dbText);
        EXPECT_EQ(a->Fields("LZZIC")->Size, 30);
        EXPECT_TRUE(a->Fields("LZZIC")->AllowZeroLength);
        EXPECT_EQ(a->Fields("LZZPR")->Type, dbBoolean);
        EXPECT_EQ(a->Fields("LZZIN")->Type, dbInteger);
        EXPECT_EQ(a->Fields("LZZC1")->Type, dbMemo);
        EXPECT_EQ(a->Fields("G_TZZSD")->Type, dbDate);
        EXPECT_EQ(a->Fields("YZZGD")->Type, dbLongBinary);
        // An ordinary Integer must not come back marked as a counter.
        EXPECT_EQ(a->Fields("LZZIN")->Attributes & dbAutoIncrField, 0);
        ASSERT_EQ(a->Indexes().Count(), 2);
        EXPECT_TRUE(a->Indexes("G_TZZPK")->Primary);
        EXPECT_TRUE(a->Indexes("ByUN")->Unique);
        EXPECT_EQ(a->Indexes("ByUN")->Fields()(0)->Name, "LZZUN");

        EXPECT_EQ(db->TableDefs("AA")->Connect, ";DATABASE=" + path("queue.CLD"));
        EXPECT_EQ(db->TableDefs("AA")->SourceTableName, "A");
        EXPECT_EQ(db->Properties("upg4_0")->Value().toString(), "yes");
        EXPECT_EQ(db->Properties("PSZZMAV")->Value().toInt(), 4);

        // The counter goes on after the highest key ever given, not the highest kept.
        db->Execute("INSERT INTO A (LZZIC) VALUES ('three')", dbFailOnError);
        // Each file gets its own third row: the copy was made before the original was reopened, so
        // the answer is 3 in both.
        EXPECT_EQ(scalar(*db, "SELECT max(G_TZZPC) FROM A").toInt(), 3);
    }
}

// Fields and indexes appended to a table that already holds a row must work at once, without
// reopening the database, and a refused append must leave the table as it was.
TEST_F(DaoTest, FieldsAndIndexesAddToAnExistingTable)
{
    auto db = createLabelDatabase("labels.CLD");
    db->Execute("INSERT INTO A (LZZIC) VALUES ('x')", dbFailOnError);
    auto added = db->TableDefs("A")->CreateField("LZZAPNO", dbText, 31);
    added->AllowZeroLength = true;
    db->TableDefs("A")->Fields().Append(added);
    db->Execute("UPDATE [A] SET [LZZAPNO] = ''", dbFailOnError);
    // The added column's limits hold for every later write.
    EXPECT_DAO_ERROR(db->Execute("UPDATE [A] SET [LZZAPNO] = '" + QString(32, 'x') + "'", dbFailOnError),
                     err::FieldTooSmall);
    auto index = db->TableDefs("A")->CreateIndex("ByText");
    index->Fields().Append(index->CreateField("LZZAPNO"));
    db->TableDefs("A")->Indexes().Append(index);

    EXPECT_EQ(db->TableDefs("A")->Fields("LZZAPNO")->Size, 31);
    // Positions count from 0: the label table's eight fields take 0 to 7, so the first one added
    // gets 8.
    EXPECT_EQ(db->TableDefs("A")->Fields("LZZAPNO")->OrdinalPosition, 8);
    EXPECT_TRUE(db->TableDefs("A")->Indexes().find("ByText") != nullptr);
    // This is still the count of the UPDATE that set LZZAPNO on the single row; neither the
    // refused UPDATE nor the appended index has replaced it.
    EXPECT_EQ(db->RecordsAffected(), 1);
    // The names differ only in case and the types differ too, yet it is the same field name and
    // must be refused.
    EXPECT_DAO_ERROR(db->TableDefs("A")->Fields().Append(db->TableDefs("A")->CreateField("lzzic", dbLong)),
                     err::FieldDefinedTwice);
    EXPECT_DAO_ERROR(db->TableDefs("nope"), err::ItemNotFound);

    // Several fields at once arrive all or none, and the rules of each hold at once.
    auto yesNo = db->TableDefs("A")->CreateField("FLAG", dbBoolean);
    auto whole = db->TableDefs("A")->CreateField("COUNT", dbInteger);
    auto counter = db->TableDefs("A")->CreateField("SECOND", dbLong);
    counter->Attributes = dbAutoIncrField;
    // The faulty field stands last on purpose: fields appended one by one would leave FLAG and
    // COUNT behind before the counter is refused.
    EXPECT_DAO_ERROR(db->TableDefs("A")->Fields().Append({yesNo, whole, counter}), err::InvalidOperation);
    // Here the clash lies within the list itself, FLAG against flag, and not with a field the
    // table already has.
    EXPECT_DAO_ERROR(db->TableDefs("A")->Fields().Append({yesNo, db->TableDefs("A")->CreateField("flag", dbText, 5)}),
                     err::FieldDefinedTwice);
    EXPECT_FALSE(db->TableDefs("A")->Fields().find("FLAG"));
    // The same two field objects are used again, so a refused append must not have marked them as
    // belonging to the table.
    db->TableDefs("A")->Fields().Append({yesNo, whole});
    db->Execute("UPDATE [A] SET [FLAG] = 1, [COUNT] = 2.5", dbFailOnError);
    // A Yes/No field stores any true value as -1, so 1 becomes -1. An Integer rounds a half to the
    // even neighbour, so 2.5 becomes 2 and not 3.
    EXPECT_EQ(scalar(*db, "SELECT FLAG || '/' || COUNT FROM A").toString(), "-1/2");
    EXPECT_EQ(db->TableDefs("A")->Fields("COUNT")->OrdinalPosition, 10);

    db->TableDefs().Delete("A");
    EXPECT_EQ(db->TableDefs().Count(), 0);
}

// Checks the rules that plain SQLite does not follow by itself: True is -1, and text compares
// without regard to case.
TEST_F(DaoTest, StoredValuesFollowJetRules)
{
    auto db = createLabelDatabase("labels.CLD");
    db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZUN) VALUES ('CLASSIC', True, 1)", dbFailOnError);
    db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZUN) VALUES ('other', False, 2)", dbFailOnError);
    db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZUN) VALUES ('third', True, 3)", dbFailOnError);

    EXPECT_EQ(scalar(*db, "SELECT LZZPR FROM A WHERE LZZUN = 1").toInt(), -1);
    // If True were taken as SQLite's 1, this condition would match no stored -1; it must find rows
    // 1 and 3.
    db->Execute("UPDATE A SET LZZIN = 7 WHERE LZZPR = True", dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 2);
    db->Execute("UPDATE A SET LZZPR = False WHERE LZZPR = True", dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 2);
    // Rows 1 and 3 have just been set to False and row 2 was False from the start, which makes
    // three zeros.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM A WHERE LZZPR = 0").toInt(), 3);

    // The stored text is 'CLASSIC', so one changed row proves that the comparison ignores case.
    db->Execute("UPDATE A SET LZZIN = 9 WHERE LZZIC = 'classic'", dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 1);
    EXPECT_EQ(scalar(*db, "SELECT group_concat(LZZIC) FROM (SELECT LZZIC FROM A ORDER BY LZZIC)").toString(),
              "CLASSIC,other,third");
}

// A count holds the statement's own rows: neither the layer's rules that rewrite a stored value
// (a fraction into an Integer) nor another program's triggers that log every change of the table
// add to it, by either form of Execute.
TEST_F(DaoTest, ACountHoldsTheStatementsOwnRowsAlone)
{
    // The cases choose the form of Execute by `bound`, so one list covers both the plain and the
    // parameter form.
    struct CountCase {
        const char* sql;
        QVariantList bound;  // empty: the statement is run as given
        int rows;
    };
    auto db = createLabelDatabase("labels.CLD");
    {
        // A raw SQLite handle plays the other program, because triggers made this way are unknown
        // to the layer. The insert trigger logs two rows for each one added, so counting its work
        // would show even for a single row.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path("labels.CLD")).constData(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(
                      other,
                      "CREATE TABLE Logged (what TEXT); "
                      "CREATE TRIGGER LogAdded AFTER INSERT ON A BEGIN "
                      "INSERT INTO Logged VALUES ('added'), ('again'); END; "
                      "CREATE TRIGGER LogChanged AFTER UPDATE ON A BEGIN INSERT INTO Logged VALUES ('changed'); END; "
                      "CREATE TRIGGER LogDeleted BEFORE DELETE ON A BEGIN INSERT INTO Logged VALUES ('deleted'); END",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    // The cases run in order on one table and depend on each other. Three inserts give LZZUN 1 to
    // 3, the INSERT with SELECT adds 11 to 13, and the later conditions on 10 split the old rows
    // from the new ones until the DELETE removes the latter.
    const CountCase cases[] = {
        {"INSERT INTO A (LZZIC, LZZIN, LZZUN) VALUES ('one', 1.5, 1)", {}, 1},
        {"INSERT INTO A (LZZIC, LZZIN, LZZUN) VALUES (?, ?, ?)", {"two", 2.5, 2}, 1},
        {"INSERT INTO A (LZZIC, LZZIN, LZZUN) VALUES ('three', 3, 3)", {}, 1},
        {"INSERT INTO A (LZZIC, LZZIN, LZZUN) SELECT LZZIC & 'x', LZZIN + 0.5, LZZUN + 10 FROM A", {}, 3},
        {"UPDATE A SET LZZIN = 7.5 WHERE LZZUN < 10", {}, 3},
        {"UPDATE A SET LZZPR = ? WHERE LZZUN > ?", {5, 10}, 3},
        {"UPDATE A SET LZZIC = 'none' WHERE LZZUN > 100", {}, 0},
        {"DELETE * FROM A WHERE LZZUN > 10", {}, 3},
        {"CREATE INDEX ByIN ON A (LZZIN)", {}, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.bound.isEmpty())
            db->Execute(c.sql, dbFailOnError);
        else
            db->Execute(c.sql, c.bound, dbFailOnError);
        EXPECT_EQ(db->RecordsAffected(), c.rows);
    }
    // The three rows left had LZZIN set to 7.5, which rounds to the even 8, so the rounding did
    // take place even though it was not counted.
    EXPECT_EQ(scalar(*db, "SELECT group_concat(LZZIN) FROM A").toString(), "8,8,8");
    // Six inserted rows log two entries each, six updated rows one each and three deleted rows one
    // each: 12 + 6 + 3 = 21. It is a lower bound because the layer's rewriting of a rounded value
    // may log a change as well.
    EXPECT_GE(scalar(*db, "SELECT count(*) FROM Logged").toInt(), 21) << "the other program's triggers ran";
}

// Each refusal must carry the number Jet gives for it, since callers tell errors apart by number,
// and must leave the stored rows as they were.
TEST_F(DaoTest, RefusedValuesFailWithJetNumbersAndChangeNothing)
{
    auto db = createLabelDatabase("labels.CLD");
    auto strict = db->CreateTableDef("S");
    // NAME is required and keeps AllowZeroLength at its default, so a missing value and an empty
    // one fail with two different errors.
    auto required = strict->CreateField("NAME", dbText, 10);
    required->Required = true;
    strict->Fields().Append(required);
    strict->Fields().Append(strict->CreateField("SMALL", dbByte));
    db->TableDefs().Append(strict);
    db->Execute("INSERT INTO A (LZZIC, LZZIN, LZZUN) VALUES ('before', 1, 1)", dbFailOnError);

    // The values lie just past a limit where there is one: 31 characters for Text(30) and 256 for
    // a Byte, which ends at 255. The 40000 is above the Integer limit of 32767, and the second
    // LZZUN of 1 meets the unique index.
    const SqlErrorCase cases[] = {
        {"UPDATE A SET LZZIC = '1234567890123456789012345678901' WHERE LZZUN = 1", err::FieldTooSmall},
        {"UPDATE A SET LZZIN = 40000 WHERE LZZUN = 1", err::NumericOverflow},
        {"UPDATE A SET LZZIN = 'many' WHERE LZZUN = 1", err::TypeMismatch},
        {"INSERT INTO A (LZZUN) VALUES (1)", err::DuplicateKey},
        {"INSERT INTO S (SMALL) VALUES (1)", err::RequiredIsNull},
        {"INSERT INTO S (NAME) VALUES ('')", err::ZeroLengthNotAllowed},
        {"INSERT INTO S (NAME, SMALL) VALUES ('x', 256)", err::NumericOverflow},
        {"SELECT * FROM A", err::CannotExecuteSelect},
        {"UPDATE Nowhere SET X = 1", err::InputTableNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_DAO_ERROR(db->Execute(c.sql, dbFailOnError), c.number);
    }
    EXPECT_EQ(scalar(*db, "SELECT LZZIC || '/' || LZZIN FROM A").toString(), "before/1");
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM S").toInt(), 0);

    // Without dbFailOnError the rows that cannot be changed are passed over.
    db->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('after', 2)", dbFailOnError);
    // The suffix is 25 characters long. 'before' would grow to 31 and is passed over, while
    // 'after' comes to exactly 30 and is changed, hence the count of 1.
    db->Execute("UPDATE A SET LZZIC = LZZIC || '-123456789012345678901234'");
    EXPECT_EQ(db->RecordsAffected(), 1);
    EXPECT_EQ(scalar(*db, "SELECT group_concat(LZZIC) FROM A").toString(), "before,after-123456789012345678901234");
}

// A transaction can be run from the workspace or from the database. The first is rolled back
// through the workspace although the row was written through the database, so it must cover
// databases opened there.
TEST_F(DaoTest, TransactionsCommitOrRollBack)
{
    auto db = createLabelDatabase("labels.CLD");
    workspace().BeginTrans();
    db->Execute("INSERT INTO A (LZZIC) VALUES ('dropped')", dbFailOnError);
    workspace().Rollback();
    db->BeginTrans();
    db->Execute("INSERT INTO A (LZZIC) VALUES ('kept')", dbFailOnError);
    db->CommitTrans();
    EXPECT_EQ(scalar(*db, "SELECT group_concat(LZZIC) FROM A").toString(), "kept");
    // The transaction above has already been committed, so no open one is left to commit.
    EXPECT_DAO_ERROR(db->CommitTrans(), err::CommitWithoutBegin);
}

TEST_F(DaoTest, PropertiesAreCreatedReadAndSet)
{
    auto db = createLabelDatabase("labels.CLD");
    EXPECT_DAO_ERROR(db->Properties("upg4_0"), err::PropertyNotFound);
    db->Properties().Append(db->CreateProperty("upg4_0", dbText, "no", true));
    // Property names clash regardless of case, like table and field names.
    EXPECT_DAO_ERROR(db->Properties().Append(db->CreateProperty("UPG4_0", dbText, "x", true)),
                     err::AlreadyInCollection);
    // Setting the value of an appended property must write it to the file at once; the read-only
    // open below finds "yes" there.
    db->Properties("upg4_0")->setValue("yes");
    // Name was never appended: the database supplies it itself, as the path of its file.
    EXPECT_EQ(db->Properties("Name")->Value().toString(), path("labels.CLD"));
    db->Close();
    // The pointer still holds the object after Close, so using it must raise an error instead of
    // reaching a closed connection.
    EXPECT_DAO_ERROR(db->TableDefs(), err::ObjectInvalid);

    // The last two arguments are exclusive and read-only, in that order.
    auto readOnly = workspace().OpenDatabase(path("labels.CLD"), true, true);
    EXPECT_EQ(readOnly->Properties("UPG4_0")->Value().toString(), "yes");
    EXPECT_DAO_ERROR(readOnly->Properties("upg4_0")->setValue("no"), err::ReadOnly);
    EXPECT_DAO_ERROR(readOnly->Execute("DELETE * FROM A", dbFailOnError), err::ReadOnly);
}

TEST_F(DaoTest, AttachedTablesReadAndWriteTheOtherFile)
{
    auto db = createLabelDatabase("labels.CLD");
    createLabelDatabase("queue.CLD")->Close();
    createLabelDatabase("queue2.CLD")->Close();
    db->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('label', 5)", dbFailOnError);
    auto link = db->CreateTableDef("AA");
    link->Connect = ";DATABASE=" + path("queue.CLD");
    link->SourceTableName = "A";
    db->TableDefs().Append(link);

    // The SELECT names no target columns, so its values must go to the columns of the same name.
    // By position, 'label' would land in the counter G_TZZPC, the first column of AA.
    db->Execute("INSERT INTO AA SELECT LZZIC, LZZUN FROM A WHERE A.LZZUN = 5", dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 1);
    EXPECT_EQ(db->TableDefs("AA")->RecordCount(), 1);

    // A changed Connect takes effect through RefreshLink. The count of 0 below shows the switch:
    // queue2 is empty, while queue still holds one row that would have been updated.
    db->TableDefs("AA")->Connect = ";DATABASE=" + path("queue2.CLD");
    db->TableDefs("AA")->RefreshLink();
    db->Execute("UPDATE AA SET LZZIN = 1", dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 0);
    db->Close();

    // Opening the queue file directly shows that the row went into that file and not into a local
    // table named AA.
    auto queue = workspace().OpenDatabase(path("queue.CLD"));
    EXPECT_EQ(scalar(*queue, "SELECT LZZIC FROM A").toString(), "label");

    // A link whose file has gone is reported when it is used, not when the database opens.
    auto reopened = workspace().OpenDatabase(path("labels.CLD"));
    QFile::remove(path("queue2.CLD"));
    auto again = workspace().OpenDatabase(path("labels.CLD"));
    EXPECT_DAO_ERROR(again->Execute("DELETE * FROM AA", dbFailOnError), err::FileNotFound);
}

// An unknown file must be turned away by each way of opening it, with its bytes unchanged and no
// lock file left beside it.
TEST_F(DaoTest, FilesThatAreNotOurDatabasesAreRefusedUntouched)
{
    // Only the marker text at offset 4 matters here; the rest of the header stays zero.
    QByteArray jetHeader(2048, '\0');
    jetHeader.replace(4, 15, "Standard Jet DB");
    // The empty file needs its own case because SQLite itself accepts a file of no bytes as a new,
    // empty database.
    const std::pair<const char*, QByteArray> files[] = {
        {"text.CLD", "Label text, not a database\r\n"},
        {"empty.CLD", QByteArray()},
        {"jet.CLD", jetHeader},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_DAO_ERROR(workspace().OpenDatabase(path(name), true), err::UnrecognizedFormat);
        EXPECT_DAO_ERROR(workspace().OpenDatabase(path(name), false, true), err::UnrecognizedFormat);
        EXPECT_DAO_ERROR(DBEngine().CompactDatabase(path(name), path("out.CLD")), err::UnrecognizedFormat);
        EXPECT_EQ(contents(path(name)), bytes);
        EXPECT_FALSE(QFile::exists(path(name) + "-lock"));
    }
    // A missing file in an existing folder and a missing folder are different errors.
    EXPECT_DAO_ERROR(workspace().OpenDatabase(path("missing.CLD")), err::FileNotFound);
    EXPECT_DAO_ERROR(workspace().OpenDatabase(path("no/such/folder/x.CLD")), err::InvalidPath);
    // The text file from the loop is still there, and creating a database must not overwrite it.
    EXPECT_DAO_ERROR(workspace().CreateDatabase(path("text.CLD")), err::DatabaseExists);
}

// The error depends on what is asked for: an exclusive open that meets any other handle gets
// FileInUse, a shared open that meets an exclusive one gets CannotOpen.
TEST_F(DaoTest, ExclusiveOpensExcludeEveryOtherHandle)
{
    createLabelDatabase("labels.CLD")->Close();
    const QString file = path("labels.CLD");
    {
        auto shared1 = workspace().OpenDatabase(file);
        auto shared2 = workspace().OpenDatabase(file, false, true);
        EXPECT_DAO_ERROR(workspace().OpenDatabase(file, true), err::FileInUse);
        EXPECT_DAO_ERROR(DBEngine().CompactDatabase(file, path("out.CLD")), err::FileInUse);
    }
    {
        auto exclusive = workspace().OpenDatabase(file, true);
        EXPECT_DAO_ERROR(workspace().OpenDatabase(file), err::CannotOpen);
        EXPECT_DAO_ERROR(workspace().OpenDatabase(file, true, true), err::FileInUse);
    }
    // Getting the file exclusively shows that the handles of both blocks, and the opens that were
    // refused, have left no lock behind.
    auto again = workspace().OpenDatabase(file, true);
    again->Close();
    EXPECT_FALSE(QFile::exists(file + "-lock"));
}

TEST_F(DaoTest, AnotherProcessHoldsTheLockUntilItDies)
{
    createLabelDatabase("labels.CLD")->Close();
    const QString file = path("labels.CLD");
    // The pipe carries one byte from the child once it has the file open; without that signal the
    // parent might open the file first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        auto db = workspace().OpenDatabase(file, true);
        (void)!write(ready[1], "x", 1);
        // The child sleeps with the database open until it is killed, so it never closes the file
        // in the normal way.
        pause();
        _exit(0);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    EXPECT_DAO_ERROR(workspace().OpenDatabase(file), err::CannotOpen);
    kill(child, SIGKILL);
    // The signal alone does not mean the child is gone; the parent must wait for its end before it
    // expects the lock to be free.
    waitpid(child, nullptr, 0);
    auto db = workspace().OpenDatabase(file, true);
    EXPECT_TRUE(db->isOpen());
}

// A write that meets a lock another writer holds waits for it a while, saying so at once, and
// fails as locked when it is not let go in time.
TEST_F(DaoTest, AWaitForALockIsSaidAndEndsWhenTheLockGoesOrTimesOut)
{
    createLabelDatabase("labels.CLD")->Close();
    const QString file = path("labels.CLD");
    QStringList said;
    dao::SetLockWaitNotice([&said](const QString& waitedFor) { said << waitedFor; });
    auto db = workspace().OpenDatabase(file);
    // The first time is shorter than the layer is willing to wait and the second is longer, so one
    // write gets through and the other gives up.
    for (const int heldMs : {300, 4000}) {
        said.clear();
        std::atomic<bool> holding{false};
        std::thread other([&] {
            sqlite3* holder = nullptr;
            sqlite3_open_v2(QFile::encodeName(file).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr);
            // BEGIN IMMEDIATE takes the write lock at once, and it is held until the COMMIT after
            // the sleep.
            sqlite3_exec(holder, "BEGIN IMMEDIATE; INSERT INTO A (LZZIC) VALUES ('other')", nullptr, nullptr, nullptr);
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        });
        // Our write must not start before the other thread holds the lock, or it would succeed
        // without any wait.
        while (!holding)
            std::this_thread::yield();
        QElapsedTimer waited;
        waited.start();
        if (heldMs < 1000) {
            db->Execute("INSERT INTO A (LZZIC) VALUES ('ours')", dbFailOnError);
            // The clock starts a little after the lock was taken, so the wait can measure slightly
            // less than the time held; 50 ms allow for that.
            EXPECT_GE(waited.elapsed(), heldMs - 50);
        } else {
            EXPECT_DAO_ERROR(db->Execute("INSERT INTO A (LZZIC) VALUES ('late')", dbFailOnError), err::Locked);
            // The error has to come from the layer's own time limit, before the holder lets go at
            // 4000 ms.
            EXPECT_LT(waited.elapsed(), heldMs);
        }
        // The thread uses variables of this pass by reference and must end before they do; joining
        // also makes sure the lock is gone before the next pass.
        other.join();
        // One wait gives exactly one notice, naming the file that is waited for.
        EXPECT_EQ(said, QStringList{file}) << "held for " << heldMs << " ms";
    }
    // The notice refers to the local list `said`, so it has to be removed before the test returns.
    dao::SetLockWaitNotice({});
}

TEST_F(DaoTest, RepairKeepsTheData)
{
    auto db = createLabelDatabase("labels.CLD");
    db->Execute("INSERT INTO A (LZZIC) VALUES ('kept')", dbFailOnError);
    EXPECT_DAO_ERROR(DBEngine().RepairDatabase(path("labels.CLD")), err::FileInUse);
    db->Close();
    DBEngine().RepairDatabase(path("labels.CLD"));
    auto repaired = workspace().OpenDatabase(path("labels.CLD"));
    EXPECT_EQ(scalar(*repaired, "SELECT LZZIC FROM A").toString(), "kept");
    // The target exists already, and that is what gets reported, although the source is also open
    // at this point.
    EXPECT_DAO_ERROR(DBEngine().CompactDatabase(path("labels.CLD"), path("labels.CLD")), err::DatabaseExists);
}

TEST_F(DaoTest, CounterKeysMadeBySqlAreNeverReused)
{
    using namespace dao;
    auto db = workspace().CreateDatabase(path("ddl.cld"));
    // Here the counter comes from SQL and not from CreateField, and it must end up with the same
    // attribute and the same numbering.
    db->Execute("CREATE TABLE [SD_] (G_TZZPC COUNTER CONSTRAINT G_TZZPK PRIMARY KEY)");
    auto table = db->TableDefs("SD_");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Fields("G_TZZPC")->Attributes & dbAutoIncrField);
    for (int i = 0; i < 3; ++i)
        db->Execute("INSERT INTO SD_ (G_TZZPC) VALUES (Null)");
    // Three Null inserts have given 1, 2 and 3. With 3 deleted, the next Null must give 4, not 3
    // again.
    db->Execute("DELETE * FROM SD_ WHERE G_TZZPC = 3");
    db->Execute("INSERT INTO SD_ (G_TZZPC) VALUES (Null)");
    auto rs = db->OpenRecordset("SELECT Max(G_TZZPC) AS M FROM SD_", dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("M").Value().toInt(), 4);
}

// Two reads of the same SQL text are open at once and must not share one compiled statement:
// stepping the inner one would then move or end the outer one.
TEST_F(DaoTest, NestedReadsOfOneStatementRunBothLoopsToTheirEnds)
{
    auto db = createLabelDatabase("labels.CLD");
    for (int n = 1; n <= 3; ++n)
        db->Execute(QStringLiteral("INSERT INTO A (LZZIN) VALUES (%1)").arg(n), dbFailOnError);
    const QString sql = QStringLiteral("SELECT LZZIN FROM A ORDER BY LZZIN");
    Connection& connection = db->connection();
    QStringList visited;
    Statement outer = connection.prepare(sql);
    while (outer.step()) {
        QString inner;
        Statement nested = connection.prepare(sql);
        while (nested.step())
            inner += nested.value(0).toString();
        visited << outer.value(0).toString() + ':' + inner;
    }
    EXPECT_EQ(visited, QStringList({"1:123", "2:123", "3:123"}));
    connection.clearStatements();  // while one is in use, it stays valid until given back
    Statement again = connection.prepare(sql);
    Statement during = connection.prepare(sql);
    connection.clearStatements();
    ASSERT_TRUE(during.step());
    EXPECT_EQ(during.value(0).toInt(), 1);
}

// Statements are kept for reuse by their text. One that is used again and again must survive a
// thousand others that are each used once.
TEST_F(DaoTest, StatementsUsedAgainStayCompiledWhileManyOthersComeAndGo)
{
    auto db = createLabelDatabase("labels.CLD");
    Connection& connection = db->connection();
    const QString used = QStringLiteral("SELECT count(*) FROM A");
    Statement during = connection.prepare(QStringLiteral("SELECT 0"));  // in use while it is dropped
    for (int n = 1; n <= 1000; ++n) {
        // The temporary goes back at the end of this line, so each pass leaves one more idle
        // statement to be kept or dropped.
        connection.prepare(QStringLiteral("SELECT %1").arg(n)).step();
        Statement again = connection.prepare(used);
        again.step();
        // A statement compiled anew would count its first run.
        EXPECT_EQ(sqlite3_stmt_status(again.raw(), SQLITE_STMTSTATUS_RUN, 0), n) << "after " << n << " others";
    }
    ASSERT_TRUE(during.step());
    EXPECT_EQ(during.value(0).toInt(), 0);
}

namespace {

// A child process adds 100,000 labels to `file` in one transaction and is killed with signal 9
// halfway through, once the transaction has spilled changed pages into the file (its page cache
// is kept small, as a transaction larger than the cache would).
void KillWriterMidTransaction(const QString& file)
{
    int halfway[2];
    ASSERT_EQ(pipe(halfway), 0);
    const pid_t child = fork();
    if (child == 0) {
        auto db = DBEngine().Workspaces(0).OpenDatabase(file);
        // With few pages cached, SQLite must write changed pages to the file before the commit, so
        // the file really is half changed when the child dies.
        db->connection().exec("PRAGMA cache_size = 50");
        db->BeginTrans();
        for (int n = 0; n < 100000; ++n) {
            db->Execute(QStringLiteral("INSERT INTO A (LZZIC, LZZIN, LZZC1) VALUES ('CID-%1', 1, '%2')")
                            .arg(n)
                            .arg(QString(200, QChar('x'))));
            // The signal comes halfway, so plenty of inserts remain before the commit when the
            // parent sends the kill.
            if (n == 50000)
                (void)!write(halfway[1], "x", 1);
        }
        db->CommitTrans();
        _exit(0);
    }
    char signal = 0;
    ASSERT_EQ(read(halfway[0], &signal, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(halfway[0]);
    close(halfway[1]);
    // A child that reached its commit would end through _exit, so an end by signal shows that the
    // transaction was cut off.
    ASSERT_TRUE(WIFSIGNALED(status));
    QFile journal(file + "-journal");
    char first = 0;
    // SQLite rolls back from a journal whose header is intact. An empty or zeroed one would mean
    // there is nothing to undo, and the tests built on this would prove nothing.
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly) && journal.getChar(&first) && first != 0)
        << "the transaction left no journal to roll back";
}

}  // namespace

TEST_F(DaoTest, AWriterKilledMidTransactionLeavesTheFileAsBefore)
{
    const QString file = path("labels.CLD");
    {
        auto db = createLabelDatabase("labels.CLD");
        db->Execute("INSERT INTO A (LZZIC) VALUES ('before')", dbFailOnError);
    }
    // The answer is exactly "before" only if none of the child's CID rows has stayed in the table.
    const auto labels = [](Database& db) { return scalar(db, "SELECT group_concat(LZZIC) FROM A").toString(); };

    // Read-only first: the open rolls the transaction back, then reads the file as it was.
    KillWriterMidTransaction(file);
    EXPECT_EQ(labels(*workspace().OpenDatabase(file, false, true)), "before");
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    KillWriterMidTransaction(file);
    EXPECT_EQ(labels(*workspace().OpenDatabase(file)), "before");

    // Where the folder may not be written, the rollback cannot be done and the error says why.
    KillWriterMidTransaction(file);
    const QFile::Permissions writable = QFileInfo(dir_.path()).permissions();
    // Without write permission on the folder no file in it can be deleted, so the journal cannot
    // be cleared away after a rollback.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    for (const bool readOnly : {true, false}) {
        try {
            workspace().OpenDatabase(file, false, readOnly);
            ADD_FAILURE() << "opened a file with an unfinished transaction";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, err::CannotOpen);
            EXPECT_TRUE(error.Description.contains("in the middle of a change")) << error.Description.toStdString();
        }
    }
    // The permissions go back before the last open, which then does the rollback and shows that
    // the refused opens did no damage.
    QFile::setPermissions(dir_.path(), writable);
    EXPECT_EQ(labels(*workspace().OpenDatabase(file, false, true)), "before");
}

TEST_F(DaoTest, ValuesBindToPlaceholdersAsTheirJetTypes)
{
    auto db = createLabelDatabase("labels.CLD");
    const QString insert = QStringLiteral("INSERT INTO A (LZZIC, LZZPR, LZZIN, G_TZZSD, LZZC1) VALUES (?, ?, ?, ?, ?)");
    // The first text holds a quote and a whole DELETE statement; bound as a value it must be
    // stored as it stands and never be read as SQL.
    db->Execute(insert,
                {"O'Neil'); DELETE * FROM A; --", true, 7, QDateTime(QDate(2010, 12, 31), QTime(14, 0)), QVariant()},
                dbFailOnError);
    // A question mark inside a bound value is not a placeholder, and a date without a time is
    // stored as midnight.
    db->Execute(insert, {"it's ?", false, 8, QDate(2011, 1, 2), "memo"}, dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 1);
    EXPECT_EQ(scalar(*db,
                     "SELECT group_concat(LZZIC || '|' || LZZPR || '|' || LZZIN || '|' || G_TZZSD || '|' || "
                     "ifnull(LZZC1, 'Null'), ';') FROM A")
                  .toString(),
              "O'Neil'); DELETE * FROM A; --|-1|7|2010-12-31 14:00:00|Null;it's ?|0|8|2011-01-02 00:00:00|memo");
    // The quoted '?' is plain text, so there are two placeholders for the two values. The bound
    // True must match the stored -1: row one goes from 7 to 17, row two stays at 8.
    db->Execute("UPDATE A SET LZZIN = LZZIN + ? WHERE LZZIC = '?' OR LZZPR = ?", {10, true});
    EXPECT_EQ(scalar(*db, "SELECT group_concat(LZZIN) FROM A").toString(), "17,8");
    EXPECT_DAO_ERROR(db->Execute(insert, {"too few"}), err::TooFewParameters);
    // One value too many gives the same error as too few: the number of values has to equal the
    // number of placeholders.
    EXPECT_DAO_ERROR(db->Execute("DELETE * FROM A", QVariantList{1}), err::TooFewParameters);
    EXPECT_DAO_ERROR(db->Execute("SELECT * FROM A WHERE LZZIN = ?", QVariantList{1}), err::CannotExecuteSelect);
}

// A table of very many columns reads in time proportional to its text: its fields are appended
// through a set of their names, not each compared with every other.
TEST(JetDdl, AWideTableIsReadInTimeProportionalToItsColumns)
{
    const auto readingTime = [](int count) {
        QStringList columns;
        for (int column = 1; column <= count; ++column)
            columns << QStringLiteral("F%1 MEMO").arg(column);
        QElapsedTimer timer;
        // The clock starts once the column list is built, so that building it does not count as
        // reading time.
        timer.start();
        const auto table = TableDefOfCreateTable("CREATE TABLE Wide (" + columns.join(", ") + ")");
        const qint64 elapsed = timer.nsecsElapsed();
        EXPECT_EQ((*table)->Fields().Count(), count);
        return elapsed;
    };
    const qint64 narrow = readingTime(10000);
    const qint64 wide = readingTime(40000);
    // Four times the columns should take about 4 times as long, while comparing each name with
    // every other would take about 16 times; the limit of 8 lies between the two and leaves room
    // for uneven timing.
    EXPECT_LT(wide, narrow * 8) << "four times the columns, " << double(wide) / double(narrow) << " times the time";
    // The set of names must still find a repeat that differs in case and does not directly follow
    // the first.
    EXPECT_DAO_ERROR(TableDefOfCreateTable("CREATE TABLE Twice (F1 MEMO, G MEMO, f1 LONG)"), err::FieldDefinedTwice);
}
