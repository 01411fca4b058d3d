/*
 * Runs the label print dialog in its two roles: printing labels of a window, and viewing the print
 * queue. Labels travel from the label database through the spooler into the queue and from there
 * to the printer, and the tests look at the widgets, the queue tables and the PDF files along that
 * path. Choices in the dialog go to gLabPrtWork and reach gLabPrtSaved only when it prints or
 * flushes, so tests fill gLabPrtSaved before opening a dialog. Modal prompts block the call that
 * opens them, so their answers are set up beforehand.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "PaperControl.h"
#include "platform/ui/Twips.h"
#include "printing/F_LabPrtDlg.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabSpool.h"
#include "printing/PrintQueueFixture.h"
#include "printing/fm_prtselect.h"

namespace {

// Saved settings and a highlight count, with the option, caption and copies a newly opened dialog
// must derive from them.
struct OpeningCase {
    int highlighted;  // highlighted rows of a grid; -1 for the single-label window
    qint16 savedMode;
    qint16 savedCopies;
    int chosen;  // Opt_Labs index
    const char* selectedCaption;
    const char* copies;
};

// Input that stops a print before anything is queued: the text typed for the copies, the text left
// in the box afterwards, and how often the program beeps.
struct EarlyEndCase {
    const char* copies;
    const char* boxAfter;
    int beeps;
    double minimumPage;  // the printer's shortest page, mm
};

// The values are positions in cmd_Actions, from 0 for Print to 7 for Flush. Reordering them makes
// the tests press other buttons.
enum Command { Print, Help, Close, Printer, Align, Delete, PageType, Flush };

class PrintDialogTest : public PrintQueueTest {
protected:
    void SetUp() override
    {
        PrintQueueTest::SetUp();
        paperControl = LoadPaperControl();
        ASSERT_TRUE(paperControl);
        labels = open("labels.cld");
        window = std::make_unique<FakeLabelWindow>(labels);
        // The saved name matches an entry of the installed list, so a dialog opens without asking
        // for a printer unless a test changes one of the two.
        gLabPrtSaved.DeviceName = "Recorder";
        installed = {{"Office", "Laser 5", ""}, {"Recorder", "", ""}};
    }
    void TearDown() override
    {
        // The window was built on the label database, so it is released before the database, and
        // both go before the base fixture is torn down.
        window.reset();
        labels.reset();
        PrintQueueTest::TearDown();
    }
    // In queue mode the dialog gets no label window at all. A `highlightedCount` of -1 stands for
    // a window without a grid, while 0 is a grid with nothing highlighted.
    std::unique_ptr<F_LabPrtDlg> openDialog(bool queueMode, qint32 highlightedCount = -1)
    {
        auto dialog = std::make_unique<F_LabPrtDlg>(queueMode ? nullptr : window.get(), queueMode, highlightedCount,
                                                    PaperPages(paperControl.get()));
        // The two hooks are set between construction and show(), because the dialog looks for its
        // printer while it is being shown. The list is read when the hook is called, so a test can
        // change `installed` right up to opening a dialog.
        dialog->InstalledPrinters = [this] { return installed; };
        dialog->OpenPrinter = [this](const InstalledPrinter& printer) -> std::unique_ptr<PrinterDevice> {
            opened << printer.DeviceName;
            if (printer.DriverName == "PDF")
                return QtPrinterDevice::PdfFile(printer.Port);
            // A new device for each opening; `recorder` is not pointed at it and keeps showing the
            // printer of the base fixture.
            return std::make_unique<RecordingPrinter>();
        };
        dialog->show();
        return dialog;
    }
    // Answers the next modal printer confirmation with the entry `index` (-1: Cancel).
    void answerConfirmation(int index)
    {
        // The confirmation runs its own event loop inside the call that opens it, so the answer
        // has to be queued before that call. The timer fires once that loop is running; `index` is
        // captured by value because this function has returned by then.
        QTimer::singleShot(0, [index] {
            auto* confirm = qobject_cast<fm_prtselect*>(QApplication::activeModalWidget());
            ASSERT_TRUE(confirm) << "the printer confirmation is shown";
            if (index < 0)
                confirm->findChild<QPushButton*>("cmd_action_1")->click();
            else {
                confirm->findChild<QListWidget*>("lst_printers")->setCurrentRow(index);
                confirm->findChild<QPushButton*>("cmd_action_0")->click();
            }
        });
    }
    // The keys come in ascending order, so two results can be compared as lists to see which label
    // left the queue.
    QList<qint32> queuedKeys()
    {
        QList<qint32> keys;
        dao::RecordsetPtr rs = queue()->OpenRecordset("SELECT G_TZZPC FROM A ORDER BY G_TZZPC", dao::dbOpenForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext())
            keys << rs->Fields(0).Value().toInt();
        return keys;
    }
    // Where the picture of a label in `slot` belongs: the slot's corner, turned from twips to
    // pixels, measured from the page picture.
    static QPoint slotPosition(F_LabPrtDlg& dialog, PaperPages paper, qint16 slot)
    {
        QPointF corner;
        paper.LabelXY(slot, corner);
        return dialog.Img_Paper->pos() + QPoint(TwipsToPixelsX(corner.x()), TwipsToPixelsY(corner.y()));
    }

    std::unique_ptr<QObject> paperControl;
    dao::DatabasePtr labels;
    std::unique_ptr<FakeLabelWindow> window;
    QList<InstalledPrinter> installed;
    QStringList opened;
};

TEST_F(PrintDialogTest, OpeningChoosesTheLabelsAndShowsThePrinter)
{
    const qint32 first = addLabel(*labels, "C1");
    window->current = first;
    // Highlighted rows win over the saved mode: with 5 of them option 1 is chosen though mode 0
    // was saved. Without any, option 1 is disabled and another one is chosen. Saved copies below
    // 1, here 0 and -4, open as 2.
    const OpeningCase cases[] = {
        {5, 0, 3, 1, "&Selected/Highlighted (5)", "3"},
        {-1, 2, 0, 0, "&Selected/Highlighted", "2"},
        {0, 1, -4, 2, "&Selected/Highlighted (0)", "2"},
    };
    for (const OpeningCase& c : cases) {
        window->highlighted.clear();
        // One label is enough here, as the number in the caption comes from the count handed to
        // the dialog and not from this list.
        if (c.highlighted > 0)
            window->highlighted << first;
        gLabPrtSaved.SelectMode = c.savedMode;
        gLabPrtSaved.Copies = c.savedCopies;
        auto dialog = openDialog(false, c.highlighted);
        EXPECT_EQ(dialog->windowTitle(), "Print Vosta Labels from Labels");
        EXPECT_EQ(dialog->Opt_Labs[1]->text(), c.selectedCaption);
        EXPECT_TRUE(dialog->Opt_Labs[c.chosen]->isChecked()) << c.selectedCaption;
        EXPECT_EQ(dialog->Opt_Labs[1]->isEnabled(), c.highlighted > 0);
        EXPECT_EQ(dialog->Opt_Labs[0]->font().bold(), c.chosen == 0) << "All is shown bold when chosen";
        EXPECT_EQ(dialog->txt_NumCopies->text(), c.copies);
        EXPECT_EQ(dialog->lbl_CurLabPrinter->text(), "Printer: Recorder on  ()");
        EXPECT_TRUE(dialog->cmd_Actions[Print]->isVisibleTo(dialog.get()));
        EXPECT_TRUE(dialog->cmd_Actions[Align]->isEnabled());
    }
    EXPECT_TRUE(opened.isEmpty()) << "the current printer is kept when it is the label printer";
}

TEST_F(PrintDialogTest, AMissingPrinterIsConfirmedOrLeftUnset)
{
    gLabPrtSaved.DeviceName = "Gone";
    answerConfirmation(0);
    auto confirmed = openDialog(false);
    EXPECT_EQ(confirmed->lbl_CurLabPrinter->text(), "Printer: Office on  (Laser 5)");
    EXPECT_EQ(gLabPrtWork.DeviceName, "Office");
    EXPECT_EQ(opened, QStringList{"Office"});

    // The first confirmation changed only the working settings. The saved name is still "Gone", so
    // a second dialog asks again.
    answerConfirmation(-1);
    auto declined = openDialog(false);
    EXPECT_EQ(declined->lbl_CurLabPrinter->text(), "Printer: None Selected");
    EXPECT_FALSE(declined->cmd_Actions[Print]->isVisibleTo(declined.get()));
    EXPECT_FALSE(declined->cmd_Actions[Align]->isEnabled());

    // No answer is queued this time: a confirmation shown here would find nobody to close it.
    installed.clear();  // nothing installed: nothing to confirm
    auto none = openDialog(false);
    EXPECT_EQ(none->lbl_CurLabPrinter->text(), "Printer: None Selected");
}

TEST_F(PrintDialogTest, ThePrinterButtonChoosesTheLabelPrinterAndACancelKeepsItReady)
{
    ScriptedResponder prompts;
    const QString pdf = path("labels.pdf");
    // The answers are used in this order, one for each click on the printer button: a cancel, a
    // printer of the system, and a PDF file.
    prompts.expectPrinter(std::nullopt)
        .expectPrinter(PrinterChoice{"Office", {}})
        .expectPrinter(PrinterChoice{{}, pdf});
    auto dialog = openDialog(false);
    dialog->cmd_Actions[Printer]->click();
    EXPECT_TRUE(dialog->cmd_Actions[Print]->isVisibleTo(dialog.get())) << "a cancelled choice leaves Print ready";
    EXPECT_TRUE(dialog->cmd_Actions[Align]->isEnabled());
    EXPECT_EQ(gLabPrtWork.DeviceName, "Recorder");

    dialog->cmd_Actions[Printer]->click();
    EXPECT_EQ(gLabPrtWork.DeviceName, "Office");
    EXPECT_EQ(gLabPrtWork.DriverName, "Laser 5");
    EXPECT_EQ(dialog->lbl_CurLabPrinter->text(), "Printer: Office on  (Laser 5)");
    EXPECT_EQ(gLabPrtSaved.DeviceName, "Recorder") << "kept in the settings when the dialog prints or flushes";

    // Output to a PDF file is a label printer too, though no queue of the system lists it.
    dialog->cmd_Actions[Printer]->click();
    // For a PDF file the device name is the bare file name, the driver is "PDF" and the port holds
    // the full path.
    EXPECT_EQ(gLabPrtWork.DeviceName, "labels.pdf");
    EXPECT_EQ(gLabPrtWork.DriverName, "PDF");
    EXPECT_EQ(gLabPrtWork.Port, pdf);
    EXPECT_EQ(dialog->lbl_CurLabPrinter->text(), "Printer: labels.pdf on " + pdf + " (PDF)");
    // The choice also replaces the program's current printer, not only the text and the working
    // settings.
    EXPECT_EQ(XPrinter()->Port(), pdf);
    EXPECT_TRUE(dialog->cmd_Actions[Print]->isVisibleTo(dialog.get()));
    prompts.verifyAllShown();
}

TEST_F(PrintDialogTest, AnEarlyEndOfPrintLeavesTheDialogReady)
{
    window->current = addLabel(*labels, "C1");
    // "1e9" is a number, so it passes the first check and stays in the box, but 1,000,000,000 does
    // not fit in 16 bits. That failure is logged instead of beeped.
    const EarlyEndCase cases[] = {
        {"x", "4", 1, 0},                          // not a number: the saved copies come back
        {"0", "4", 1, 0},                          // below 1: refused, the saved copies come back
        {"-3", "4", 1, 0},  {"1e9", "1e9", 0, 0},  // beyond 16 bits: logged
        {"2", "2", 0, 500},  // the page type is shorter than the printer takes, and the user says No
    };
    for (const EarlyEndCase& c : cases) {
        ScriptedResponder prompts;
        // Only the short page may ask a question, and it has to ask exactly that one. Answering No
        // must end the print as quietly as bad input does.
        if (c.minimumPage > 0)
            prompts.expectMessage("may not be supported by the Printer", vb::vbNo);
        else
            prompts.allowAnyMessage();
        recorder->minimumLength = c.minimumPage;
        // Set anew for each case, so the check for 4 after the click shows that this very attempt
        // saved nothing.
        gLabPrtSaved.Copies = 4;
        auto dialog = openDialog(false);
        dialog->txt_NumCopies->setText(c.copies);
        dialog->cmd_Actions[Print]->click();
        EXPECT_TRUE(dialog->isVisible()) << c.copies;
        EXPECT_EQ(dialog->txt_NumCopies->text(), c.boxAfter);
        EXPECT_EQ(prompts.beeps, c.beeps) << c.copies;
        // An attempt that ends early has to give back what is locked during a print, the caption
        // of the Close button included.
        EXPECT_TRUE(dialog->Frm_PageSetup->isEnabled());
        EXPECT_TRUE(dialog->cmd_Actions[Printer]->isEnabled());
        EXPECT_EQ(dialog->cmd_Actions[Close]->text(), "&Close");
        EXPECT_EQ(queueCount("A"), 0);
        EXPECT_EQ(gLabPrtSaved.Copies, 4) << "nothing committed";
        prompts.verifyAllShown();
    }
    // The log entry comes from the copies beyond 16 bits.
    EXPECT_TRUE(logLines().join('\n').contains("Cmd_Actions_Click f_labprtdlg"));
}

TEST_F(PrintDialogTest, PrintedToPdfThenViewedDeletedAndFlushed)
{
    QList<qint32> keys;
    for (int i = 1; i <= 7; ++i)
        keys << addLabel(*labels, QString("C%1").arg(i));
    window = std::make_unique<FakeLabelWindow>(labels);
    window->current = keys[0];
    // With the current label C1 this makes six labels, and two copies of each make twelve.
    window->highlighted = {keys[1], keys[2], keys[3], keys[4], keys[5]};
    const QString pdf = path("labels.pdf");
    gLabPrtSaved.DeviceName = "labels.pdf";
    gLabPrtSaved.DriverName = "PDF";
    gLabPrtSaved.Port = pdf;
    gLabPrtSaved.PageType = 3;  // eight labels to the page

    auto dialog = openDialog(false, 5);
    ASSERT_EQ(XPrinter()->DeviceName(), "labels.pdf");
    EXPECT_TRUE(dialog->Opt_Labs[1]->isChecked());
    dialog->txt_NumCopies->setText("2");
    dialog->cmd_Actions[Print]->click();
    EXPECT_FALSE(dialog->isVisible()) << "the dialog closes after printing";
    EXPECT_TRUE(QFileInfo(pdf).size() > 0) << "the full page went to the PDF file";
    EXPECT_EQ(gLabPrtSaved.Copies, 2);
    // The current and five highlighted labels, two copies each: a page of eight and the part page
    // of four, which a PDF file takes at once.
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(XPrinter()->DeviceName(), "labels.pdf");

    // Two labels, two copies each, queued for the viewer.
    window->highlighted = {keys[1]};
    commitSettings(3, 2, 1);
    window->RecordSelStatusSet(false);
    ASSERT_TRUE(LabelsPrintSpool(*window, run));
    // The current label and one highlighted label, two copies each, make four rows in the queue.
    ASSERT_EQ(queueCount("A"), 4);

    PaperPages paper(paperControl.get());
    auto viewer = openDialog(true);
    EXPECT_EQ(viewer->windowTitle(), "Vosta Labels Print Queue");
    EXPECT_FALSE(viewer->cmd_Actions[Print]->isVisibleTo(viewer.get()));
    EXPECT_FALSE(viewer->Frm_LabSelect->isVisibleTo(viewer.get()));
    EXPECT_EQ(viewer->lbl_QueCount->text(), "4 Vosta Labels in Print Queue");
    // The viewer keeps one picture for each queued label, in queue order, and the first four fill
    // slots 0 to 3.
    ASSERT_EQ(viewer->Img_Label.size(), 4);
    for (qint16 slot = 0; slot < 4; ++slot)
        EXPECT_EQ(viewer->Img_Label[slot]->pos(), slotPosition(*viewer, paper, slot));
    EXPECT_TRUE(viewer->Img_Label[0]->toolTip().startsWith("CID: C"));

    // Copies of a label lie next to each other in the queue, so picture 1 is the second copy of
    // the label in picture 0.
    viewer->Img_Label_Click(1);
    EXPECT_TRUE(viewer->cmd_Actions[Delete]->isEnabled());
    ASSERT_TRUE(viewer->PreviewedLabel());
    EXPECT_TRUE(viewer->Pic_LabPvw->isVisibleTo(viewer.get()));
    EXPECT_TRUE(viewer->PreviewedLabel()->toggled) << "the second copy previews with its toggled elements";
    viewer->Img_Label_Click(0);
    EXPECT_FALSE(viewer->PreviewedLabel()->toggled);
    // The preview outlines the label's head above its writing area (the origin is half-way down).
    const QImage preview = viewer->Pic_LabPvw->grab().toImage();
    // The search covers a strip three pixels wide around 100 twips from the left, from 30 to 6
    // pixels above the middle. One pixel darker than 245 is enough to count as the outline.
    const int writingTop = preview.height() / 2;
    bool headOutlined = false;
    for (int y = writingTop - 30; y < writingTop - 5; ++y)
        for (int x = TwipsToPixelsX(100) - 1; x <= TwipsToPixelsX(100) + 1; ++x)
            headOutlined = headOutlined || qGray(preview.pixel(x, y)) < 245;
    EXPECT_TRUE(headOutlined);

    // Picture 0 was clicked last, so its key, the first in the list, is the one that Delete must
    // remove.
    const QList<qint32> before = queuedKeys();
    viewer->cmd_Actions[Delete]->click();
    EXPECT_EQ(viewer->lbl_QueCount->text(), "3 Vosta Labels in Print Queue");
    EXPECT_FALSE(viewer->cmd_Actions[Delete]->isEnabled());
    EXPECT_EQ(queuedKeys(), before.mid(1));
    // A queued label has its own layout row in B, tied to it by YZZLI, and that row must go with
    // the label.
    EXPECT_EQ(scalar(*queue(), QString("SELECT count(*) FROM B WHERE YZZLI = %1").arg(before[0])).toInt(), 0);
    ASSERT_EQ(viewer->Img_Label.size(), 3);
    EXPECT_EQ(viewer->Img_Label[0]->pos(), slotPosition(*viewer, paper, 0)) << "the rest move up a slot";
    EXPECT_EQ(viewer->Img_Label[0]->property("queueKey").toInt(), before[1]);

    // Three labels do not fill a page of eight, so an empty queue afterwards shows that this
    // button prints the part page as well.
    viewer->cmd_Actions[Flush]->click();
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(viewer->lbl_QueCount->text(), "Vosta Label Print Queue is Empty");
    // The earlier print already wrote labels.pdf. The next job to the same printer gets a numbered
    // name instead of overwriting it.
    EXPECT_TRUE(QFileInfo(path("labels (2).pdf")).size() > 0) << "the part page is its own job";
    EXPECT_TRUE(viewer->isVisible()) << "the queue viewer stays open after a flush";
}

TEST_F(PrintDialogTest, AQueuedLabelPreviewsWhileAFlushPrintsTheQueue)
{
    // A long queue, so that the flush is still at work when it lets the window handle events.
    for (int i = 1; i <= 300; ++i)
        addLabel(*labels, QString("C%1").arg(i));
    window = std::make_unique<FakeLabelWindow>(labels);
    commitSettings(3, 1);
    window->RecordSelStatusSet(false);
    ASSERT_TRUE(LabelsPrintSpool(*window, run));
    auto viewer = openDialog(true);
    ASSERT_EQ(viewer->Img_Label.size(), 300);

    // The flush yields to the window while it prints: a label clicked then is read from the queue
    // the flush holds.
    bool clickedDuringFlush = false;
    bool previewed = false;
    // Queued before the click on Flush, and run when the flush processes events. If the flush
    // never yielded, click() would return with both flags still false.
    QTimer::singleShot(0, viewer.get(), [&] {
        clickedDuringFlush = viewer->printRun().running();
        viewer->Img_Label_Click(0);
        previewed = viewer->PreviewedLabel() != nullptr;
    });
    viewer->cmd_Actions[Flush]->click();
    // Checked first, because a preview made before or after the flush would prove nothing about
    // sharing the queue with it.
    ASSERT_TRUE(clickedDuringFlush);
    EXPECT_TRUE(previewed) << logLines().join("\n").toStdString();
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(viewer->lbl_QueCount->text(), "Vosta Label Print Queue is Empty");
}

TEST_F(PrintDialogTest, PageTypeChoiceRedrawsButCommitsOnlyWhenPrinting)
{
    for (int i = 0; i < 3; ++i)
        addLabel(*labels, QString("C%1").arg(i));
    gLabPrtSaved.PageType = 3;
    commitSettings(3, 1);
    FakeLabelWindow all(labels);
    all.RecordSelStatusSet(false);
    ASSERT_TRUE(LabelsPrintSpool(all, run));

    auto viewer = openDialog(true);
    const QString desc = viewer->Lbl_PageSizeDesc->text();
    // Called directly, without the popup menu. A new page type changes the arrangement only: three
    // labels still have three pictures, though a page now takes two.
    viewer->PageTypeChosen(0);  // two labels to the page
    EXPECT_NE(viewer->Lbl_PageSizeDesc->text(), desc);
    EXPECT_EQ(viewer->Img_Label.size(), 3);
    EXPECT_EQ(gLabPrtSaved.PageType, 3);
    viewer->close();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(gLabPrtSaved.PageType, 3) << "closing without printing keeps the saved page type";

    recorder->minimumLength = 127;  // a limit of 125000 thousandths of a millimetre
    // Bit t of the mask stands for page type t, so type 3 is the value 8. A bit is set only if the
    // form is longer than the limit; an equal length leaves it clear.
    const qint32 mask = F_LabPrtDlg::PageTypeMask();
    for (qint32 t = 0; t < 8; ++t)
        EXPECT_EQ(bool(mask & (1 << t)), Forms_LengthGet(t) > 125000) << t;
}

}  // namespace
