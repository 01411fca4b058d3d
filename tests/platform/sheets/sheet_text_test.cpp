#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/readers/ReaderProcess.h"
#include "platform/sheets/SheetTable.h"
#include "platform/vb/VbError.h"
#include "support/XlsFixture.h"

namespace {

SheetTable ReadText(const QByteArray& bytes, const QString& name = "source.csv")
{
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
    struct Case {
        QByteArray text;
        std::vector<QStringList> rows;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"\"x,y\",\"say \"\"hi\"\"\"\r\n", {{"x,y", "say \"hi\""}}},
        {"\"two\r\nlines\",z\r\n", {{"two\r\nlines", "z"}}},
        {"a,,\r\n\r\n,b\r\n", {{"a", "", ""}, {"", "b"}}},
        {"'quoted',12\r\n", {{"'quoted'", "12"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.text).Rows, c.rows) << c.text.toStdString();
}

TEST(SheetText, NamesTheTableAfterTheFileAndReadsUtf8OrCodePage1252)
{
    EXPECT_EQ(ReadText("a\r\n", "b.csv").Name, "b#csv");
    EXPECT_EQ(ReadText("caf\xc3\xa9\r\n").Rows.at(0).at(0), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(ReadText("caf\xe9 \x80\r\n").Rows.at(0).at(0), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
}

TEST(SheetText, AMissingFileOrNoWorkbookRaises)
{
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
    const QString damaged = QString(FIXTURES_DIR) + "/damaged_workbook.xls";
    EXPECT_THROW(SheetReadWorkbook(damaged), VbError);

    // A reader that never answers is given up after its few seconds.
    QTemporaryDir folder;
    QFile hanging(folder.filePath("SorvatQZF2011_readxls"));
    ASSERT_TRUE(hanging.open(QIODevice::WriteOnly));
    hanging.write("#!/bin/sh\nexec sleep 60\n");
    hanging.close();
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
    EXPECT_LT(timer.elapsed(), 15000);
    ReaderSetFolder(PROGRAM_DIR);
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
    EXPECT_EQ(tables[1].Name, "'My list$'");
    EXPECT_EQ(tables[1].Rows, (std::vector<QStringList>{{"x"}}));
}
