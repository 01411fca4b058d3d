/*
 * Checks how the layer treats numbers that lie outside a field's range, both when a file already
 * holds one and when a statement writes one. The first test builds a database through the layer,
 * plants the number with raw SQLite calls, then reads it back through a recordset. The second
 * writes such values through Execute, inside and after a RulesCheckedAtSource scope.
 */
#include <QFileInfo>
#include <sqlite3.h>

#include "DaoTestSupport.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

using namespace dao;

namespace {

struct RangeCase {
    const char* column;
    sqlite3_int64 value;
};

// Writes `value` into `column` of every row of A behind the layer's back, past its checks, as a
// file written by other means may hold it.
void WriteRaw(const QString& file, const char* column, sqlite3_int64 value)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // Holds for this connection only, so the layer's own connections still apply their checks.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr);
    // Triggers that guard the column are dropped too, so only the stored number is odd.
    sqlite3_stmt* triggers = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &triggers, nullptr);
    // The names are gathered and the query finalized before anything is dropped, because SQLite
    // refuses to drop a trigger while a SELECT is still running on the same connection.
    QStringList names;
    while (sqlite3_step(triggers) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(triggers, 0)));
    sqlite3_finalize(triggers);
    for (const QString& name : names)
        sqlite3_exec(db, ("DROP TRIGGER \"" + name + "\"").toUtf8().constData(), nullptr, nullptr, nullptr);
    // The column name is spliced in because SQLite can bind values but not identifiers.
    const QByteArray update = QByteArray("UPDATE A SET ") + column + " = " + QByteArray::number(value);
    ASSERT_EQ(sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class StoredRangeTest : public DaoTest {};

}  // namespace

TEST_F(StoredRangeTest, ANumberItsFieldCannotHoldRaisesOverflowNamingTheFieldInsteadOfWrapping)
{
    // LZZIN is tried one step past each end of the 16-bit range (-32768 to 32767), LZZUN one below
    // the 32-bit minimum of -2147483648 and far above its maximum.
    const RangeCase cases[] = {{"LZZUN", 99999999999LL}, {"LZZUN", -2147483649LL}, {"LZZIN", 32768}, {"LZZIN", -32769}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value in the name, as in range32768.CLD, gives each case its own file.
        const QString file = path(QString("range%1.CLD").arg(c.value));
        createLabelDatabase(QFileInfo(file).fileName())
            ->Execute("INSERT INTO A (LZZIC, LZZIN, LZZUN) VALUES ('one', 1, 1)", dbFailOnError);
        WriteRaw(file, c.column, c.value);
        auto db = workspace().OpenDatabase(file, false, true);
        auto rs = db->OpenRecordset("A", dbOpenDynaset);
        try {
            (void)rs->Fields(c.column).Value();
            ADD_FAILURE() << "the number was read as " << rs->Fields(c.column).Value().toLongLong();
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, err::NumericOverflow);
            EXPECT_TRUE(error.Description.contains(c.column)) << error.Description.toStdString();
        }
    }
}

TEST_F(StoredRangeTest, RowsCopiedWithTheirRulesCheckedAtTheSourceSkipTheRulesOnlyWhileTheCopyLasts)
{
    auto db = createLabelDatabase("copies.CLD");
    db->Execute("INSERT INTO A (LZZIC, LZZIN, LZZPR) VALUES ('one', 1, 0)", dbFailOnError);
    // One statement text inside and after: the statement kept from inside must not keep skipping.
    const QString write = "UPDATE A SET LZZIN = ?, LZZPR = ?";
    {
        // Rules are skipped for as long as this object lives, so the braces set the extent: 40000
        // and 5 are stored as given.
        const RulesCheckedAtSource copy(db->connection());
        db->Execute(write, {40000, 5}, dbFailOnError);
    }
    EXPECT_EQ(scalar(*db, "SELECT LZZIN FROM A").toInt(), 40000);
    EXPECT_EQ(scalar(*db, "SELECT LZZPR FROM A").toInt(), 5);
    // The same text now fails, as 40001 is above 32767.
    EXPECT_THROW(db->Execute(write, {40001, 5}, dbFailOnError), VbError);
    // With LZZIN in range the statement passes, and the 5 given for LZZPR is stored as -1, the
    // form of Yes.
    db->Execute(write, {2, 5}, dbFailOnError);
    EXPECT_EQ(scalar(*db, "SELECT LZZIN FROM A").toInt(), 2);
    EXPECT_EQ(scalar(*db, "SELECT LZZPR FROM A").toInt(), -1);
}
