#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/FM_Cancel.h"
#include "core/data/M_ErrorLog.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "reports/engine/ReportPreview.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/PdfPictures.h"
#include "support/LoopPauses.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

void OpenTab(QWidget& window, int index)
{
    auto* tabs = window.findChild<QTabWidget*>("C1Tab_Main");
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

// Chooses the column captioned `caption` in the designer's field cell of column `col`.
void ChooseField(QWidget& window, int col, const QString& caption)
{
    auto* grid = window.findChild<FlexGrid*>("VSFG_Layout");
    ASSERT_NE(grid, nullptr);
    grid->Select(2, col);
    grid->EditCell();
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
}

// The runs of pixel rows of the white page in `image` that hold dark pixels: the lines of text
// on a painted page.
int DarkLines(const QImage& image)
{
    // The page's left and right edges, where its middle row is white.
    const int middle = image.height() / 2;
    int left = 0;
    while (left < image.width() && image.pixel(left, middle) != qRgb(255, 255, 255))
        ++left;
    int right = image.width() - 1;
    while (right > left && image.pixel(right, middle) != qRgb(255, 255, 255))
        --right;
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = left; x <= right && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 128;
        lines += dark && !inLine ? 1 : 0;
        inLine = dark;
    }
    return lines;
}

FM_Cancel* CancelBox()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<FM_Cancel*>(top); box && box->isVisible())
            return box;
    return nullptr;
}

// Clicks the Cancel button of the cancel box through its window, as the screen sends a click: a
// window that a modal window blocks does not get it.
void ClickCancelAsTheScreen(FM_Cancel& box)
{
    auto* cancel = box.findChild<QPushButton*>("Cmd_Cancel");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, cancel->mapTo(&box, cancel->rect().center()));
}

// Every label, four columns, and the preview's tab open.
void ChooseFourColumnsOfAll(fm_ReportGen& window)
{
    window.findChild<QRadioButton*>("Opt_Select_Recs(0)")->click();
    OpenTab(window, 1);
    QTest::mouseClick(window.findChild<QPushButton*>("cmd_Setup(2)"), Qt::LeftButton);
    const char* const columns[] = {"Cable ID (CID)", "A - Equipment", "A - Termination", "B - Equipment"};
    for (int col = 1; col <= 4; ++col)
        ChooseField(window, col, columns[col - 1]);
    OpenTab(window, 2);
}

// Opens the report window from the main window's File menu, as a user does.
void OpenReportFromMenu(F_Main& main)
{
    QMenu* file = main.topMenu("MF");
    QAction* print = main.commandAction(Command::PrintReport);
    ASSERT_TRUE(print->isEnabled());
    QTest::mouseClick(main.menuBar(), Qt::LeftButton, {}, main.menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 3000));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print).center());
}

}  // namespace

class LabelReportTest : public LabelSlotTest {
protected:
    // The slot's label grid, from which the report command opens the report window.
    F_CLGrid* openReportGrid()
    {
        SortSQLBuild(gSortFind[kSlot]);
        EXPECT_TRUE(RPT_Generator_Init());
        return openGrid();
    }
};

// A report of the grid's labels, its columns chosen in the designer (one of them the equipment
// that the label query joins in), exported as comma-separated values and as a web page.
TEST_F(LabelReportTest, AReportOfTheGridsLabelsExportsTheirValues)
{
    openSlotDatabase("report.CLD", 1, false);
    db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')");
    db->Execute("UPDATE A SET LZZIC = 'C-7', LZZC1 = 'first note', LZZAPPI = (SELECT MAX(G_TZZPC) FROM TEQ)");
    F_CLGrid* grid = openReportGrid();
    ASSERT_NE(grid, nullptr);

    const QString exported = appDir() + "/labels.csv";
    const QString page = appDir() + "/labels.htm";
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    responder.expectFile(exported, 7);
    responder.expectFile(page, 1);
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<fm_ReportGen*>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll.stop();
        ran = true;
        OpenTab(*window, 1);
        QTest::mouseClick(window->findChild<QPushButton*>("cmd_Setup(2)"), Qt::LeftButton);
        ChooseField(*window, 1, "Cable ID (CID)");
        ChooseField(*window, 2, "Comment 1");
        ChooseField(*window, 3, "A - Equipment");
        OpenTab(*window, 2);
        EXPECT_TRUE(window->ReportShow(1));
        EXPECT_TRUE(window->ReportShow(1));
        window->reject();
    });
    poll.start();
    LabelsReportStart(*grid);
    EXPECT_TRUE(ran);
    QFile values(exported);
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    EXPECT_EQ(values.readAll(), "\"C-7\",\"first note\",\"Rack 1\"\r\n");
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html.readAll()));
    const QString text = document.toPlainText();
    for (const char* shown : {"C-7", "first note", "Rack 1"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
}

// A six-column report of thirty labels, made as a user makes it (File > Print Report/Export, All,
// the columns chosen in the Report Data setup, then the Print and Export page), shows its
// headings and every label on the page of its preview, in black on the white page.
TEST_F(LabelReportTest, ThePreviewOfASixColumnReportShowsItsRows)
{
    openSlotDatabase("six.CLD", 30, true);
    db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack A')");
    db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Desk B')");
    db->Execute("INSERT INTO SD_ (CA, NA, AC, BC) VALUES (0, 'Video', 0, 0)");
    db->Execute(
        "UPDATE A SET LZZIC = 'STU-' || G_TZZPC, LZZAD = 'Out ' || G_TZZPC, LZZBD = 'In ' || G_TZZPC, "
        "LZZAPPI = (SELECT MIN(G_TZZPC) FROM TEQ), LZZBPPI = (SELECT MAX(G_TZZPC) FROM TEQ), "
        "LZZST = (SELECT MAX(G_TZZPC) FROM SD_)");
    F_CLGrid* grid = openReportGrid();
    ASSERT_NE(grid, nullptr);

    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    int pages = 0;
    QString pageText;
    QImage shown;
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        auto* all = window.findChild<QRadioButton*>("Opt_Select_Recs(0)");
        if (!all) {
            ADD_FAILURE() << "no All";
            window.reject();
            return;
        }
        all->click();
        EXPECT_TRUE(all->isChecked());
        OpenTab(window, 1);
        QTest::mouseClick(window.findChild<QPushButton*>("cmd_Setup(2)"), Qt::LeftButton);
        const char* const columns[] = {"Cable ID (CID)", "A - Equipment", "A - Termination",
                                       "Signal Type",    "B - Equipment", "B - Termination"};
        for (int col = 1; col <= 6; ++col)
            ChooseField(window, col, columns[col - 1]);
        OpenTab(window, 2);
        auto* preview = window.findChild<ReportPreview*>("VSPrt_Report");
        if (!preview) {
            ADD_FAILURE() << "no preview";
            window.reject();
            return;
        }
        // The whole page in view.
        window.resize(1000, 1400);
        QApplication::processEvents();
        for (int out = 0;
             out < 20 && preview->viewport()->height() < preview->zoomFactor() * preview->logicalDpiY() * 11.7 + 30;
             ++out)
            QTest::mouseClick(window.findChild<QAbstractButton*>("cmd_PreviewZoomOut"), Qt::LeftButton);
        QApplication::processEvents();
        pages = preview->pageCount();
        pageText = window.findChild<QLabel*>("Lbl_PreviewPage")->text();
        shown = preview->viewport()->grab().toImage();
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();

    EXPECT_EQ(pages, 1);
    EXPECT_EQ(pageText, "Page 1 of 1");
    ASSERT_FALSE(shown.isNull());
    // The headings and thirty rows, each a line of its own (the page number's line besides).
    EXPECT_GE(DarkLines(shown), 31);
}

// A print or an export of a report of every one of 20,000 labels shows the cancel box above the
// report window and its pages on the status line while the window keeps painting; a click on
// Cancel ends it there, leaving no file and saying how far it went, and a run left alone writes
// its file and says what it wrote.
TEST_F(LabelReportTest, APrintOrExportOfManyLabelsShowsItsProgressAndStopsAtCancel)
{
    openLargeSlotDatabase("large.CLD");
    ASSERT_NE(openReportGrid(), nullptr);

    struct RunCase {
        const char* name;
        const char* button;  // the print button, or the export button with the file type below
        int filterIndex;
        bool cancel;
        const char* said;
    };
    const RunCase runs[] = {
        {"printed.pdf", "cmd_PreviewPrint", 0, true, "Print Report: cancelled at page "},
        {"exported.rtf", "Prt_CustTBarPic(0)", 6, true, "Export Report: cancelled at page "},
        {"printed.pdf", "cmd_PreviewPrint", 0, false, "Report printed: "},
        {"exported.rtf", "Prt_CustTBarPic(0)", 6, false, "Report exported to "},
    };
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    for (const RunCase& run : runs) {
        const QString target = appDir() + "/" + run.name;
        if (run.filterIndex == 0)
            responder.expectPrinter(PrinterChoice{{}, target});
        else
            responder.expectFile(target, run.filterIndex);
    }
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        ChooseFourColumnsOfAll(window);
        for (const RunCase& run : runs) {
            SCOPED_TRACE(std::string(run.name) + (run.cancel ? " cancelled" : ""));
            LoopPauses pauses;
            bool boxShown = false;
            pauses.atEachTick([&] {
                FM_Cancel* box = CancelBox();
                boxShown = boxShown || box;
                if (box && run.cancel)
                    ClickCancelAsTheScreen(*box);
                return false;
            });
            QTest::mouseClick(window.findChild<QWidget*>(run.button), Qt::LeftButton);
            EXPECT_TRUE(boxShown);
            EXPECT_LT(pauses.longestMs(), 1000);
            EXPECT_EQ(CancelBox(), nullptr);
            const QString said = main->promptLabel()->text();
            EXPECT_TRUE(said.startsWith(run.said)) << said.toStdString();
            EXPECT_EQ(QFile::exists(appDir() + "/" + run.name), !run.cancel);
        }
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();
    const QString text = PdfText(appDir() + "/printed.pdf");
    for (const char* label : {"C0001", "C20000"})
        EXPECT_TRUE(text.contains(label)) << label;
}

// Keys pressed while the print runs are the run's to hold back: Escape in the report window and a
// move in the grid change nothing, and the print goes on to its end, every label in its file.
TEST_F(LabelReportTest, KeysPressedWhileAReportPrintsLeaveTheWindowsAsTheyWere)
{
    openLargeSlotDatabase("large.CLD");
    F_CLGrid* grid = openReportGrid();
    ASSERT_NE(grid, nullptr);
    const QString target = appDir() + "/printed.pdf";
    const QModelIndex before = grid->TDbG_MLabs->currentIndex();
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    responder.expectPrinter(PrinterChoice{{}, target});
    bool pressed = false, stillUp = false;
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        ChooseFourColumnsOfAll(window);
        LoopPauses pauses;
        pauses.atEachTick([&] {
            if (!CancelBox())
                return false;
            QTest::keyClick(&window, Qt::Key_Escape);
            QTest::keyClick(grid->TDbG_MLabs->viewport(), Qt::Key_Down);
            pressed = true;
            return true;
        });
        QTest::mouseClick(window.findChild<QWidget*>("cmd_PreviewPrint"), Qt::LeftButton);
        stillUp = window.isVisible();
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(stillUp);
    EXPECT_TRUE(main->promptLabel()->text().startsWith("Report printed: "))
        << main->promptLabel()->text().toStdString();
    EXPECT_EQ(grid->TDbG_MLabs->currentIndex(), before);
    const QString text = PdfText(target);
    for (const char* label : {"C0001", "C20000"})
        EXPECT_TRUE(text.contains(label)) << label;
}

// Labels another program deleted, renamed and added while the preview shows the report: going
// through its pages shows no failure, and the print prints the labels as the file then holds them,
// on as many pages as the preview counts again.
TEST_F(LabelReportTest, LabelsChangedByAnotherProgramUnderThePreviewPrintAsTheFileHoldsThem)
{
    openSlotDatabase("changed.CLD", 150, true);
    db->Execute("UPDATE A SET LZZIC = 'L-' || (1000 + G_TZZPC)");
    ASSERT_NE(openReportGrid(), nullptr);
    const QString printed = appDir() + "/changed.pdf";
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    responder.expectPrinter(PrinterChoice{{}, printed});
    int counted = 0, pages = 0;
    QString pageShown, said;
    ErrorRecord failure;
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        ChooseFourColumnsOfAll(window);
        auto* preview = window.findChild<ReportPreview*>("VSPrt_Report");
        counted = preview->pageCount();
        const qint32 last = scalar(*db, "SELECT MAX(G_TZZPC) FROM A").toInt();
        db->Execute("DELETE FROM A WHERE LZZIC IN ('L-1002', 'L-1003') OR G_TZZPC > " + QString::number(last - 60));
        db->Execute("UPDATE A SET LZZIC = 'RENAMED' WHERE LZZIC = 'L-1004'");
        gErrRec = {};
        for (const char* button : {"cmd_PreviewLast", "cmd_PreviewFirst", "cmd_PreviewNext"}) {
            QTest::mouseClick(window.findChild<QAbstractButton*>(button), Qt::LeftButton);
            QApplication::processEvents();
        }
        failure = gErrRec;
        QTest::mouseClick(window.findChild<QAbstractButton*>("cmd_PreviewPrint"), Qt::LeftButton);
        pages = preview->pageCount();
        pageShown = window.findChild<QLabel*>("Lbl_PreviewPage")->text();
        said = main->promptLabel()->text();
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();

    EXPECT_EQ(failure.Number, 0) << failure.Description.toStdString();
    EXPECT_LT(pages, counted);
    EXPECT_TRUE(pageShown.endsWith(QString(" of %1").arg(pages))) << pageShown.toStdString();
    EXPECT_TRUE(said.contains(QString("%1 pages").arg(pages))) << said.toStdString();
    const QString text = PdfText(printed);
    EXPECT_TRUE(text.contains("RENAMED"));
    for (const char* gone : {"L-1002", "L-1003", "L-1004", "L-1100", "L-1150"})
        EXPECT_FALSE(text.contains(gone)) << gone;
    EXPECT_TRUE(text.contains("L-1090"));
    EXPECT_TRUE(text.contains(QString("Page %1 of %1").arg(pages)));
}

// An export of 20,000 labels goes on while another program deletes and renames labels it has not
// yet written: the file it writes holds the labels as the file then holds them, and the status
// line says it was written.
TEST_F(LabelReportTest, AnExportGoesOnPastLabelsAnotherProgramDeletesMeanwhile)
{
    openLargeSlotDatabase("large.CLD");
    ASSERT_NE(openReportGrid(), nullptr);
    const QString target = appDir() + "/exported.rtf";
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    responder.expectFile(target, 6);
    bool changed = false;
    QString said;
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        ChooseFourColumnsOfAll(window);
        LoopPauses pauses;
        pauses.atEachTick([&] {
            if (!CancelBox())
                return false;
            const dao::DatabasePtr other = dao::DBEngine().Workspaces(0).OpenDatabase(file);
            other->Execute("DELETE FROM A WHERE LZZIC IN ('C19000', 'C20000')");
            other->Execute("UPDATE A SET LZZIC = 'RENAMED' WHERE LZZIC = 'C19999'");
            changed = true;
            return true;
        });
        QTest::mouseClick(window.findChild<QWidget*>("Prt_CustTBarPic(0)"), Qt::LeftButton);
        said = main->promptLabel()->text();
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();
    ASSERT_TRUE(changed);
    EXPECT_TRUE(said.startsWith("Report exported to ")) << said.toStdString();
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    for (const char* kept : {"C0001", "C18999", "C19998", "RENAMED"})
        EXPECT_TRUE(text.contains(kept)) << kept;
    for (const char* gone : {"C19000", "C19999", "C20000"})
        EXPECT_FALSE(text.contains(gone)) << gone;
}

// A print into a file that cannot be written, after another program changed a label under the
// preview, leaves the print's failure and its cause on the status line, not a count of pages
// printed.
TEST_F(LabelReportTest, APrintThatFailsAfterAnotherProgramsChangeSaysItsCause)
{
    openSlotDatabase("failing.CLD", 30, true);
    ASSERT_NE(openReportGrid(), nullptr);
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    responder.expectPrinter(PrinterChoice{{}, appDir() + "/no/such/folder/printed.pdf"});
    QString said;
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        ChooseFourColumnsOfAll(window);
        db->Execute("UPDATE A SET LZZIC = 'RENAMED' WHERE G_TZZPC = (SELECT MIN(G_TZZPC) FROM A)");
        QTest::mouseClick(window.findChild<QAbstractButton*>("cmd_PreviewPrint"), Qt::LeftButton);
        said = main->promptLabel()->text();
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();
    EXPECT_TRUE(said.startsWith("Print Report: ")) << said.toStdString();
    EXPECT_TRUE(said.contains("no/such/folder")) << said.toStdString();
    EXPECT_FALSE(said.contains(" pages")) << said.toStdString();
}

// Brought forward again after another program deleted labels, the preview counts its pages again
// and shows the labels the file holds.
TEST_F(LabelReportTest, ThePreviewBroughtForwardAgainCountsThePagesTheFileHolds)
{
    openSlotDatabase("forward.CLD", 150, true);
    ASSERT_NE(openReportGrid(), nullptr);
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    int counted = 0, pages = 0;
    QString pageShown;
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        ChooseFourColumnsOfAll(window);
        auto* preview = window.findChild<ReportPreview*>("VSPrt_Report");
        counted = preview->pageCount();
        db->Execute("DELETE FROM A WHERE G_TZZPC > (SELECT MIN(G_TZZPC) FROM A) + 10");
        // Another window in front, then the report window again.
        QWidget other;
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isActiveWindow(); }, 2000));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        pages = preview->pageCount();
        pageShown = window.findChild<QLabel*>("Lbl_PreviewPage")->text();
        window.reject();
    });
    OpenReportFromMenu(*main);
    responder.verifyAllShown();
    EXPECT_GT(counted, 1);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(pageShown, "Page 1 of 1");
}
