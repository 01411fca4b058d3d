// A label database and the standard sqlite3 tool: the tool reads every table; without the
// layer's extension it is refused whatever would need the text order, so it cannot leave an
// index in another order; with the extension loaded it checks and writes the file as the
// program does.  A file of an earlier version (SQLite's ASCII-only NOCASE, Yes/No written as 1)
// is brought under the rules when it is opened.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"
#include "support/TestPaths.h"

namespace {

struct FitCase {
    const char* value;  // SQLite's SQL
    bool fits;
};

using namespace dao;

const QStringList Names = {"Émile", "emile", "Zoë", "Ärger", "Øresund", "Łódź", "zebra"};

struct ToolRun {
    int exitCode;
    QString output;  // standard output and error
};

class SqliteTool : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file = makeDatabase("tool.CLD");
        auto db = open("tool.CLD");
        for (const QString& name : Names)
            db->Execute(
                QStringLiteral("INSERT INTO A (LZZIT1, LZZIC, G_TZZSD) VALUES ('%1', 'program', #1/2/2010#)").arg(name),
                dbFailOnError);
    }

    // The tool on the file (or on `other`), with the layer's extension loaded or not.
    ToolRun tool(const QString& sql, bool withExtension, const QString& other = QString()) const
    {
        QStringList arguments;
        if (withExtension)
            arguments << "-cmd"
                      << ".load " + ProgramDir() + "/libjetsql";
        arguments << (other.isEmpty() ? file : other) << sql;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("sqlite3", arguments);
        process.waitForFinished(30000);
        return {process.exitCode(), QString::fromUtf8(process.readAll()).trimmed()};
    }

    // The names of table A the program finds in its order, one Jet query.
    QString programOrder(const QString& where = QString())
    {
        QStringList names;
        auto db = open("tool.CLD");
        for (auto rs = db->OpenRecordset("SELECT LZZIT1 FROM A " + where + " ORDER BY LZZIT1", dbOpenSnapshot);
             !rs->EOF_(); rs->MoveNext())
            names << rs->Fields("LZZIT1").Value().toString();
        return names.join(u',');
    }

    QString file;
};

TEST_F(SqliteTool, ReadsEveryTableAndIsRefusedWhatWouldNeedTheTextOrder)
{
    const ToolRun tables = tool("SELECT name FROM sqlite_master WHERE type = 'table'", false);
    ASSERT_EQ(tables.exitCode, 0) << tables.output.toStdString();
    for (const QString& table : tables.output.split('\n')) {
        const ToolRun rows = tool(QStringLiteral("SELECT * FROM \"%1\"").arg(table), false);
        EXPECT_EQ(rows.exitCode, 0) << table.toStdString() << ": " << rows.output.toStdString();
    }
    EXPECT_TRUE(tool("SELECT LZZIT1 FROM A", false).output.contains("Łódź"));

    for (const char* refused : {"PRAGMA integrity_check", "SELECT LZZIT1 FROM A ORDER BY LZZIT1",
                                "INSERT INTO A (LZZIT1) VALUES ('Ångström')", "UPDATE A SET LZZIT1 = 'x'",
                                "DELETE FROM A WHERE G_TZZPC = 1"}) {
        const ToolRun run = tool(refused, false);
        EXPECT_NE(run.exitCode, 0) << refused;
        EXPECT_TRUE(run.output.contains("no such collation sequence: JETTEXT"))
            << refused << ": " << run.output.toStdString();
    }
    // Where neither is needed it writes, and the Yes/No rule holds for it too.
    const ToolRun flag = tool("UPDATE C SET SZZU1 = 5", false);
    EXPECT_EQ(flag.exitCode, 0) << flag.output.toStdString();
    EXPECT_EQ(tool("SELECT SZZU1 FROM C", false).output, "-1");
    EXPECT_EQ(programOrder(), "Ärger,emile,Émile,Łódź,Øresund,zebra,Zoë");
}

TEST_F(SqliteTool, WithTheExtensionChecksAndWritesTheFileAsTheProgramDoes)
{
    ASSERT_TRUE(QFileInfo::exists(ProgramDir() + "/libjetsql.so")) << "build the target jetsql";
    EXPECT_EQ(tool("PRAGMA integrity_check", true).output, "ok");
    const ToolRun write = tool(
        "INSERT INTO A (LZZIT1, LZZIC, G_TZZSD) VALUES ('ångström', 'tool', '3/1/2011'); "
        "UPDATE A SET LZZIT1 = 'ZOË' WHERE LZZIT1 = 'zoë'; DELETE FROM A WHERE LZZIT1 = 'ZEBRA'",
        true);
    ASSERT_EQ(write.exitCode, 0) << write.output.toStdString();
    EXPECT_EQ(tool("PRAGMA integrity_check", true).output, "ok");

    EXPECT_EQ(programOrder(), "ångström,Ärger,emile,Émile,Łódź,Øresund,ZOË");
    EXPECT_EQ(programOrder("WHERE LZZIT1 = 'ÅNGSTRÖM'"), "ångström");
    EXPECT_EQ(programOrder("WHERE LZZIT1 >= 'a' AND LZZIT1 < 'b'"), "ångström,Ärger");
    auto db = open("tool.CLD");
    EXPECT_EQ(scalar(*db, "SELECT G_TZZSD FROM A WHERE LZZIC = 'tool'").toString(), "2011-01-03 00:00:00");
}

// An index in another order than the one its file declares is rebuilt by a repair, and a
// compacted copy gets every index rebuilt.
TEST_F(SqliteTool, RepairAndCompactRebuildTheIndexes)
{
    const ToolRun disordered = tool(
        "PRAGMA writable_schema = ON; "
        "UPDATE sqlite_master SET sql = replace(sql, '\"LZZIT1\" TEXT(30) COLLATE JETTEXT', "
        "'\"LZZIT1\" TEXT(30) COLLATE BINARY') WHERE name = 'A'; "
        "PRAGMA writable_schema = OFF;",
        false);
    ASSERT_EQ(disordered.exitCode, 0) << disordered.output.toStdString();
    EXPECT_NE(tool("PRAGMA integrity_check", true).output, "ok");
    const QString compacted = path("compacted.CLD");
    DBEngine().CompactDatabase(file, compacted);
    DBEngine().RepairDatabase(file);
    EXPECT_EQ(tool("PRAGMA integrity_check", true).output, "ok");
    EXPECT_EQ(tool("PRAGMA integrity_check", true, compacted).output, "ok");
}

// A file as an earlier version wrote it: NOCASE declared, number types checked in the earlier
// form, a Yes/No of 1, no rule triggers.
TEST_F(SqliteTool, AnEarlierFileIsBroughtUnderTheRulesWhenItOpens)
{
    const ToolRun aged = tool(
        "PRAGMA writable_schema = ON; "
        "UPDATE sqlite_master SET sql = replace(replace(sql, 'COLLATE JETTEXT', 'COLLATE NOCASE'), "
        "'NOT IN (''text'',''blob'')', 'IN (''integer'',''real'',''null'')') "
        "WHERE type = 'table'; "
        "DELETE FROM sqlite_master WHERE type = 'trigger'; "
        "PRAGMA writable_schema = OFF;",
        false);
    ASSERT_EQ(aged.exitCode, 0) << aged.output.toStdString();
    const ToolRun written = tool("UPDATE C SET SZZU1 = 1", false);
    ASSERT_EQ(written.exitCode, 0) << written.output.toStdString();

    auto db = open("tool.CLD");
    EXPECT_EQ(
        scalar(
            *db,
            "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE NOCASE%' AND name NOT LIKE '\\_dao\\_%' ESCAPE '\\'")
            .toInt(),
        0);
    EXPECT_EQ(
        scalar(*db, "SELECT count(*) FROM sqlite_master WHERE instr(sql, 'IN (''integer'',''real'',''null'')') > 0")
            .toInt(),
        0);
    EXPECT_EQ(scalar(*db, "SELECT group_concat(SZZU1) FROM C").toString(), "-1");
    EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), "ok");
    db->Execute("INSERT INTO C (SZZU1) VALUES (3)", dbFailOnError);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM C WHERE SZZU1 = -1").toInt(), 2);
    db.reset();
    EXPECT_EQ(programOrder("WHERE LZZIT1 > 'e' AND LZZIT1 < 'f'"), "emile,Émile");
    const ToolRun text = tool("UPDATE A SET G_TZZV = 'abc'", true);
    EXPECT_NE(text.exitCode, 0);
    EXPECT_TRUE(text.output.contains("CHECK constraint failed: 3464:G_TZZV")) << text.output.toStdString();
}

// A Text field's length is counted as the program counts it, by the tool with the extension
// or without it: a character outside the basic plane counts as two, a NUL as one.
TEST_F(SqliteTool, CountsTextLengthsAsTheProgramDoes)
{
    {
        // No zero-length rule nor index, so that the tool without the extension may write it.
        auto db = open("tool.CLD");
        auto table = db->CreateTableDef("W");
        auto field = table->CreateField("T", dbText, 10);
        field->AllowZeroLength = true;
        table->Fields().Append(field);
        db->TableDefs().Append(table);
    }
    const FitCase writes[] = {
        {"'ÄÖÜäöüßéèê'", true},
        {"'abcdefgh😀'", true},
        {"'abc' || char(0) || 'defghi'", true},
        {"'abc' || char(0) || 'defghij'", false},
        {"'abcdefghi😀'", false},
        {"'abcdefghi😀j'", false},
    };
    for (const bool withExtension : {false, true})
        for (const auto& w : writes) {
            const ToolRun run =
                tool(QStringLiteral("INSERT INTO W (T) VALUES (%1)").arg(QString::fromUtf8(w.value)), withExtension);
            EXPECT_EQ(run.exitCode == 0, w.fits)
                << w.value << (withExtension ? " with" : " without") << " the extension";
            if (!w.fits) {
                EXPECT_TRUE(run.output.contains("CHECK constraint failed: 3163:T")) << run.output.toStdString();
            }
        }
    EXPECT_EQ(tool("SELECT count(*) FROM W", false).output, "6");
}

// A Text length rule as an earlier version wrote it (SQLite's count) is rewritten when the file
// opens, except for a column holding a value only that count let in: it keeps the value, and its
// rule is rewritten at the first opening after the value fits.
TEST_F(SqliteTool, AnEarlierTextLengthRuleIsRewrittenWhereTheValuesFit)
{
    const ToolRun aged = tool(
        "CREATE TABLE W (\"T\" TEXT(10) COLLATE JETTEXT CONSTRAINT \"3163:T\" CHECK (length(\"T\") <= 10), "
        "\"U\" TEXT(10) COLLATE JETTEXT CONSTRAINT \"3163:U\" CHECK (length(\"U\") <= 10)); "
        "INSERT INTO W VALUES ('abcdefghi😀', 'abc')",
        true);
    ASSERT_EQ(aged.exitCode, 0) << aged.output.toStdString();

    auto db = open("tool.CLD");
    const QString definition = scalar(*db, "SELECT sql FROM sqlite_master WHERE name = 'W'").toString();
    EXPECT_TRUE(definition.contains("CHECK (length(\"T\") <= 10)")) << definition.toStdString();
    EXPECT_FALSE(definition.contains("CHECK (length(\"U\") <= 10)")) << definition.toStdString();
    EXPECT_EQ(scalar(*db, "SELECT T FROM W").toString(), "abcdefghi😀");
    EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), "ok");
    try {
        db->Execute("UPDATE W SET U = 'abcdefghi😀'", dbFailOnError);
        ADD_FAILURE() << "an 11-unit text went into a Text(10) field";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, err::FieldTooSmall);
    }

    db.reset();
    open("tool.CLD")->Execute("UPDATE W SET T = 'abc'", dbFailOnError);
    db = open("tool.CLD");
    const QString fitting = scalar(*db, "SELECT sql FROM sqlite_master WHERE name = 'W'").toString();
    EXPECT_FALSE(fitting.contains("CHECK (length(\"T\") <= 10)")) << fitting.toStdString();
}

}  // namespace
