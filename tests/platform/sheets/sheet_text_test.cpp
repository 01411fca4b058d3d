/*
 * Checks how comma-separated text and workbooks become rows of strings, by writing small files to
 * temporary folders and reading them back. Text goes through a whole-file read, a reader that
 * takes the file in pieces of a given size, and a scan whose table hands out its rows on request;
 * the same rows are expected from the last two. Workbooks go through a separate reader program
 * looked up in a folder that is set for the whole process, so a test that changes that folder has
 * to put it back.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/readers/ReaderProcess.h"
#include "platform/sheets/SheetTable.h"
#include "platform/vb/VbError.h"
#include "support/XlsFixture.h"
#include "support/TestPaths.h"

namespace {

struct CsvCase {
    QByteArray text;
    std::vector<QStringList> rows;
};

struct ReadableCase {
    const char* encoding;
    QByteArray bytes;
    std::vector<QStringList> rows;
};

struct RefusedCase {
    const char* encoding;
    // A plain literal given to a QByteArray stops at its first NUL, so a case that contains one
    // has to pass its length as well.
    QByteArray bytes;
};

struct PieceCase {
    const char* content;
    QByteArray bytes;
    std::vector<QStringList> rows;  // none: refused
};

// Writes the bytes unchanged, with no text mode to translate line ends, and reads them back as a
// whole file. The name matters only to a test that looks at the table's name.
SheetTable ReadText(const QByteArray& bytes, const QString& name = "source.csv")
{
    // The folder is deleted when this function returns, so the reading has to happen here and not
    // in the caller.
    QTemporaryDir folder;
    const QString path = folder.path() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return SheetReadCommaText(path);
}

}  // namespace

TEST(SheetText, CommaSeparatedValuesAsTheTextDriverReadsThem)
{
    // CR, LF and CR LF each end a row, and the last row needs no line end. An empty line gives no
    // row, while "a,," gives three values and ",b" two, the missing ones empty. Only double quotes
    // enclose a value; single quotes stay part of it.
    CsvCase cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"\"x,y\",\"say \"\"hi\"\"\"\r\n", {{"x,y", "say \"hi\""}}},
        {"\"two\r\nlines\",z\r\n", {{"two\r\nlines", "z"}}},
        {"a,,\r\n\r\n,b\r\n", {{"a", "", ""}, {"", "b"}}},
        {"'quoted',12\r\n", {{"'quoted'", "12"}}},
    };
    for (const CsvCase& c : cases)
        EXPECT_EQ(ReadText(c.text).Rows, c.rows) << c.text.toStdString();
}

// The same rows in every encoding a text file comes in: code page 1252, UTF-8 with and without its
// byte-order mark, UTF-16 of either byte order after its mark.  Bytes that are no text in the
// encoding they claim, or that hold a NUL, are refused whole: no NUL reaches a value.
TEST(SheetText, NamesTheTableAfterTheFileAndReadsTextAsItsMarkSays)
{
    // The dot before the extension becomes '#' in the table's name.
    EXPECT_EQ(ReadText("a\r\n", "b.csv").Name, "b#csv");
    const QString text = QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac,\xce\xa9 2\r\nx,y\r\n");
    const std::vector<QStringList> rows{
        {QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"), QString::fromUtf8("\xce\xa9 2")}, {"x", "y"}};
    // The stated return type forces the conversion at once: encode() returns a lazy object that
    // refers to the encoder, and this encoder is gone when the lambda returns.
    const auto utf16 = [&](QStringConverter::Encoding encoding) -> QByteArray {
        return QStringEncoder(encoding, QStringEncoder::Flag::WriteBom).encode(text);
    };
    // Code page 1252 has no Greek omega, so its case holds byte D8, which reads as Ø, and has its
    // own expected rows.
    const ReadableCase readable[] = {
        {"code page 1252",
         "caf\xe9 \x80,\xd8 2\r\nx,y\r\n",
         {{QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"), QString::fromUtf8("\xc3\x98 2")}, {"x", "y"}}},
        {"UTF-8", text.toUtf8(), rows},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + text.toUtf8(), rows},
        {"UTF-16 LE", utf16(QStringConverter::Utf16LE), rows},
        {"UTF-16 BE", utf16(QStringConverter::Utf16BE), rows},
    };
    for (const auto& c : readable)
        EXPECT_EQ(ReadText(c.bytes).Rows, c.rows) << c.encoding;

    // mid(2) cuts off the two bytes of the mark. The UTF-8 literal is split after its mark because
    // the "ca" that follows would otherwise be taken as more hex digits of \xbf.
    const RefusedCase refused[] = {
        {"UTF-16 LE without its mark", utf16(QStringConverter::Utf16LE).mid(2)},
        {"a NUL in code page 1252", QByteArray("a,b\0c\r\n", 8)},
        {"UTF-8 mark before bytes that are no UTF-8",
         "\xef\xbb\xbf"
         "caf\xe9\r\n"},
        {"UTF-16 LE with an odd byte at its end", utf16(QStringConverter::Utf16LE) + 'x'},
    };
    for (const auto& c : refused) {
        try {
            ReadText(c.bytes);
            ADD_FAILURE() << c.encoding << " was read";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, 3274) << c.encoding;
        }
    }
}

// A file read in pieces gives the rows and refusals of the file read whole, wherever a piece ends:
// within a line's carriage return and line feed, a doubled quote, a UTF-8 sequence or a UTF-16
// surrogate pair.  A scan counts the rows and finds the widest, and its table gives the same rows.
TEST(SheetText, AFileReadInPiecesGivesTheRowsOfTheWholeFile)
{
    // Mixes line ends on purpose: CR LF, an empty line that gives no row, a CR LF kept inside
    // quotes, a lone CR, and a last row with no line end.
    const QString text = QString::fromUtf8(
        "\"say \"\"hi\"\"\",caf\xc3\xa9 \xe2\x82\xac\r\n\r\n\"two\r\nlines\",\xf0\x9f\x98\x80,z\rlast");
    const std::vector<QStringList> rows{{"say \"hi\"", QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")},
                                        {"two\r\nlines", QString::fromUtf8("\xf0\x9f\x98\x80"), "z"},
                                        {"last"}};
    const QByteArray utf16 = QStringEncoder(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text);
    // The truncated UTF-8 case has no mark, so its final C3 reads as Ã instead of being refused.
    // The NUL stands at offset 11, beyond a first piece of 4 to 7 bytes, so rows before it may
    // already have been handed out when the refusal comes.
    const PieceCase cases[] = {
        {"UTF-8", text.toUtf8(), rows},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + text.toUtf8(), rows},
        {"UTF-16 BE", utf16, rows},
        {"UTF-8 cut short at its end, read as code page 1252", "a,caf\xc3", {{"a", QString::fromUtf8("caf\xc3\x83")}}},
        {"a NUL after the first piece", QByteArray("a,b\r\nc,d\r\ne\0f\r\n", 15), {}},
        {"UTF-16 with a high surrogate at its end", utf16 + QByteArray("\xd8\x3d", 2), {}},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("pieces.csv");
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // Small sizes move the cut through the content: in plain UTF-8 a piece of 6 ends between
        // the two quotes before "hi", and in UTF-16 a piece of 5 ends in the middle of a code
        // unit. The last size, 1 MiB, holds each case in one piece.
        for (const qint64 piece : {4, 5, 6, 7, 1 << 20}) {
            SCOPED_TRACE(std::string(c.content) + ", pieces of " + std::to_string(piece));
            std::vector<QStringList> read;
            try {
                SheetCommaReader reader(path, piece);
                for (QStringList row; reader.next(row);)
                    read.push_back(row);
                // A case meant to be refused fails here if its rows are read without an error,
                // since it expects none.
                EXPECT_EQ(read, c.rows);
            } catch (const VbError& error) {
                EXPECT_TRUE(c.rows.empty()) << "refused";
                EXPECT_EQ(error.Number, 3274);
            }
        }
        if (c.rows.empty())
            continue;
        const SheetTable scanned = SheetScanCommaText(path);
        EXPECT_EQ(scanned.Name, "pieces#csv");
        EXPECT_EQ(scanned.rowCount(), qint32(c.rows.size()));
        // Rows differ in length, and the column count is that of the longest: 3 here for the mixed
        // text, whose rows have 2, 3 and 1 values.
        const auto widest =
            std::max_element(c.rows.begin(), c.rows.end(),
                             [](const QStringList& a, const QStringList& b) { return a.size() < b.size(); });
        EXPECT_EQ(scanned.columnCount(), int(widest->size()));
        std::vector<QStringList> again;
        scanned.forEachRow([&again](const QStringList& row) { again.push_back(row); });
        EXPECT_EQ(again, c.rows);
    }
}

TEST(SheetText, AMissingFileOrNoWorkbookRaises)
{
    // Neither a path that does not exist nor plain text under a workbook's extension may come back
    // as an empty table; both have to throw.
    EXPECT_THROW(SheetReadCommaText("/nonexistent/x.csv"), VbError);
    QTemporaryDir folder;
    const QString notXls = folder.path() + "/text.xls";
    QFile file(notXls);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no workbook");
    file.close();
    EXPECT_THROW(SheetReadWorkbook(notXls), VbError);
}

TEST(SheetWorkbook, AWorkbookThatCrashesOrHangsTheReaderCannotBeRead)
{
    // Read twice: first by the reader program already in place, then by a script that never looks
    // at it.
    const QString damaged = FixturesDir() + "/damaged_workbook.xls";
    EXPECT_THROW(SheetReadWorkbook(damaged), VbError);

    // A reader that never answers is given up after its few seconds.
    QTemporaryDir folder;
    QFile hanging(folder.filePath("SorvatQZF2011_readxls"));
    ASSERT_TRUE(hanging.open(QIODevice::WriteOnly));
    // With exec the sleep replaces the shell, so the process that was started is the one that
    // hangs, and ending it leaves no child behind.
    hanging.write("#!/bin/sh\nexec sleep 60\n");
    hanging.close();
    // The script must be closed and executable before it is started, otherwise the start itself
    // fails and no wait is tested.
    hanging.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ReaderSetFolder(folder.path());
    QElapsedTimer timer;
    timer.start();
    try {
        SheetReadWorkbook(damaged);
        ADD_FAILURE() << "a hanging reader read the workbook";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, 3274);
    }
    // The limit is well below the script's 60 seconds, so passing it shows that the call gave up
    // and did not wait for the script to end.
    EXPECT_LT(timer.elapsed(), 15000);
    // The setting outlives this test and its temporary folder; without this line later workbook
    // tests would look for the reader in a deleted folder.
    ReaderSetFolder(ProgramDir());
}

TEST(SheetWorkbook, EverySheetInOrderWithItsTextCells)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/book.xls";
    ASSERT_TRUE(XlsFixture::write(path, {{"Sheet1", {{"EQ1", "first"}, {"EQ2", "second"}}}, {"My list", {{"x"}}}}));
    const std::vector<SheetTable> tables = SheetReadWorkbook(path);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].Name, "Sheet1$");
    EXPECT_EQ(tables[0].Rows, (std::vector<QStringList>{{"EQ1", "first"}, {"EQ2", "second"}}));
    // A sheet name with a space is wrapped in single quotes, with the '$' inside them.
    EXPECT_EQ(tables[1].Name, "'My list$'");
    EXPECT_EQ(tables[1].Rows, (std::vector<QStringList>{{"x"}}));
}

// Date and date-time cells read as the system writes dates, a date without its midnight.
TEST(SheetWorkbook, DateCellsReadAsTheSystemWritesDates)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/dates.xls";
    // Serial 45296 is 05/01/2024 counted from 30/12/1899, and its .5 is noon. Serial 1 counted
    // from that same day would be 31/12/1899, yet 01/01/1900 is expected, so early serials need a
    // start one day later. The date-time 36526 has no fraction and therefore shows no time.
    ASSERT_TRUE(
        XlsFixture::write(path, {{"Sheet1", {{"#date 45296", "#datetime 45296.5", "#datetime 36526", "#date 1"}}}}));
    const std::vector<SheetTable> tables = SheetReadWorkbook(path);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].Rows,
              (std::vector<QStringList>{{"05/01/2024", "05/01/2024 12:00:00", "01/01/2000", "01/01/1900"}}));
}
