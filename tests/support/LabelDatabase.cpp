/*
 * Gives each label test its own log, no popups, an empty error record and default cable IDs, then
 * makes, opens and reads databases in the test's folder. Methods that take a database name resolve
 * it through path(), while contents(), writeFile() and databaseText() expect a whole file path.
 * Most reading goes through an open dao database, but databaseText() opens the file with SQLite
 * directly.
 */
#include "support/LabelDatabase.h"

#include <QFile>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "core/data/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_CID.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "session/M_DBCreate.h"

void LabelDatabaseTest::SetUp()
{
    ProgramFolderTest::SetUp();
    gShowPopups = false;
    gErrRec = {};
    ELogSetPath(path("log.txt"));
    ELogOpenClose(true);
    gCIDDefault = CIDDefaults();
    gSQL_Init();
}

void LabelDatabaseTest::TearDown()
{
    // Closed before the base lets go of the program folder, so no open log carries over into the
    // next test.
    ELogOpenClose(false);
    ProgramFolderTest::TearDown();
}

QString LabelDatabaseTest::makeDatabase(const QString& name, bool upgraded)
{
    const QString file = path(name);
    // EXPECT, not ASSERT: a fatal gtest check returns without a value, and this method has to
    // answer the path. After a failed creation it therefore still runs on.
    EXPECT_TRUE(DBMakeStruct(file)) << gErrRec.Description.toStdString();
    if (upgraded)
        addUpgradeColumns(file);
    return file;
}

void LabelDatabaseTest::addUpgradeColumns(const QString& file)
{
    EXPECT_TRUE(DBUpgradeColumnsAdd(file, "A", DBUpgradeLabelColumns()));
}

dao::DatabasePtr LabelDatabaseTest::open(const QString& name, bool exclusive)
{
    return DBWorkspace().OpenDatabase(path(name), exclusive);
}

dao::DatabasePtr LabelDatabaseTest::openInSlot(qint16 slot, const QString& name)
{
    makeDatabase(name);
    dao::DatabasePtr db = open(name);
    gSlots[slot].Reset();
    gDBSlots[slot].Path = path(name);
    return db;
}

QStringList LabelDatabaseTest::logLines() const
{
    // Skipping empty parts drops the piece after the last line end: "a\r\nb\r\n" gives two lines.
    // A log that cannot be read gives an empty list.
    return QString::fromLatin1(contents(path("log.txt"))).split("\r\n", Qt::SkipEmptyParts);
}

QVariant LabelDatabaseTest::scalar(dao::Database& db, const QString& sqliteSql)
{
    dao::Statement statement = db.connection().prepareOnce(sqliteSql);
    return statement.step() ? statement.value(0) : QVariant();
}

QStringList LabelDatabaseTest::adjacency(dao::Database& db, qint32 cable)
{
    QStringList rows;
    const dao::RecordsetPtr rs =
        db.OpenRecordset("SELECT REPC, OEPC FROM TEAL_ WHERE CPC = " + QString::number(cable) + " ORDER BY G_TZZPC",
                         dao::dbOpenSnapshot);
    for (; !rs->EOF_(); rs->MoveNext())
        rows << rs->Fields(0).Value().toString() + ">" + rs->Fields(1).Value().toString();
    return rows;
}

QByteArray LabelDatabaseTest::contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void LabelDatabaseTest::writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

namespace {

QStringList rowsOf(sqlite3* db, const QByteArray& sql)
{
    QStringList rows;
    sqlite3_stmt* stmt = nullptr;
    // A statement that does not compile answers its error message as the only row, so the failure
    // shows up in the compared text.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        // A NULL column joins as empty text, so the row (1, NULL, x) reads "1||x", just as it
        // would with an empty string in the middle.
        for (int column = 0; column < sqlite3_column_count(stmt); ++column)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
        rows << values.join('|');
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace

QString LabelDatabaseTest::databaseText(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle has to be
        // closed too.
        sqlite3_close(db);
        return "cannot be opened";
    }
    QStringList text;
    for (const QString& table : rowsOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        text << rowsOf(db, "SELECT sql FROM sqlite_master WHERE name = '" + table.toUtf8() + "'");
        text << rowsOf(db, "SELECT * FROM \"" + table.toUtf8() + "\"");
    }
    sqlite3_close(db);
    return text.join('\n');
}
