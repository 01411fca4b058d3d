/*
 * Tests the delimited-text import at two levels. The first tests call the splitting, preview and
 * comma-separated output functions directly. The DelimDialogTest ones run the modal dialog on a
 * small source file and then read the output file it wrote. Settings and results pass between
 * caller and dialog through the global gDelimImport, which the fixture resets before each test.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/data/M_System.h"
#include "import/M_DelimImport.h"
#include "import/fm_DelimImport.h"
#include "platform/ui/FlexGrid.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

struct CutCase {
    QString line;
    qint32 mode;
    qint32 width;
    QStringList fields;
};

// Splits a single line; DelimSplit gives one row per line, so row 0 is the answer.
QStringList Fields(const QString& line, qint32 mode, const QString& delim, qint32 width)
{
    return DelimSplit({line}, mode, delim, width).at(0);
}

}  // namespace

TEST(DelimImport, CutsFieldsByDelimiterOrWidth)
{
    // A trailing delimiter adds no field ("a,b," gives two), but a closing "" does. Quotes are
    // taken off only where the closing one ends the field, so "x"y stays as written. Delimited
    // lines lose their outer blanks and keep those after a delimiter. Fixed width cuts first and
    // trims the pieces: four blanks, a, two blanks, b, blank at width 3 gives "", "a" and "b".
    CutCase cases[] = {
        {"a,,b", kDelimModeDelimited, 0, {"a", "", "b"}},
        {"a,b,", kDelimModeDelimited, 0, {"a", "b"}},
        {"abc", kDelimModeDelimited, 0, {"abc"}},
        {"\"x,y\",\"say \"\"hi\"\"\",\"\"", kDelimModeDelimited, 0, {"x,y", "say \"hi\"", ""}},
        {"\"open,\"x\"y,\"a\"b", kDelimModeDelimited, 0, {"\"open", "\"x\"y", "\"a\"b"}},
        {"  a, b ", kDelimModeDelimited, 0, {"a", " b"}},
        {"abcdefgh", kDelimModeFixedWidth, 3, {"abc", "def", "gh"}},
        {"    a  b ", kDelimModeFixedWidth, 3, {"", "a", "b"}},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(Fields(c.line, c.mode, ",", c.width), c.fields) << c.line.toStdString();
    // An overlong field is cut to kDelimMaxField, not refused.
    EXPECT_EQ(Fields(QString(600, 'x'), kDelimModeDelimited, ",", 0).at(0).size(), kDelimMaxField);
}

TEST(DelimImport, LinesKeepTheirPlacesAndBlankLinesAreLeftOut)
{
    const QStringList lines = DelimFileLines("   abc\r\n   \r\nd;e\n\nf\r");
    EXPECT_EQ(lines, QStringList({"   abc", "d;e", "f"}));
    // The leading blanks must survive DelimFileLines because fixed width counts them: at width 3
    // they are an empty first field. Splitting by delimiter drops them.
    EXPECT_EQ(Fields(lines.at(0), kDelimModeFixedWidth, ",", 3), QStringList({"", "abc"}));
    EXPECT_EQ(Fields(lines.at(0), kDelimModeDelimited, ",", 3), QStringList({"abc"}));
    const DelimPreview preview = DelimPreviewOf(lines);
    EXPECT_EQ(preview.Count, 3);
    EXPECT_EQ(preview.Text, "Line 0001:    abc\r\nLine 0002: d;e\r\nLine 0003: f\r\n");
    EXPECT_TRUE(DelimPreviewOf({"ok", QString(kDelimMaxLine + 1, 'x')}).TooLong);
}

TEST(DelimImport, WritesEveryValueQuotedAndRowsPaddedToTheWidest)
{
    // The second row is the widest with five values, so the first gains three empty quoted ones
    // and the third two. Quotes inside a value are doubled.
    const QByteArray text = DelimCsvText({{"x", "y"}, {"1", "2", "3", "4", "say \"hi\""}, {"a", "b", "c"}});
    EXPECT_EQ(text,
              "\"x\",\"y\",\"\",\"\",\"\"\r\n"
              "\"1\",\"2\",\"3\",\"4\",\"say \"\"hi\"\"\"\r\n"
              "\"a\",\"b\",\"c\",\"\",\"\"\r\n");
}

// The code is shown in hexadecimal, so 13 reads D and 44 reads 2C. It stands in brackets after a
// name or visible character, and alone where there is neither, as for 127.
TEST(DelimImport, DelimiterEntriesNameTheirCharacter)
{
    EXPECT_EQ(DelimCharEntry(0), "0");
    EXPECT_EQ(DelimCharEntry(9), "Tab (9)");
    EXPECT_EQ(DelimCharEntry(13), "C/Ret (D)");
    EXPECT_EQ(DelimCharEntry(44), ", (2C)");
    EXPECT_EQ(DelimCharEntry(127), "7F");
}

class DelimDialogTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The settings are global and outlive a dialog; without this, one test's delimiter would
        // be the next one's default.
        gDelimImport = DelimImportProps{};
        source = path("source.txt");
        writeFile(source, "a;b;c\r\nd;e\r\n");
    }
    // Shows the dialog and lets `act` work on it before it is closed with Ok.
    bool runDialog(const std::function<void(fm_DelimImport&)>& act)
    {
        gDelimImport.I_UsrFileName = source;
        // The modal dialog holds up this function until it closes, so the work is queued
        // beforehand and runs from the dialog's own event loop.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<fm_DelimImport*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // The work may have closed the dialog itself, for instance with Cancel.
            if (dialog->isVisible())
                dialog->cmdOk->click();
        });
        return fm_DelimImport::run(nullptr);
    }
    ScriptedResponder prompts;
    QString source;
};

TEST_F(DelimDialogTest, FirstUseOffersTheCommaAndWidth30ThenTheSettingsHandedBack)
{
    ASSERT_TRUE(runDialog([](fm_DelimImport& dialog) {
        EXPECT_TRUE(dialog.opt_delim0->isChecked());
        // The list index is the character code, 44 for the comma. The width list starts at 1, so
        // index 29 means width 30.
        EXPECT_EQ(dialog.cmb_delim0->currentIndex(), 44);
        EXPECT_EQ(dialog.cmb_delim1->currentIndex(), 29);
        EXPECT_EQ(dialog.lbl_count->text(), "Records found: 2");
        dialog.cmb_delim0->setCurrentIndex(';');
        // Turning to the second tab splits the source into the grid. Row 0 and column 0 hold no
        // field values; column 0 gives the record number.
        dialog.C1Tab_Main->setCurrentIndex(1);
        EXPECT_EQ(dialog.VSFG_Import->TextMatrix(1, 3), "c");
        EXPECT_EQ(dialog.VSFG_Import->TextMatrix(2, 0), "2");
    }));
    EXPECT_EQ(contents(SysDataFile(kDelimOutputName)), "\"a\",\"b\",\"c\"\r\n\"d\",\"e\",\"\"\r\n");
    EXPECT_EQ(gDelimImport.O_CSV_JustFileName, kDelimOutputName);
    EXPECT_EQ(gDelimImport.IO_DelimCharI, ';');

    // Zero is a setting like another: the dialog must show it and not fall back to the comma and
    // width 30.
    gDelimImport.IO_DelimCharI = 0;
    gDelimImport.IO_FieldLenI = 0;
    ASSERT_TRUE(runDialog([](fm_DelimImport& dialog) {
        EXPECT_EQ(dialog.cmb_delim0->currentIndex(), 0);
        EXPECT_EQ(dialog.cmb_delim1->currentIndex(), 0);
    }));
}

// The source holds the raw byte while the split works on decoded text, where the character may
// have another number: in Windows-1252, byte 0x80 is U+20AC, but 0xA7 is U+00A7.
TEST_F(DelimDialogTest, ADelimiterAbove127SplitsAtTheCharacterItsByteReadsAs)
{
    for (const int code : {0x80, 0x96, 0xA7}) {
        SCOPED_TRACE(code);
        writeFile(source, QByteArray("a") + char(code) + "b" + char(code) + "c\r\n");
        ASSERT_TRUE(runDialog([code](fm_DelimImport& dialog) {
            dialog.cmb_delim0->setCurrentIndex(code);
            dialog.C1Tab_Main->setCurrentIndex(1);
            EXPECT_EQ(dialog.VSFG_Import->TextMatrix(1, 3), "c");
        }));
        EXPECT_EQ(contents(SysDataFile(kDelimOutputName)), "\"a\",\"b\",\"c\"\r\n");
    }
}

TEST_F(DelimDialogTest, OkWithoutAVisitToTheGridSplitsFirst)
{
    writeFile(source, "x,y\r\n");
    // The second tab is never opened here, so Ok has to do the split itself, with the default
    // comma.
    ASSERT_TRUE(runDialog([](fm_DelimImport&) {}));
    EXPECT_EQ(contents(SysDataFile(kDelimOutputName)), "\"x\",\"y\"\r\n");
}

TEST_F(DelimDialogTest, AFileThatCannotBeWrittenKeepsTheDialogFromReportingSuccess)
{
    QDir().mkpath(SysDataFile(kDelimOutputName));  // a folder in the file's place
    prompts.allowAnyMessage();
    EXPECT_FALSE(runDialog([](fm_DelimImport& dialog) {
        // This Ok fails to write and must leave the dialog open; Cancel then ends it, which makes
        // run return false.
        dialog.cmdOk->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.cmdCancel->click();
    }));
    // Still empty from SetUp, so the caller is given no name of a file that was not written.
    EXPECT_TRUE(gDelimImport.O_CSV_SysFileName.isEmpty());
}
