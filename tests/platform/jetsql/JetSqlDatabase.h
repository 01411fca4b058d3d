/*
 * Gives each test two fresh SQLite files with a few known rows, and answers the translator's
 * questions about their tables and columns. A test passes the fixture itself as the schema when it
 * translates Jet SQL, then runs the result on db through execute or rowsOf and compares the text
 * that comes back. The table definitions in SetUp and the lists in linkedTable and columnNames
 * describe the same tables, so they have to change together.
 */
#pragma once
#include "platform/dao/JetSql.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A small label database on a real SQLite file, laid out as the layer stores it (Text columns
// COLLATE JETTEXT, Yes/No as -1/0, dates as ISO text, counter keys), with a second file attached
// as "lnk1" whose tables A and B the local names AA and BA stand for.
class JetSqlDatabase : public ::testing::Test, public JetSqlSchema {
protected:
    // Functions and collations belong to a connection in SQLite, so they are registered on db
    // before the script and the tests use them. The rows carry explicit keys, and AUTOINCREMENT
    // goes on from the highest: the next row of A gets 4, that of B gets 3 and that of lnk1.A gets
    // 101. Expected rows in the tests rest on these numbers.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(sqlite3_open(folder.filePath("labels.db").toUtf8().constData(), &db), SQLITE_OK);
        RegisterJetFunctions(db);
        ASSERT_TRUE(execute(QStringLiteral(R"(
CREATE TABLE A (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, G_TZZSD TEXT, LZZIC TEXT COLLATE JETTEXT,
  LZZIT1 TEXT COLLATE JETTEXT, LZZIN INTEGER, LZZPR INTEGER, LZZTA INTEGER, LZZAPPI INTEGER,
  LZZBPPI INTEGER, LZZST INTEGER, LZZTY TEXT COLLATE JETTEXT, LZZC1 TEXT COLLATE JETTEXT);
INSERT INTO A VALUES (1, '2010-12-31 14:00:00', 'A1-01', 'Rack 1', 5, -1, 0, 1, 2, 1, 'KT7-W', 'rack''s end');
INSERT INTO A VALUES (2, '2011-01-01 00:00:00', 'b2-02', 'rack 2', 12, 0, -1, 2, 0, 0, 'KT7-B', NULL);
INSERT INTO A VALUES (3, '2009-05-06 08:30:00', 'C3_x%', 'Éclair', 7, -1, -1, 0, 1, 2, 'KT7-B/L', '50% off');
CREATE TABLE TEQ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, TEQNA TEXT COLLATE JETTEXT, TEQEQBC INTEGER);
INSERT INTO TEQ VALUES (1, 'Rack 1', 255), (2, 'Panel B', 0);
CREATE TABLE SD_ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, NA TEXT COLLATE JETTEXT, "NO" TEXT COLLATE JETTEXT);
INSERT INTO SD_ VALUES (1, 'Audio', 'N1'), (2, 'Video', 'N2');
CREATE TABLE B (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, YZZNA TEXT COLLATE JETTEXT, YZZLI INTEGER);
INSERT INTO B VALUES (1, 'CLASSIC', 1), (2, 'O''Brien', 2);
ATTACH DATABASE ')") + folder.filePath("queue.db")
                            + QStringLiteral(R"(' AS lnk1;
CREATE TABLE lnk1.A (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, G_TZZSD TEXT, LZZIC TEXT COLLATE JETTEXT,
  LZZIT1 TEXT COLLATE JETTEXT, LZZIN INTEGER, LZZPR INTEGER, LZZTA INTEGER, LZZAPPI INTEGER,
  LZZBPPI INTEGER, LZZST INTEGER, LZZTY TEXT COLLATE JETTEXT, LZZC1 TEXT COLLATE JETTEXT);
INSERT INTO lnk1.A (G_TZZPC, LZZIC, LZZAPPI) VALUES (100, 'Q-100', 7);
CREATE TABLE lnk1.B (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, YZZNA TEXT COLLATE JETTEXT, YZZLI INTEGER);
)")));
    }

    // Runs even after a fatal failure in SetUp; db may then still be null, which sqlite3_close
    // accepts.
    void TearDown() override { sqlite3_close(db); }

    // The name returned is already quoted and qualified with its schema, ready to stand in SQLite
    // text. Lookup ignores case, and nullopt marks a table that is not linked.
    std::optional<QString> linkedTable(const QString& localName) const override
    {
        static const QHash<QString, QString> links = {{"AA", R"("lnk1"."A")"}, {"BA", R"("lnk1"."B")"}};
        const auto link = links.constFind(localName.toUpper());
        return link == links.constEnd() ? std::nullopt : std::optional<QString>(*link);
    }

    // Names come in the order of the CREATE TABLE statements, which a spelt-out star depends on. A
    // table that is not listed gives an empty list.
    QStringList columnNames(const QString& table) const override
    {
        static const QStringList labels = {"G_TZZPC", "G_TZZSD", "LZZIC",   "LZZIT1", "LZZIN", "LZZPR",
                                           "LZZTA",   "LZZAPPI", "LZZBPPI", "LZZST",  "LZZTY", "LZZC1"};
        static const QStringList layouts = {"G_TZZPC", "YZZNA", "YZZLI"};
        static const QHash<QString, QStringList> columns = {{"A", labels},
                                                            {"AA", labels},
                                                            {"B", layouts},
                                                            {"BA", layouts},
                                                            {"TEQ", {"G_TZZPC", "TEQNA", "TEQEQBC"}},
                                                            {"SD_", {"G_TZZPC", "NA", "NO"}}};
        return columns.value(table.toUpper());
    }

    // The rows of a SQLite query: the column names, then each row, fields split by '|' and rows
    // by "; ", Null as NULL.  A failing query gives "error: " and SQLite's message.
    QString rowsOf(const QString& query) const
    {
        // Only the first statement of the text is run, since the pointer to the rest is not asked
        // for.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        QStringList rows;
        // Column names are known before the first step, so a query without rows still gives its
        // header, such as "G_TZZPC".
        QStringList header;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            header << QString::fromUtf8(sqlite3_column_name(statement, i));
        rows << header.join(u'|');
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList fields;
            // The type is tested first because sqlite3_column_text returns a null pointer for
            // NULL, which would look like an empty text.
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                fields << (sqlite3_column_type(statement, i) == SQLITE_NULL
                               ? QStringLiteral("NULL")
                               : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            rows << fields.join(u'|');
        }
        // Finalizing a statement whose step failed reports that same error again, so
        // sqlite3_errmsg below still describes it.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return rows.join(QStringLiteral("; "));
    }

    // Runs SQLite statements; false (with SQLite's message) when SQLite refuses one.
    bool execute(const QString& statements) const
    {
        // SQLite allocates the message on failure and leaves it null on success; sqlite3_free
        // takes both.
        char* message = nullptr;
        const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK)
            ADD_FAILURE() << message << "\nin: " << statements.toStdString();
        sqlite3_free(message);
        return rc == SQLITE_OK;
    }

    // Deletes both files when the fixture is destroyed, which is after TearDown has closed them.
    QTemporaryDir folder;
    sqlite3* db = nullptr;
};
