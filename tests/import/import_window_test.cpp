#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/FM_Cancel.h"
#include "import/F_ImportDBases.h"
#include "import/ImportMapping.h"
#include "import/ImportSource.h"
#include "labelrows/M_CLFields.h"
#include "import/M_DelimImport.h"
#include "import/fm_DelimImport.h"
#include "core/data/M_ErrorLog.h"
#include "shell/F_Main.h"
#include "shell/ImportWindows.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/FlexGrid.h"
#include "support/LabelSlotTest.h"
#include "support/LargeDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/XlsFixture.h"
#include "support/TestPaths.h"

namespace {

struct SheetChoiceCase {
    const char* name;
    std::vector<XlsFixture::Sheet> saved;
    const char* said;
    QStringList listed;
    const char* shown;
};

struct SourceCase {
    const char* name;
    QString file;
    QByteArray bytes;
    int kind;
};

struct MalformedCase {
    const char* name;
    QByteArray bytes;
    QString reason;
};

const QString kUnassigned = "Import\r\nto: \r\nUnassigned";

class ImportWindowTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("dest.CLD", 0, false);
        source = path("cables.csv");
        writeFile(source, "EQ1,first,7\r\nEQ2,second,8\r\nEQ1,third,9\r\n");
        window = std::make_unique<F_ImportDBases>();
        window->resize(900, 580);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        LabelSlotTest::TearDown();
    }
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void load(const QString& file, int filterIndex)
    {
        prompts.expectFile(file, filterIndex);
        click(window->Cmd_DBOpen);
    }
    // Assigns list entry `listPos` to preview column `column` through the IMPORT button.
    void assign(int column, int listPos)
    {
        window->TDBG_ExtDBase->setCol(column);
        QApplication::processEvents();
        ASSERT_TRUE(window->cmd_Option->isVisible());
        click(window->cmd_Option);
        ASSERT_TRUE(window->SSPan_CLFields->isVisible());
        window->Lst_CLFields->setCurrentRow(listPos);
        click(window->Cmd_TDBGScroll[2]);
        EXPECT_FALSE(window->SSPan_CLFields->isVisible());
    }
    qint32 labels() { return scalar(*db, "SELECT COUNT(*) FROM A").toInt(); }
    // The place of the label field `caption` in the field list.
    int listPosition(const QString& caption) const
    {
        const QList<QListWidgetItem*> found = window->Lst_CLFields->findItems(caption, Qt::MatchExactly);
        return found.size() == 1 ? window->Lst_CLFields->row(found.first()) : -1;
    }

    ScriptedResponder prompts;
    QString source;
    std::unique_ptr<F_ImportDBases> window;
};

}  // namespace

TEST_F(ImportWindowTest, HighlightedRowsBecomeLabelsThroughTheMapping)
{
    load(source, kImportCommaSeparated + 1);
    ASSERT_EQ(window->cmb_DBTables->count(), 1);
    EXPECT_EQ(window->cmb_DBTables->itemText(0), "Table: cables#csv   Records: 3");
    EXPECT_EQ(window->lbl_DBName->text(), "cables.csv");
    ASSERT_TRUE(window->TDBG_ExtDBase->isVisible());
    ASSERT_EQ(window->TDBG_ExtDBase->Columns().Count(), 3);
    EXPECT_EQ(window->TDBG_ExtDBase->Columns(1).Caption(), kUnassigned);

    assign(0, 1);   // A - Equipment
    assign(2, 15);  // Cable ID Number
    assign(1, 18);  // Comment 1
    EXPECT_EQ(window->TDBG_ExtDBase->Columns(0).Caption(), "Import\r\nto: \r\nA - Equipment");
    DBGrid& grid = *window->TDBG_ExtDBase;
    grid.SelBookmarks().Add(grid.RowBookmark(0));
    grid.SelBookmarks().Add(grid.RowBookmark(2));

    click(window->cmd_action2);
    ASSERT_TRUE(window->SSPan_Tab1->isVisible());
    EXPECT_EQ(window->Opt_Recs1->text(), "Highlighted Records (2)");
    EXPECT_TRUE(window->Opt_Recs1->isChecked());
    EXPECT_EQ(window->TDBG_Defaults->TextMatrix(1, 2), "Imported");
    EXPECT_EQ(window->TDBG_Defaults->TextMatrix(16, 2), "Imported");
    ASSERT_EQ(window->Lst_ImpDest->count(), 1);
    EXPECT_EQ(window->Lst_ImpDest->currentItem()->text(), "dest.CLD");

    const int beeps = prompts.beeps;
    window->TDBG_Defaults->Select(1, 2);
    window->TDBG_Defaults_ButtonClick();
    EXPECT_EQ(prompts.beeps, beeps + 1);  // an imported row offers no list

    prompts.expectMessage("Import Vosta Labels from: \r\ncables.csv\r\n\r\nTo: \r\n" + file, vb::vbOK);
    click(window->cmd_action0);
    ASSERT_EQ(labels(), 2);
    EXPECT_EQ(scalar(*db, "SELECT GROUP_CONCAT(LZZC1 || ':' || LZZIN || ':' || LZZIC) FROM A").toString(),
              "first:7:0007,third:9:0009");
    prompts.verifyAllShown();
}

TEST_F(ImportWindowTest, ARecordThatFailsLeavesNothingImportedAndSaysSo)
{
    writeFile(source, "EQ1,first,7\r\nEQ2,second,99999999999\r\n");
    load(source, kImportCommaSeparated + 1);
    assign(2, 15);  // Cable ID Number
    click(window->cmd_action2);
    prompts.expectMessage("Import Vosta Labels from: ", vb::vbOK);
    prompts.expectMessage(
        "An error has occured whilst Importing.\r\nNothing was Imported: Record 2 has a problem.\r\n");
    click(window->cmd_action0);
    EXPECT_EQ(labels(), 0);
    prompts.verifyAllShown();
}

// The IMPORT button of a column whose right part is scrolled out of the grid sits at the grid's
// right edge, over the part of the heading that shows.
TEST_F(ImportWindowTest, TheImportButtonOfAPartlyShownColumnStaysOverTheGrid)
{
    load(source, kImportCommaSeparated + 1);
    DBGrid& grid = *window->TDBG_ExtDBase;
    for (int column = 0; column < 3; ++column)
        grid.setColumnWidth(column, 300);
    QApplication::processEvents();
    const QRect shown = grid.viewport()->geometry();
    const int lastLeft = grid.columnViewportPosition(2) + shown.x();
    ASSERT_GT(shown.x() + shown.width(), lastLeft + window->cmd_Option->width()) << "the last column shows in part";
    ASSERT_LT(shown.x() + shown.width(), lastLeft + 300);
    grid.setCol(2);
    QApplication::processEvents();
    ASSERT_TRUE(window->cmd_Option->isVisible());
    EXPECT_EQ(window->cmd_Option->geometry().right(), grid.x() + shown.x() + shown.width() - 1);
    EXPECT_GE(window->cmd_Option->x(), grid.x() + lastLeft);
}

// In a window too short for the whole field panel the panel stays inside its page: its buttons
// show and its Ok assigns the picked field; a taller window gives it its full height again.
TEST_F(ImportWindowTest, TheFieldPanelKeepsItsButtonsInAShortWindow)
{
    load(source, kImportCommaSeparated + 1);
    QFrame& panel = *window->SSPan_CLFields;
    window->resize(900, 330);
    QApplication::processEvents();
    window->TDBG_ExtDBase->setCol(1);
    QApplication::processEvents();
    ASSERT_TRUE(window->cmd_Option->isVisible());
    click(window->cmd_Option);
    ASSERT_TRUE(panel.isVisible());
    const QRect page = panel.parentWidget()->rect();
    EXPECT_TRUE(page.contains(panel.geometry()))
        << "panel " << panel.geometry().top() << ".." << panel.geometry().bottom() << " in a page of " << page.height();
    for (QPushButton* button : window->Cmd_TDBGScroll)
        EXPECT_TRUE(panel.rect().contains(button->geometry())) << button->text().toStdString();
    const int shortHeight = panel.height();
    window->Lst_CLFields->setCurrentRow(listPosition("Comment 1"));
    click(window->Cmd_TDBGScroll[2]);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(window->TDBG_ExtDBase->Columns(1).Caption(), "Import\r\nto: \r\nComment 1");

    window->resize(900, 700);
    QApplication::processEvents();
    click(window->cmd_Option);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_GT(panel.height(), shortHeight);
    EXPECT_TRUE(panel.parentWidget()->rect().contains(panel.geometry()));
}

// Nothing mapped, a typed cable number that no label can hold, or a run not confirmed: each is
// said for what it is and writes nothing.
TEST_F(ImportWindowTest, NothingMappedATooLargeNumberOrNotConfirmedWritesNothing)
{
    load(source, kImportCommaSeparated + 1);
    click(window->cmd_action2);
    EXPECT_FALSE(window->Opt_Recs1->isEnabled());
    EXPECT_TRUE(window->Opt_Recs0->isChecked());
    prompts.expectMessage("Please select at least one Excel field to Import");
    click(window->cmd_action0);

    click(window->cmd_action1);
    assign(1, 18);
    click(window->cmd_action2);
    prompts.expectMessage("Import from Excel", vb::vbCancel);
    click(window->cmd_action0);
    prompts.verifyAllShown();

    // Typed into the number's cell: the first key opens its editor, which takes the others.
    FlexGrid& mapping = *window->TDBG_Defaults;
    const auto editor = [&]() -> QWidget* {
        auto* line = mapping.findChild<QLineEdit*>();
        return line && line->isVisible() ? static_cast<QWidget*>(line) : &mapping;
    };
    mapping.setFocus();
    mapping.Select(kRowCIDNumber + 1, 3);
    for (const QChar key : QString("9999999999"))
        QTest::keyClick(editor(), key.toLatin1());
    QTest::keyClick(editor(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(window->Mapping[kRowCIDNumber].UserValue, "9999999999");
    prompts.expectMessage("The Number portion of the Cable ID is larger than 2147483647.");
    click(window->cmd_action0);
    EXPECT_EQ(labels(), 0);
    prompts.verifyAllShown();
}

TEST_F(ImportWindowTest, ReassigningAFieldReleasesItsFormerColumn)
{
    load(source, kImportCommaSeparated + 1);
    assign(0, 18);
    assign(2, 18);
    EXPECT_EQ(window->TDBG_ExtDBase->Columns(0).Caption(), kUnassigned);
    EXPECT_EQ(window->TDBG_ExtDBase->Columns(2).Caption(), "Import\r\nto: \r\nComment 1");
    window->TDBG_ExtDBase->setCol(0);
    const int beeps = prompts.beeps;
    click(window->Cmd_TDBGScroll[0]);
    EXPECT_EQ(prompts.beeps, beeps + 1);  // "<" on the first column
    EXPECT_EQ(window->TDBG_ExtDBase->Col(), 0);
    click(window->Cmd_TDBGScroll[1]);
    EXPECT_EQ(window->TDBG_ExtDBase->Col(), 1);
}

TEST_F(ImportWindowTest, CadTextLosesOneEnclosingApostropheEachSide)
{
    const QString cad = path("plan.txt");
    writeFile(cad, "'EQ1',''x'','it''s','\r\n");
    load(cad, kImportAcad + 1);
    ASSERT_EQ(window->TDBG_ExtDBase->Columns().Count(), 4);
    const QByteArray first = window->TDBG_ExtDBase->RowBookmark(0);
    QStringList values;
    for (int column = 0; column < 4; ++column)
        values << window->TDBG_ExtDBase->Columns(column).CellText(first);
    EXPECT_EQ(values, QStringList({"EQ1", "'x'", "it''s", ""}));
}

// A source wider than a table can be is refused at once, before anything is staged.
TEST_F(ImportWindowTest, ASourceWithMoreColumnsThanATableTakesIsRefusedAtOnce)
{
    const QString wide = path("wide.csv");
    QByteArray line = "x";
    for (int value = 1; value < 100001; ++value)
        line += ",x";
    writeFile(wide, line + "\r\n");
    QElapsedTimer timer;
    timer.start();
    load(wide, kImportCommaSeparated + 1);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(window->TDBG_ExtDBase->isVisible());
    EXPECT_TRUE(logLines().join('\n').contains("3190 - Too many fields defined. - F_ImportDBases - cmb_DBTables_Click"))
        << logLines().join('\n').toStdString();
}

TEST_F(ImportWindowTest, ACancelledOrShortFileNameLeavesAnEmptyPage)
{
    load(source, kImportCommaSeparated + 1);
    prompts.expectFile(std::nullopt);
    click(window->Cmd_DBOpen);
    EXPECT_FALSE(window->TDBG_ExtDBase->isVisible());
    EXPECT_FALSE(window->cmb_DBTables->isVisible());
    EXPECT_EQ(window->lbl_DBName->text(), "");
    const QString shortName = path("a.tx");
    writeFile(shortName, "x\r\n");
    load(shortName, kImportCommaSeparated + 1);
    EXPECT_FALSE(window->cmb_DBTables->isVisible());
}

TEST_F(ImportWindowTest, AWorkbookOffersEverySheetWithItsCount)
{
    const QString book = path("cables.xls");
    ASSERT_TRUE(XlsFixture::write(book, {{"Sheet1", {{"EQ1", "first"}, {"EQ2", "second"}}}, {"Spare list", {}}}));
    load(book, kImportExcel + 1);
    ASSERT_EQ(window->cmb_DBTables->count(), 2);
    EXPECT_EQ(window->cmb_DBTables->itemText(0), "Table: Sheet1$   Records: 2");
    EXPECT_EQ(window->cmb_DBTables->itemText(1), "Table: 'Spare list$'   Records: 0");
    EXPECT_EQ(window->TDBG_ExtDBase->Columns().Count(), 2);
    window->cmb_DBTables->setCurrentIndex(1);
    window->cmb_DBTables_Click();
    EXPECT_TRUE(window->TDBG_ExtDBase->isVisible());
    EXPECT_EQ(window->TDBG_ExtDBase->Columns().Count(), 1);
}

// The sheet chosen from the list is read again from the workbook and taken by its name.  A workbook
// saved again since it was listed is said and listed again: with a sheet inserted in front the
// chosen sheet still shows; without the chosen sheet the first one does; a workbook that no longer
// reads is said and leaves nothing staged.
TEST_F(ImportWindowTest, AChosenSheetIsTakenByItsNameFromAWorkbookSavedAgain)
{
    const QString book = path("cables.xls");
    const XlsFixture::Sheet first{"First", {{"F1", "first"}}};
    const XlsFixture::Sheet second{"Second", {{"S1", "a"}, {"S2", "b"}, {"S3", "c"}, {"S4", "d"}}};
    const SheetChoiceCase cases[] = {
        {"a sheet inserted in front",
         {{"Zero", {{"Z1"}}}, first, second},
         "has changed since its tables were listed",
         {"Table: Zero$   Records: 1", "Table: First$   Records: 1", "Table: Second$   Records: 4"},
         "S1"},
        {"the chosen sheet gone",
         {first},
         "The table Second$ is no longer in the file cables.xls",
         {"Table: First$   Records: 1"},
         "F1"},
    };
    const auto chooseSecond = [&] {
        window->cmb_DBTables->setFocus();
        QTest::keyClick(window->cmb_DBTables, Qt::Key_Down);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(XlsFixture::write(book, {first, second}));
        load(book, kImportExcel + 1);
        ASSERT_EQ(window->cmb_DBTables->count(), 2);
        ASSERT_TRUE(XlsFixture::write(book, c.saved));
        prompts.expectMessage(c.said, vb::vbOK);
        chooseSecond();
        prompts.verifyAllShown();
        QStringList listed;
        for (int entry = 0; entry < window->cmb_DBTables->count(); ++entry)
            listed << window->cmb_DBTables->itemText(entry);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(window->cmb_DBTables->currentText(), c.listed.last());
        ASSERT_TRUE(window->TDBG_ExtDBase->isVisible());
        EXPECT_EQ(window->TDBG_ExtDBase->gridModel()->index(0, 0).data().toString(), c.shown);
    }

    ASSERT_TRUE(XlsFixture::write(book, {first, second}));
    load(book, kImportExcel + 1);
    ASSERT_TRUE(QFile::remove(book));
    ASSERT_TRUE(QFile::copy(FixturesDir() + "/damaged_workbook.xls", book));
    chooseSecond();
    EXPECT_TRUE(
        logLines().last().contains("3274 - External table is not in the expected format: cables.xls - "
                                   "F_ImportDBases - cmb_DBTables_Click"))
        << logLines().last().toStdString();
    EXPECT_FALSE(window->TDBG_ExtDBase->isVisible()) << "nothing of the file read before stays staged";
    EXPECT_FALSE(window->cmb_DBTables->isVisible());
}

TEST_F(ImportWindowTest, ADamagedWorkbookIsLoggedAsUnreadableAndTheProgramStaysUp)
{
    const QString book = path("damaged.xls");
    ASSERT_TRUE(QFile::copy(FixturesDir() + "/damaged_workbook.xls", book));
    load(book, kImportExcel + 1);
    EXPECT_FALSE(window->cmb_DBTables->isVisible());
    EXPECT_EQ(window->lbl_DBName->text(), "damaged.xls");
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().contains(
        "3274 - External table is not in the expected format: damaged.xls - F_ImportDBases - CmddbOpen"))
        << logLines().last().toStdString();
    load(source, kImportCommaSeparated + 1);
    EXPECT_EQ(window->cmb_DBTables->count(), 1);
}

TEST_F(ImportWindowTest, DelimitedTextPassesThroughTheSetupDialog)
{
    const QString text = path("cables.txt");
    writeFile(text, "EQ1;first\r\nEQ2;second\r\n");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<fm_DelimImport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->opt_delim0->isChecked());  // the filter entry does not choose the mode
        dialog->cmb_delim0->setCurrentIndex(';');
        dialog->C1Tab_Main->setCurrentIndex(1);
        dialog->cmdOk->click();
    });
    load(text, kImportFixedWidth + 1);
    ASSERT_EQ(window->cmb_DBTables->count(), 1);
    EXPECT_EQ(window->cmb_DBTables->itemText(0), "Table: _sorvat_delim_export_pre_proc#csv   Records: 2");
    EXPECT_EQ(window->lbl_DBName->text(), "cables.txt");
    EXPECT_EQ(window->TDBG_ExtDBase->Columns().Count(), 2);
}

// Text through the setup dialog, its delimiter left at the comma or its width set, shows in the
// preview as the run stores it: a field wholly in double quotes is its content, and a
// fixed-width line keeps every value in its own column whatever blanks lead it.
TEST_F(ImportWindowTest, SetUpTextShowsAndStoresItsValuesInTheirOwnFields)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int width;  // 0: delimited
        QString shown;
        QString stored;
    } cases[] = {
        {"quoted", "\"Vision Mixer\",\"say \"\"hi\"\", twice\",\"7\"\r\n\"Rack 2\",\"plain\",\"8\"\r\n", 0,
         "Vision Mixer|say \"hi\", twice|7;Rack 2|plain|8", "Vision Mixer|say \"hi\", twice|0007;Rack 2|plain|0008"},
        {"fixed width", "Rack 1    first     7\r\n          second    8\r\n", 10, "Rack 1|first|7;|second|8",
         "Rack 1|first|0007;|second|0008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = path("setup.txt");
        writeFile(text, c.bytes);
        const qint32 before = scalar(*db, "SELECT IFNULL(MAX(G_TZZPC), 0) FROM A").toInt();
        gDelimImport = DelimImportProps{};  // the dialog's first use: the comma, width 30
        window = std::make_unique<F_ImportDBases>();
        window->show();
        const int width = c.width;
        QTimer::singleShot(0, [width] {
            auto* dialog = qobject_cast<fm_DelimImport*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (width > 0) {
                dialog->opt_delim1->click();
                dialog->cmb_delim1->setCurrentIndex(width - 1);
            }
            dialog->C1Tab_Main->setCurrentIndex(1);
            QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
        });
        load(text, kImportDelimited + 1);
        DBGrid& grid = *window->TDBG_ExtDBase;
        ASSERT_EQ(grid.Columns().Count(), 3);
        QStringList shown;
        for (int row = 0; row < 2; ++row) {
            QStringList values;
            for (int column = 0; column < 3; ++column)
                values << grid.Columns(column).CellText(grid.RowBookmark(row));
            shown << values.join('|');
        }
        assign(0, listPosition("A - Equipment"));
        assign(1, listPosition("Comment 1"));
        assign(2, listPosition("Cable ID Number"));
        click(window->cmd_action2);
        prompts.expectMessage("Import Vosta Labels from: ", vb::vbOK);
        click(window->cmd_action0);
        prompts.verifyAllShown();
        const QString stored =
            scalar(*db,
                   "SELECT GROUP_CONCAT(label, ';') FROM (SELECT IFNULL(TEQ.TEQNA, '') || '|' || A.LZZC1 || '|' "
                   "|| A.LZZIC AS label FROM A LEFT JOIN TEQ ON TEQ.G_TZZPC = A.LZZAPPI WHERE A.G_TZZPC > "
                       + QString::number(before) + " ORDER BY A.G_TZZPC)")
                .toString();
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(shown.join(';'), c.shown) << "the preview shows what is stored";
    }
    gDelimImport = DelimImportProps{};
}

// The same rows from a comma-separated file in code page 1252, in UTF-8 with and without its mark,
// from "Unicode text" (TAB-delimited UTF-16 of either byte order, through the setup dialog) and
// from a workbook with date cells become the same labels, each date as the system writes dates.
TEST_F(ImportWindowTest, EveryEncodingAndAWorkbookGiveTheSameLabels)
{
    const QString text = QString::fromUtf8("EQ1\tCaf\xc3\xa9\t05/01/2024\r\nEQ2\t\xc3\x98rsted\t06/01/2024\r\n");
    const QString comma = QString(text).replace(u'\t', u',');
    const auto unicodeText = [&](QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringEncoder::Flag::WriteBom).encode(text));
    };
    const QString book = path("cables.xls");
    ASSERT_TRUE(XlsFixture::write(book, {{"Sheet1",
                                          {{"EQ1", QString::fromUtf8("Caf\xc3\xa9"), "#date 45296"},
                                           {"EQ2", QString::fromUtf8("\xc3\x98rsted"), "#date 45297"}}}}));
    const SourceCase sources[] = {
        {"code page 1252", path("cp1252.csv"), "EQ1,Caf\xe9,05/01/2024\r\nEQ2,\xd8rsted,06/01/2024\r\n",
         kImportCommaSeparated},
        {"UTF-8", path("utf8.csv"), comma.toUtf8(), kImportCommaSeparated},
        {"UTF-8 with its mark", path("utf8bom.csv"), "\xef\xbb\xbf" + comma.toUtf8(), kImportCommaSeparated},
        {"UTF-16 LE", path("utf16le.txt"), unicodeText(QStringConverter::Utf16LE), kImportDelimited},
        {"UTF-16 BE", path("utf16be.txt"), unicodeText(QStringConverter::Utf16BE), kImportDelimited},
        {"workbook", book, {}, kImportExcel},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        if (!source.bytes.isEmpty())
            writeFile(source.file, source.bytes);
        const qint32 before = scalar(*db, "SELECT IFNULL(MAX(G_TZZPC), 0) FROM A").toInt();
        window = std::make_unique<F_ImportDBases>();
        window->show();
        if (source.kind == kImportDelimited) {
            QTimer::singleShot(0, [] {
                auto* dialog = qobject_cast<fm_DelimImport*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->cmb_delim0->setCurrentIndex('\t');
                dialog->C1Tab_Main->setCurrentIndex(1);
                dialog->cmdOk->click();
            });
        }
        load(source.file, source.kind + 1);
        ASSERT_EQ(window->TDBG_ExtDBase->Columns().Count(), 3);
        assign(0, listPosition("A - Equipment"));
        assign(1, listPosition("Comment 1"));
        assign(2, listPosition("Date"));
        click(window->cmd_action2);
        prompts.expectMessage("Import Vosta Labels from: ", vb::vbOK);
        click(window->cmd_action0);
        prompts.verifyAllShown();
        EXPECT_EQ(
            scalar(
                *db,
                "SELECT GROUP_CONCAT(label, ';') FROM (SELECT TEQ.TEQNA || '|' || A.LZZC1 || '|' || A.LZZDA AS label "
                "FROM A LEFT JOIN TEQ ON TEQ.G_TZZPC = A.LZZAPPI WHERE A.G_TZZPC > "
                    + QString::number(before) + " ORDER BY A.G_TZZPC)")
                .toString(),
            QString::fromUtf8("EQ1|Caf\xc3\xa9|05/01/2024;EQ2|\xc3\x98rsted|06/01/2024"));
    }
}

// Workbook dates from 1 March 2100 on, past the last century year the workbook library counts as
// a leap year, are imported as the days the cells hold, as those before are.
TEST_F(ImportWindowTest, WorkbookDatesAfterFebruary2100AreTheDaysTheCellsHold)
{
    const std::pair<const char*, const char*> dates[] = {
        {"61", "01/03/1900"},    {"45296", "05/01/2024"},  {"73109", "28/02/2100"},
        {"73110", "01/03/2100"}, {"109740", "15/06/2200"}, {"2958465", "31/12/9999"},
    };
    std::vector<QStringList> rows;
    QStringList expected;
    for (const auto& [number, day] : dates) {
        rows.push_back({QString("#date ") + number, QString("cell ") + number});
        expected << QString(day) + "|cell " + number;
    }
    const QString book = path("dates.xls");
    ASSERT_TRUE(XlsFixture::write(book, {{"Sheet1", rows}}));
    load(book, kImportExcel + 1);
    assign(0, listPosition("Date"));
    assign(1, listPosition("Comment 1"));
    click(window->cmd_action2);
    prompts.expectMessage("Import Vosta Labels from: ", vb::vbOK);
    click(window->cmd_action0);
    prompts.verifyAllShown();
    EXPECT_EQ(scalar(*db, "SELECT GROUP_CONCAT(LZZDA || '|' || LZZC1, ';') FROM (SELECT * FROM A ORDER BY G_TZZPC)")
                  .toString(),
              expected.join(u';'));
}

// A text the import cannot read (UTF-16 without its mark, so a NUL between letters) is refused
// before the setup dialog, and the status line says why; nothing is staged.
TEST_F(ImportWindowTest, ATextThatIsNoReadableTextIsRefusedAndSaidInTheStatusLine)
{
    gShowPopups = false;
    const QString unmarked = path("unmarked.txt");
    writeFile(unmarked, QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(QString("EQ1\tfirst\r\n"))));
    bool dialogShown = false;
    QTimer::singleShot(0, [&dialogShown] {
        if (auto* dialog = qobject_cast<fm_DelimImport*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    load(unmarked, kImportDelimited + 1);
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(window->TDBG_ExtDBase->isVisible());
    EXPECT_TRUE(
        main->promptLabel()->text().startsWith("Load File: unmarked.txt: External table is not in the expected format"))
        << main->promptLabel()->text().toStdString();
}

// UTF-16 and UTF-32 text that is no text (a surrogate without its pair, a code point past
// U+10FFFF) is refused with its reason in the status line, as other bytes that are no text are;
// nothing is staged.
TEST_F(ImportWindowTest, MalformedUtf16OrUtf32TextIsRefusedWithItsReason)
{
    gShowPopups = false;
    // "EQ1," + `odd` + ",x" CR LF in code units of `width` bytes in either byte order, with its mark.
    const auto marked = [](int width, bool bigEndian, QList<quint32> odd) {
        QList<quint32> units{0xFEFF, 'E', 'Q', '1', ','};
        units << odd << ',' << 'x' << '\r' << '\n';
        QByteArray bytes;
        for (const quint32 unit : units)
            for (int byte = 0; byte < width; ++byte)
                bytes.append(char(unit >> (8 * (bigEndian ? width - 1 - byte : byte))));
        return bytes;
    };
    const QString unpaired = "it holds a surrogate without its pair";
    const QString pastTheEnd = "it holds a code point past U+10FFFF";
    const MalformedCase cases[] = {
        {"UTF-16 LE, a high surrogate alone", marked(2, false, {0xD800, 'a'}), unpaired},
        {"UTF-16 LE, a low surrogate alone", marked(2, false, {'a', 0xDC00}), unpaired},
        {"UTF-16 LE, a pair the wrong way round", marked(2, false, {0xDC00, 0xD800}), unpaired},
        {"UTF-16 BE, a high surrogate alone", marked(2, true, {0xDBFF}), unpaired},
        {"UTF-32 LE, past U+10FFFF", marked(4, false, {0x110000}), pastTheEnd},
        {"UTF-32 BE, a surrogate code point", marked(4, true, {0xD800}), unpaired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("malformed.csv");
        writeFile(file, c.bytes);
        load(file, kImportCommaSeparated + 1);
        const QString said = main->promptLabel()->text();
        EXPECT_TRUE(said.startsWith("Load File: malformed.csv: External table is not in the expected format"))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        EXPECT_FALSE(window->TDBG_ExtDBase->isVisible());
    }
    writeFile(path("paired.csv"), marked(2, false, {0xD83D, 0xDE00}));
    load(path("paired.csv"), kImportCommaSeparated + 1);
    EXPECT_TRUE(window->TDBG_ExtDBase->isVisible()) << "a surrogate pair is text";
}

TEST_F(ImportWindowTest, UserValueCellsTakeOnlyWhatTheirRowAllows)
{
    load(source, kImportCommaSeparated + 1);
    click(window->cmd_action2);
    FlexGrid& grid = *window->TDBG_Defaults;
    // Types into the cell: the first key opens its editor, which takes the others.
    const auto target = [&]() -> QWidget* {
        auto* editor = grid.findChild<QLineEdit*>();
        return editor && editor->isVisible() ? static_cast<QWidget*>(editor) : &grid;
    };
    const auto type = [&](int row, const QString& keys) {
        grid.setFocus();
        grid.Select(row + 1, 3);
        for (const QChar key : keys)
            QTest::keyClick(target(), key.toLatin1());
        QTest::keyClick(target(), Qt::Key_Return);
        QApplication::processEvents();
        return window->Mapping[row].UserValue;
    };
    EXPECT_EQ(type(1, QString(32, 'x') + "."), QString(30, 'x') + ".");
    EXPECT_EQ(type(kRowAEquipment, "abc"), "");
    EXPECT_EQ(type(kRowCIDNumber, "12a345678901"), "1234567890");
    EXPECT_GE(prompts.beeps, 1);
}

// A mapping cell whose value is chosen behind its row's button, or comes only from the file,
// opens no text editor, by a typed key or a double click, and says where its value comes from
// instead of dropping what is typed without a word.
TEST_F(ImportWindowTest, ACellThatTakesNoTypingOpensNoEditorAndSaysWhy)
{
    load(source, kImportCommaSeparated + 1);
    click(window->cmd_action2);
    FlexGrid& grid = *window->TDBG_Defaults;
    const auto editorShown = [&] {
        auto* editor = grid.findChild<QLineEdit*>();
        return editor && editor->isVisible();
    };
    const struct {
        int row;
        const char* said;
    } cases[] = {{kRowCIDMode, "button"},
                 {kRowSignalFlow, "button"},
                 {kRowPrinted, "button"},
                 {kRowAEquipment, "column of the file"}};
    for (const auto& c : cases) {
        const QString caption = gCLFieldCaption[c.row];
        SCOPED_TRACE(caption.toStdString());
        const QString before = window->Mapping[c.row].UserValue;
        const QModelIndex index = grid.model()->index(c.row + 1, 3);
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
        ASSERT_EQ(grid.Row(), c.row + 1);
        main->promptLabel()->clear();
        QTest::keyClick(&grid, Qt::Key_X);
        EXPECT_FALSE(editorShown());
        EXPECT_TRUE(main->promptLabel()->text().contains(caption)) << main->promptLabel()->text().toStdString();
        EXPECT_TRUE(main->promptLabel()->text().contains(c.said)) << main->promptLabel()->text().toStdString();
        main->promptLabel()->clear();
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
        QApplication::processEvents();
        EXPECT_FALSE(editorShown()) << "a text editor opened on the cell";
        EXPECT_TRUE(main->promptLabel()->text().contains(caption)) << main->promptLabel()->text().toStdString();
        if (editorShown()) {
            QTest::keyClicks(grid.findChild<QLineEdit*>(), "abc");
            QTest::keyClick(grid.findChild<QLineEdit*>(), Qt::Key_Return);
        }
        EXPECT_EQ(window->Mapping[c.row].UserValue, before);
    }
}

// A table chosen from a workbook that no longer reads is said on the status line as the user's
// choice of the table, with the file and the cause, as the load of a file says its failure.
TEST_F(ImportWindowTest, ATableChoiceThatCannotBeReadIsSaidAsTheChoice)
{
    gShowPopups = false;
    const QString book = path("cables.xls");
    ASSERT_TRUE(XlsFixture::write(book, {{"First", {{"F1", "first"}}}, {"Second", {{"S1", "a"}}}}));
    load(book, kImportExcel + 1);
    ASSERT_EQ(window->cmb_DBTables->count(), 2);
    ASSERT_TRUE(QFile::remove(book));
    ASSERT_TRUE(QFile::copy(FixturesDir() + "/damaged_workbook.xls", book));
    window->cmb_DBTables->setFocus();
    QTest::keyClick(window->cmb_DBTables, Qt::Key_Down);
    const QString said = main->promptLabel()->text();
    EXPECT_TRUE(said.startsWith("Choose Table: cables.xls: External table is not in the expected format"))
        << said.toStdString();
}

// Highlighting every row but the first of a long file: one drag held past the bottom edge, or a
// press and a Shift+press; Ctrl+press takes a row out and puts it back.
TEST_F(ImportWindowTest, RecordSelectorsHighlightARangeByDragPastTheEdgeOrShiftClick)
{
    QString lines;
    for (int line = 1; line <= 300; ++line)
        lines += QString("EQ%1,text,%1\r\n").arg(line);
    writeFile(source, lines.toLatin1());
    load(source, kImportCommaSeparated + 1);
    DBGrid& grid = *window->TDBG_ExtDBase;
    ASSERT_EQ(grid.model()->rowCount(), 300);
    QWidget* selectors = grid.verticalHeader()->viewport();
    const auto selectorOf = [&](int row) {
        grid.scrollTo(grid.model()->index(row, 0));
        return QPoint(4, grid.rowViewportPosition(row) + 3);
    };
    const auto highlighted = [&] {
        QSet<int> rows;
        for (int i = 0; i < grid.SelBookmarks().Count(); ++i)
            rows.insert(grid.gridModel()->rowOfBookmark(grid.SelBookmarks().Item(i)));
        return rows;
    };
    QSet<int> allButFirst;
    for (int row = 1; row < 300; ++row)
        allButFirst.insert(row);

    grid.verticalScrollBar()->setValue(0);
    QTest::mousePress(selectors, Qt::LeftButton, {}, selectorOf(1));
    const QPoint below(4, selectors->height() + 200);
    QMouseEvent move(QEvent::MouseMove, below, selectors->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(selectors, &move);
    EXPECT_TRUE(QTest::qWaitFor([&] { return highlighted().size() == 299; }, 5000));
    QTest::mouseRelease(selectors, Qt::LeftButton, {}, below);
    EXPECT_EQ(highlighted(), allButFirst);
    EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());

    QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOf(1));
    EXPECT_EQ(highlighted(), QSet<int>({1}));
    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ShiftModifier, selectorOf(299));
    EXPECT_EQ(highlighted(), allButFirst);

    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ControlModifier, selectorOf(150));
    EXPECT_EQ(highlighted().size(), 298);
    EXPECT_FALSE(highlighted().contains(150));
    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ControlModifier, selectorOf(150));
    EXPECT_EQ(highlighted(), allButFirst);
}

// Narrowed, the window keeps the mapping page whole: its column of choices stays inside.
TEST_F(ImportWindowTest, NarrowingKeepsTheMappingPageWhole)
{
    window->resize(680, 580);
    QApplication::processEvents();
    QWidget* page = window->cmd_action0->parentWidget();
    EXPECT_LE(window->cmd_help[1]->geometry().right(), page->width());
    EXPECT_LE(page->geometry().right(), window->width());
    EXPECT_LE(window->Lst_ImpDest->geometry().right(), page->width());
}

namespace {

// The import window opened from the main window beside the database of 20,000 cables over 300
// equipment, a text of 20,000 records loaded into it with its columns mapped to the equipment of
// end A, the cable number and Comment 1.
class ImportLargeTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openLargeSlotDatabase("large.CLD");
        ImportDBasesShow();
        QApplication::processEvents();
        window = main->findChild<F_ImportDBases*>();
        ASSERT_NE(window, nullptr);
    }

    // Loads the records, record `badAt` (from 1) with a number no label holds.
    void load(int badAt)
    {
        QByteArray text;
        for (int record = 1; record <= kLargeLabels; ++record)
            text += "Rack " + QByteArray::number(record % 400) + ","
                    + (record == badAt ? QByteArray("99999999999") : QByteArray::number(100000 + record)) + ",Cable "
                    + QByteArray::number(record) + "\r\n";
        const QString source = path("cables.csv");
        writeFile(source, text);
        prompts.expectFile(source, kImportCommaSeparated + 1);
        QTest::mouseClick(window->Cmd_DBOpen, Qt::LeftButton);
        for (const auto& [column, field] : {std::pair{0, 1}, std::pair{1, 15}, std::pair{2, 18}}) {
            window->TDBG_ExtDBase->setCol(column);
            QApplication::processEvents();
            QTest::mouseClick(window->cmd_Option, Qt::LeftButton);
            window->Lst_CLFields->setCurrentRow(field);
            QTest::mouseClick(window->Cmd_TDBGScroll[2], Qt::LeftButton);
        }
        QTest::mouseClick(window->cmd_action2, Qt::LeftButton);
    }
    qint32 labels() { return scalar(*db, "SELECT COUNT(*) FROM A").toInt(); }

    ScriptedResponder prompts;
    F_ImportDBases* window = nullptr;
};

}  // namespace

// A record whose number no label can hold stops the run with nothing imported, and both the box
// and the status line name that record among the 20,000, with the cause; the percent bar then
// shows nothing done rather than the share the run had reached.
TEST_F(ImportLargeTest, ARecordThatFailsIsNamedByItsPlaceInTheSource)
{
    load(15000);
    prompts.expectMessage("Import Vosta Labels from: ", vb::vbOK);
    prompts.expectMessage("Record 15000 has a problem");
    QTest::mouseClick(window->cmd_action0, Qt::LeftButton);
    prompts.verifyAllShown();
    EXPECT_EQ(main->promptText(), "Import Records: Record 15000: Overflow");
    EXPECT_EQ(labels(), kLargeLabels);
    QWidget& bar = *main->percentBar();
    ASSERT_TRUE(bar.isVisible());
    const QImage shown = bar.grab().toImage();
    EXPECT_EQ(shown.pixelColor(3, shown.height() / 2), shown.pixelColor(shown.width() - 3, shown.height() / 2))
        << "no part of the bar is filled";
}
