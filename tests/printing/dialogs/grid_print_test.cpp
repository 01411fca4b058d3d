// Printing from a label grid window: the highlighted labels through the print dialog onto a PDF
// file, driven as a user drives them.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "core/ChildCommands.h"
#include "PaperControl.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labels/grid/F_CLGrid.h"
#include "layouts/M_Barcode.h"
#include "platform/dao/Database.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/DBGrid.h"
#include "printing/F_LabPrtDlg.h"
#include "printing/M_LabPrinter.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

namespace {

struct Seen {
    bool open;
    QString box;
    QString status;
};

// The print dialog's action buttons.
enum DialogButton { Print = 0, kPageTypeButton = 6 };

QString PdfText(const QString& pdf)
{
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Twenty labels CID-01 .. CID-20 (key n is CID-n) in a grid window of slot 1, printed to a PDF.
class GridPrintTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("print.CLD", 20, true);
        BCodeInit();
        db->Execute("UPDATE A SET LZZIC = 'CID-' & Format(G_TZZPC, '00')", dao::dbFailOnError);
        gPrintQueuePath = path("_WCLDBLP._LP");
        ASSERT_TRUE(QFile::copy(file, gPrintQueuePath));
        gLabPrtSaved = LabPrinterSettings();
        ASSERT_TRUE(LPB_Init(gPrintQueuePath));
        pdf = path("labels.pdf");
        gLabPrtSaved.DeviceName = "labels.pdf";
        gLabPrtSaved.DriverName = QtPrinterDevice::kPdfDriverName;
        gLabPrtSaved.Port = pdf;
        gLabPrtWork = gLabPrtSaved;
        // The main window's paper data control, as the program's folder gives it.
        QObject* paper = LoadPaperControl().release();
        ASSERT_TRUE(paper);
        paper->setParent(main.get());
        paper->setObjectName("CLPDat_Pages");
    }
    void TearDown() override
    {
        XPrinterSet(nullptr);
        LabelSlotTest::TearDown();
    }

    static void goToRow(F_CLGrid& grid, int row)
    {
        const QModelIndex cell = grid.TDbG_MLabs->gridModel()->index(row, 1);
        grid.TDbG_MLabs->scrollTo(cell);
        QTest::mouseClick(grid.TDbG_MLabs->viewport(), Qt::LeftButton, {}, grid.TDbG_MLabs->visualRect(cell).center());
        QApplication::processEvents();
    }
    // Picks entry `index` of the popup menu that the next command shows.
    static void answerPopup(int index)
    {
        QTimer::singleShot(0, [index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu) << "a popup menu is showing";
            menu->setActiveAction(menu->actions().at(index));
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }
    // Prints from the print dialog that the next command opens, with the labels option `option`.
    static void printFromDialog(int option, const QString& copies)
    {
        QTimer::singleShot(0, [option, copies] {
            auto* dialog = qobject_cast<F_LabPrtDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog) << "the print dialog is showing";
            QTest::mouseClick(dialog->Opt_Labs[option], Qt::LeftButton);
            dialog->txt_NumCopies->setText(copies);
            QTest::mouseClick(dialog->cmd_Actions[Print], Qt::LeftButton);
        });
    }
    QList<qint32> printedKeys()
    {
        QList<qint32> keys;
        dao::RecordsetPtr rs =
            db->OpenRecordset("SELECT G_TZZPC FROM A WHERE LZZPR = True ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext())
            keys << rs->Fields(0).Value().toInt();
        return keys;
    }

    QString pdf;
};

TEST_F(GridPrintTest, TheHighlightedLabelsAndTheCurrentOneArePrintedAndMarkedAlike)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the PDF";
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    F_CLGrid* grid = openGrid();
    TriggerCommand(*grid, Command::AllowEdit);
    for (const int key : {3, 1, 2, 15}) {
        goToRow(*grid, key - 1);
        QTest::mouseClick(grid->SSChk_Tagged, Qt::LeftButton);
    }
    goToRow(*grid, 9);
    answerPopup(0);
    TriggerCommand(*grid, Command::Select);
    ASSERT_EQ(grid->selBookmarks()->Count(), 4);

    gLabPrtSaved.PageType = gLabPrtWork.PageType = 1;  // four labels to the page
    printFromDialog(1, "2");
    QApplication::setActiveWindow(main.get());
    grid->TDbG_MLabs->setFocus();
    QTest::keyClick(grid->TDbG_MLabs, Qt::Key_P, Qt::ControlModifier);

    // The four highlighted labels and the current one, two copies each, all in the file and all
    // marked printed; the highlight comes back on the labels printed.
    const QString text = PdfText(pdf);
    QList<qint32> inPdf;
    for (int key = 1; key <= 20; ++key)
        if (text.count(QString("CID-%1").arg(key, 2, 10, QChar('0'))) == 2)
            inPdf << key;
    const QList<qint32> chosen{1, 2, 3, 10, 15};
    EXPECT_EQ(inPdf, chosen) << text.toStdString();
    EXPECT_EQ(printedKeys(), chosen);
    EXPECT_EQ(scalar(*PrintQueueConnection(gPrintQueuePath), "SELECT count(*) FROM A").toInt(), 0);
    EXPECT_EQ(grid->selBookmarks()->Count(), 5);
    EXPECT_EQ(grid->Lbl_SelCount->text(), "Labels Selected: 5");
    // The status line still says what the print did once the highlight is back.
    EXPECT_EQ(main->promptLabel()->text(), "10 Vosta Labels Sent To Printer");
}

// Copies below 1 are refused with a word on the status line, the box given back the count
// saved, as copies that are no number are; nothing is queued, marked printed or kept.
TEST_F(GridPrintTest, CopiesBelowOneAreRefusedAndTheDialogStaysOpen)
{
    ScriptedResponder prompts;
    F_CLGrid* grid = openGrid();
    TriggerCommand(*grid, Command::AllowEdit);
    gLabPrtSaved.Copies = gLabPrtWork.Copies = 4;
    auto* status = main->findChild<QLabel*>("Lbl_Prompt");
    std::vector<Seen> seen;
    const QStringList typed{"-1", "-3", "0", "x"};
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<F_LabPrtDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the print dialog is showing";
        for (const QString& copies : typed) {
            status->clear();
            dialog->txt_NumCopies->setFocus();
            QTest::keyClick(dialog->txt_NumCopies, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->txt_NumCopies, copies);
            QTest::mouseClick(dialog->cmd_Actions[Print], Qt::LeftButton);
            seen.push_back({dialog->isVisible(), dialog->txt_NumCopies->text(), status->text()});
        }
        dialog->reject();
    });
    QApplication::setActiveWindow(main.get());
    grid->TDbG_MLabs->setFocus();
    QTest::keyClick(grid->TDbG_MLabs, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(seen.size(), size_t(typed.size()));
    for (qsizetype i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(typed[i].toStdString());
        EXPECT_TRUE(seen[size_t(i)].open);
        EXPECT_EQ(seen[size_t(i)].box, "4");
        EXPECT_TRUE(seen[size_t(i)].status.startsWith("Please Enter a Number")) << seen[size_t(i)].status.toStdString();
    }
    EXPECT_EQ(gLabPrtSaved.Copies, 4);
    EXPECT_TRUE(printedKeys().isEmpty());
    EXPECT_EQ(scalar(*PrintQueueConnection(gPrintQueuePath), "SELECT count(*) FROM A").toInt(), 0);
}

// A machine without a printer is in its normal state, not failing: the print dialog shows that no
// printer is chosen, and its choice of a page type logs nothing.
TEST_F(GridPrintTest, WithoutAPrinterTheDialogLogsNothing)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    gLabPrtSaved.DeviceName = "Gone";
    gLabPrtSaved.DriverName = "winspool";
    gLabPrtSaved.Port = "LPT1:";
    gLabPrtWork = gLabPrtSaved;
    XPrinterSet(nullptr);
    F_CLGrid* grid = openGrid();
    gErrRec = ErrorRecord();
    QString printer;
    bool printOffered = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<F_LabPrtDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the print dialog is showing";
        printer = dialog->lbl_CurLabPrinter->text();
        printOffered = dialog->cmd_Actions[Print]->isVisible();
        answerPopup(1);
        QTest::mouseClick(dialog->cmd_Actions[kPageTypeButton], Qt::LeftButton);
        dialog->reject();
    });
    QApplication::setActiveWindow(main.get());
    grid->TDbG_MLabs->setFocus();
    QTest::keyClick(grid->TDbG_MLabs, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printer, "Printer: None Selected");
    EXPECT_FALSE(printOffered);
    EXPECT_TRUE(gErrRec.Description.isEmpty()) << (gErrRec.Description + " - " + gErrRec.Source).toStdString();
}

}  // namespace
