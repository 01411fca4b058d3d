/*
 * Exports small reports to files and reads the files back to check what was written. Records reach
 * the exporters through interchangeable sources: a table in memory, a database record set, a
 * stream that is read once, or a function that makes up values. Page formats go through a
 * ReportRenderer and ReportRenderToFile and depend on the layout built during set-up, while
 * ReportWriteDelimited takes a source and column indexes directly and needs no layout. The checks
 * cover content, column positions, agreement between sources, and errors, which must surface as
 * VbError and leave an earlier file untouched.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"
#include "reports/ReportBuild.h"
#include "reports/ReportsFixture.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportFileWriters.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// The name serves both as the output file name and as the trace label on a failed check.
struct FormatCase {
    int format;
    const char* name;
};

// One delimited export and the exact text it must give; the separator is left empty for the quoted
// and tab kinds.
struct DelimitedCase {
    int kind;
    QString separator;
    QString expected;
};

QString ReadText(const QString& path)
{
    // The file is opened without text translation, so the \r\n line ends reach the comparisons
    // unchanged. A failed open is recorded but does not stop the test: the caller then gets an
    // empty string.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The text a converter on PATH makes of a file; nullopt when the converter is not installed.
std::optional<QString> Converted(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(found, arguments);
    // A converter that has not finished within 30 seconds fails the check, and whatever it has
    // printed by then is still returned.
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// A wiring report of two columns over three records.
class ReportExportTest : public ReportModelTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the column texts, and the layout last, since it is
        // built from those texts. A test that changes a column afterwards has to build the layout
        // again.
        ReportModelTest::SetUp();
        model.Columns.SetText(0, 1, ReportColumnPart::Heading, "ID");
        model.Columns.SetText(0, 1, ReportColumnPart::Field, "[WIRPRTID]");
        model.Columns.SetText(0, 2, ReportColumnPart::Heading, "Description");
        model.Columns.SetText(0, 2, ReportColumnPart::Field, "[WIRPRTDES]");
        ReportBuildLayout(model, ReportKindSettingsOf(3, {}, {}, {}));
    }
    QString file(const QString& name) const { return appDir() + "/" + name; }

    // The descriptions carry the characters that exports must treat specially: markup signs and
    // quotes, a tab, and a line break. Column 0 is the ID and column 1 the description in the
    // index lists given to the delimited export.
    ReportTableSource records{{"WIRPRTID", "WIRPRTDES"},
                              {{"W-001", "Rack <A> & \"B\""}, {"W-002", "Tab\there"}, {"W-003", "Line\r\nbreak"}}};
};

TEST_F(ReportExportTest, EveryRenderedFormatHoldsTheDetailValues)
{
    // The descriptions with a tab and a line break are not looked for here; those two records are
    // recognised by their IDs alone.
    const QStringList values{"W-001", "W-002", "W-003", "Rack <A> & \"B\""};
    const FormatCase formats[] = {{rptFileHtml, "plain.htm"},          {rptFileHtmlPaged, "paged.htm"},
                                  {rptFileHtmlDrillDown, "drill.htm"}, {rptFilePdf, "report.pdf"},
                                  {rptFileText, "report.txt"},         {rptFileRtf, "report.rtf"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        ReportRenderer renderer(model.Report, records);
        ReportRenderToFile(renderer, model.Report, file(f.name), f.format);
        // A missing file ends the whole test, not only this format, because the steps below read
        // it.
        ASSERT_TRUE(QFile::exists(file(f.name)));
        std::optional<QString> text;
        switch (f.format) {
        case rptFilePdf:
            // The final "-" sends the text to standard output, which is where Converted reads it.
            text = Converted("pdftotext", {"-raw", file(f.name), "-"});
            break;
        // Without the converter the values are looked for in the file itself.
        case rptFileRtf:
            // The argument of value_or is evaluated in either case, so the file is read even when
            // the converter is installed.
            text = Converted("unrtf", {"--text", file(f.name)}).value_or(ReadText(file(f.name)));
            break;
        case rptFileText:
            text = ReadText(file(f.name));
            break;
        default: {
            // Parsing the page turns escaped text back into plain text, so it can be compared with
            // the raw values. An unescaped <A> would be taken for a tag and go missing from the
            // text.
            QTextDocument document;
            document.setHtml(ReadText(file(f.name)));
            text = document.toPlainText();
        }
        }
        // Only the PDF case can arrive here without text, so a machine without pdftotext fails
        // this test instead of skipping the format.
        if (!text) {
            ADD_FAILURE() << "no converter for " << f.name;
            continue;
        }
        for (const QString& value : values)
            EXPECT_TRUE(text->contains(value)) << value.toStdString() << " in " << text->toStdString();
        EXPECT_TRUE(text->contains("Description"));
    }
    // These checks read the raw files, because the conversion to plain text above drops the markup
    // that tells the formats apart.
    EXPECT_TRUE(ReadText(file("report.rtf")).startsWith("{\\rtf1"));
    EXPECT_TRUE(ReadText(file("paged.htm")).contains("page-break-after"));
    EXPECT_TRUE(ReadText(file("drill.htm")).contains("<details open><summary>Page 1</summary>"));
}

// The column headings stand on a line of their own above the first record (the page header grows
// to hold them), and a value left empty, which is not printed, leaves the values after it in their
// columns under their headings.
TEST_F(ReportExportTest, TheWebPagesColumnsStandUnderTheirHeadingsAboveTheFirstRecord)
{
    // The last column, right of the page header's date.
    model.Columns.SetText(0, 8, ReportColumnPart::Heading, "Note");
    model.Columns.SetText(0, 8, ReportColumnPart::Field, "[WIRNOTE]");
    ReportBuildLayout(model, ReportKindSettingsOf(3, {}, {}, {}));
    // The second record has an empty description between two filled values, which is the gap under
    // test.
    ReportTableSource gaps{{"WIRPRTID", "WIRPRTDES", "WIRNOTE"}, {{"W-001", "Rack", "n1"}, {"W-002", "", "n2"}}};
    ReportRenderer renderer(model.Report, gaps);
    ReportRenderToFile(renderer, model.Report, file("gaps.htm"), rptFileHtml);

    // Gives the cells of the first table row holding a cell exactly equal to the value, or an
    // empty list when there is none.
    const auto cellsOf = [&](const QString& value) {
        // The dot does not match a line break, so this greedy pattern stays within one line and
        // counts on each table row having a line of its own. The cell pattern is lazy, so that
        // neighbouring cells are not joined into one.
        static const QRegularExpression row("<tr>(.*)</tr>");
        static const QRegularExpression cell("<td>(.*?)</td>");
        for (auto rows = row.globalMatch(ReadText(file("gaps.htm"))); rows.hasNext();) {
            const QString line = rows.next().captured(1);
            QStringList cells;
            for (auto it = cell.globalMatch(line); it.hasNext();)
                cells << it.next().captured(1);
            if (cells.contains(value))
                return cells;
        }
        return QStringList();
    };
    const QStringList headings = cellsOf("Note");
    ASSERT_FALSE(headings.isEmpty());
    EXPECT_FALSE(headings.contains("W-001")) << headings.join('|').toStdString();
    // If the empty description lost its cell, n2 would move from index 2 to index 1 and no longer
    // stand under Note.
    EXPECT_EQ(cellsOf("n2").indexOf("n2"), headings.indexOf("Note"));
    EXPECT_EQ(cellsOf("n1").indexOf("Rack"), headings.indexOf("Description"));
    EXPECT_EQ(cellsOf("n1").join('|'), "W-001|Rack|n1") << "no empty cell for the date's edge";
}

TEST_F(ReportExportTest, DelimitedFilesKeepEveryRecordOnOneLine)
{
    // The quoted kind doubles inner quotes and keeps tabs and line breaks, so W-003 spans two
    // physical lines. The other kinds turn a tab or a \r\n into a single space. A separator found
    // inside a value also becomes a space: with "&", the text <A> & "B" comes out with three
    // spaces in the middle. An empty separator runs the values together and replaces nothing more.
    const DelimitedCase cases[] = {
        {rptDelimQuoted, "",
         "\"W-001\",\"Rack <A> & \"\"B\"\"\"\r\n\"W-002\",\"Tab\there\"\r\n\"W-003\",\"Line\r\nbreak\"\r\n"},
        {rptDelimTab, "", "W-001\tRack <A> & \"B\"\r\nW-002\tTab here\r\nW-003\tLine break\r\n"},
        {rptDelimSeparator, ";;", "W-001;;Rack <A> & \"B\"\r\nW-002;;Tab here\r\nW-003;;Line break\r\n"},
        {rptDelimSeparator, "", "W-001Rack <A> & \"B\"\r\nW-002Tab here\r\nW-003Line break\r\n"},
        {rptDelimSeparator, "&", "W-001&Rack <A>   \"B\"\r\nW-002&Tab here\r\nW-003&Line break\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ReportWriteDelimited(records, {0, 1}, c.kind, c.separator, file("values.txt"));
        EXPECT_EQ(ReadText(file("values.txt")), c.expected);
    }
    // A source without records must still produce a file, with nothing in it, not even a heading
    // line.
    ReportWriteDelimited(ReportTableSource({"X"}, {}), {0}, rptDelimQuoted, {}, file("empty.csv"));
    EXPECT_EQ(ReadText(file("empty.csv")), "");
}

TEST_F(ReportExportTest, ALongDelimitedFileHoldsEveryRecordWholeInUtf8)
{
    std::vector<QStringList> rows;
    QString expected;
    // The expected text is built alongside the rows, which are moved away below. Row 7 gives
    // "Kabel-7","Gerät ""7"" Ω", and its non-ASCII letters take more than one byte each, so a
    // character cut in two or a lost tail anywhere in the output would show.
    for (int i = 0; i < 5000; ++i) {
        rows.push_back({QString("Kabel-%1").arg(i), QString("Gerät \"%1\" Ω").arg(i)});
        expected += QString("\"Kabel-%1\",\"Gerät \"\"%1\"\" Ω\"\r\n").arg(i);
    }
    ReportWriteDelimited(ReportTableSource({"ID", "DES"}, std::move(rows)), {0, 1}, rptDelimQuoted, {},
                         file("long.csv"));
    EXPECT_EQ(ReadText(file("long.csv")), expected);
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenIsAnError)
{
    ReportRenderer renderer(model.Report, records);
    const QString missing = appDir() + "/no/such/folder/report";
    for (const int format : {rptFileHtml, rptFilePdf, rptFileRtf})
        EXPECT_THROW(ReportRenderToFile(renderer, model.Report, missing + ".x", format), VbError) << format;
    EXPECT_THROW(ReportWriteDelimited(records, {0}, rptDelimTab, {}, missing + ".txt"), VbError);
    // The folder exists here, so the error comes from the format number alone, and no file may be
    // left behind.
    EXPECT_THROW(ReportRenderToFile(renderer, model.Report, file("six.x"), 6), VbError);
    EXPECT_FALSE(QFile::exists(file("six.x")));
}

// The exports read their records from the database while they write them: they write what the
// same records held in memory write, quoting, line breaks, Nulls and the last record alike, and
// an empty report writes an empty list.
TEST_F(ReportExportTest, ExportsOfRecordsReadAsTheyAreWrittenMatchThoseOfRecordsInMemory)
{
    const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).CreateDatabase(file("wiring.CLD"));
    db->Execute("CREATE TABLE TWIRPRTWIR (WIRPRTID TEXT(20), WIRPRTDES MEMO, N LONG)");
    const QVariantList rows[] = {
        {"W-001", "Rack <A> & \"B\"", 1}, {"W-002", "Tab\there", QVariant()}, {"W-003", "Line\r\nbreak", 3}};
    // Bound parameters carry the quotes, the line break and the Null into the table without any
    // SQL escaping.
    for (const QVariantList& row : rows)
        db->Execute("INSERT INTO TWIRPRTWIR VALUES (?, ?, ?)", row);
    // The page header's date is the moment of each export.
    const auto exported = [this](const QString& name) {
        // Matches a date with an optional time and AM or PM, so that two exports made in different
        // seconds still compare equal.
        static const QRegularExpression now(R"(\d+/\d+/\d{4}( \d+:\d+:\d+( [AP]M)?)?)");
        return ReadText(file(name)).replace(now, "(now)");
    };
    // The first pass takes all three records; the second matches none, since no row has 99 in N.
    for (const QString& where : {QString(), QStringLiteral(" WHERE N = 99")}) {
        SCOPED_TRACE(where.toStdString());
        const ReportRecordsetSource walked(db, "SELECT * FROM TWIRPRTWIR" + where + " ORDER BY WIRPRTID");
        const ReportTableSource held = ReportTableOf(walked, {"WIRPRTID", "WIRPRTDES", "N"});
        for (const int kind : {rptDelimQuoted, rptDelimTab}) {
            // The export returns the number of records it wrote, which must agree with the table
            // in memory.
            EXPECT_EQ(ReportWriteDelimited(walked, {0, 1, 2}, kind, {}, file("walked.txt")), held.RowCount());
            ReportWriteDelimited(held, {0, 1, 2}, kind, {}, file("held.txt"));
            EXPECT_EQ(ReadText(file("walked.txt")), ReadText(file("held.txt")));
        }
        ReportRenderer fromDatabase(model.Report, walked);
        ReportRenderToFile(fromDatabase, model.Report, file("walked.htm"), rptFileHtml);
        ReportRenderer fromMemory(model.Report, held);
        ReportRenderToFile(fromMemory, model.Report, file("held.htm"), rptFileHtml);
        EXPECT_EQ(exported("walked.htm"), exported("held.htm"));
    }
    // This relies on the pass without records being the last one in the loop, as both passes write
    // to the same file.
    EXPECT_TRUE(ReadText(file("walked.txt")).isEmpty());
    // Columns 0 and 2 skip the description. Numbers are quoted like text, and the Null in W-002
    // becomes an empty pair of quotes.
    ReportWriteDelimited(ReportRecordsetSource(db, "SELECT * FROM TWIRPRTWIR ORDER BY WIRPRTID"), {0, 2},
                         rptDelimQuoted, {}, file("walked.csv"));
    EXPECT_EQ(ReadText(file("walked.csv")), "\"W-001\",\"1\"\r\n\"W-002\",\"\"\r\n\"W-003\",\"3\"\r\n");
}

// The delimited export reads its records once through one statement: it writes what the same
// records walked as a record set write, dates, yes/no fields and Nulls read as fields read.
TEST_F(ReportExportTest, AStreamedExportWritesWhatTheWalkedRecordsWrite)
{
    const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).CreateDatabase(file("streamed.CLD"));
    db->Execute("CREATE TABLE T (ID TEXT(20), NOTE MEMO, N LONG, D DATETIME, Y YESNO, P DOUBLE)");
    db->Execute("INSERT INTO T VALUES ('A-1', 'Rack \"B\"', 1, #2011-03-04 05:06:07#, True, 2.5)");
    // Only the ID is given, so the other five columns of this record are Null.
    db->Execute("INSERT INTO T (ID) VALUES ('A-2')");
    db->Execute("INSERT INTO T VALUES ('A-3', 'Line' & Chr(13) & Chr(10) & 'break', 3, #1999-12-31#, False, -1)");
    // Descending order makes the output run A-3, A-2, A-1, the reverse of the order of insertion.
    const QString query = "SELECT * FROM T ORDER BY ID DESC";
    for (const int kind : {rptDelimQuoted, rptDelimTab}) {
        const ReportRecordsetSource walked(db, query);
        // A stream can be read through only once, so each kind gets a new one.
        const ReportStreamSource streamed(db, query);
        EXPECT_EQ(streamed.RowCount(), 3);
        EXPECT_EQ(ReportWriteDelimited(streamed, {0, 1, 2, 3, 4, 5}, kind, {}, file("streamed.txt")), 3);
        ReportWriteDelimited(walked, {0, 1, 2, 3, 4, 5}, kind, {}, file("walked.txt"));
        EXPECT_EQ(ReadText(file("streamed.txt")), ReadText(file("walked.txt")));
        // The export has moved the stream past its first record, and going back must raise an
        // error, not return a wrong value.
        EXPECT_THROW(streamed.Value(0, 0), VbError) << "a record it has left";
    }
    EXPECT_EQ(ReportWriteDelimited(ReportStreamSource(db, "SELECT ID FROM T WHERE N = 99"), {0}, rptDelimQuoted, {},
                                   file("none.txt")),
              0);
}

// An export that fails part-way, or cannot be made, leaves the file the user chose as it was.
TEST_F(ReportExportTest, AFailedExportLeavesTheFileThatWasThere)
{
    // Rows 0 and 1 give values and row 2, the last, throws, so the export fails after it has
    // already taken in records.
    const ReportGeneratedSource failing({"WIRPRTID", "WIRPRTDES"}, 3, [](int row, int) -> QString {
        if (row == 2)
            throw VbError(3021);
        return "W";
    });
    const QString chosen = file("chosen.txt");
    const auto writeOld = [&] {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old export");
    };
    // The old text is written only once; each failed export below must leave it intact for the
    // next check.
    writeOld();
    EXPECT_THROW(ReportWriteDelimited(failing, {0, 1}, rptDelimQuoted, {}, chosen), VbError);
    EXPECT_EQ(ReadText(chosen), "the old export");
    for (const int format : {rptFileHtml, rptFilePdf, rptFileText}) {
        SCOPED_TRACE(format);
        ReportRenderer renderer(model.Report, failing);
        EXPECT_THROW(ReportRenderToFile(renderer, model.Report, chosen, format), VbError);
        EXPECT_EQ(ReadText(chosen), "the old export");
    }
    // A temporary file left in the folder under a name starting with "chosen" would appear in this
    // list.
    EXPECT_EQ(QDir(appDir()).entryList({"chosen*"}, QDir::Files), QStringList{"chosen.txt"})
        << "nothing left beside it";
}
