/*
 * Drives two printing dialogs as a user would: the one that confirms a replacement for a printer
 * that was not found, and the one that shifts the labels on the page by offsets. The offset tests
 * share two global records, gLabPrtSaved and gLabPrtWork, which SetUp makes equal after the page
 * type is set. A dialog takes its starting offsets from the working record when it opens, so a
 * test sets the globals first and calls openDialog() second. Trial prints land in the recorder of
 * the base fixture.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "PaperControl.h"
#include "platform/ui/Twips.h"
#include "core/M_XScreen.h"
#include "printing/FM_LabPrtOptions.h"
#include "printing/PrintQueueFixture.h"
#include "printing/fm_prtselect.h"

namespace {

// Offsets in millimetres with the scroll bar values and captions the dialog must show for them.
// The vertical caption has a line break before its unit, the horizontal one has none.
struct ScaleCase {
    float xMM, yMM;
    int h, v;
    const char* xText;
    const char* yText;
};

// The printer confirmation lists the installed printers in their order and answers the index of
// the confirmed one, or -1.
TEST(PrinterConfirmation, ListsPrintersAndAnswersTheConfirmedOne)
{
    const QList<InstalledPrinter> printers = {
        {"Office", "Laser 5", ""}, {"Labels", "Thermal", "usb://1"}, {"Spare", "Ink", ""}};
    fm_prtselect dialog(printers);
    EXPECT_EQ(dialog.windowTitle(), "Please Confirm Vosta Label Printer");
    EXPECT_EQ(dialog.findChild<QLabel*>("lbl_prompt")->text(),
              "We were unable to locate the Printer you selected, please confirm it from the list below.");
    auto* list = dialog.findChild<QListWidget*>("lst_printers");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "Printer: Labels Driver: Thermal Port: usb://1");
    // The first printer is current from the start, which is why "&Ok" is enabled before anything
    // is clicked.
    EXPECT_EQ(list->currentRow(), 0);
    auto* ok = dialog.findChild<QPushButton*>("cmd_action_0");
    EXPECT_TRUE(ok->isEnabled());

    // No entry chosen: "&Ok" refuses to go on.
    list->clearSelection();
    EXPECT_FALSE(ok->isEnabled());
    list->setCurrentRow(2);
    ok->click();
    // OPIdx is the position in the list given to the constructor, counted from 0, so "Spare" is 2.
    EXPECT_EQ(dialog.OPIdx, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(PrinterConfirmation, EnterCloseAndCancelDecline)
{
    const QList<InstalledPrinter> printers = {{"Office", "Laser 5", ""}};
    // A fresh dialog for each way, so an answer left by one cannot hide a failure of the next.
    // Return pressed in the list declines, too: only the "&Ok" button confirms.
    for (const int way : {0, 1, 2}) {
        fm_prtselect dialog(printers);
        dialog.show();
        if (way == 0)
            QTest::keyClick(dialog.findChild<QListWidget*>("lst_printers"), Qt::Key_Return);
        else if (way == 1)
            dialog.close();
        else
            dialog.findChild<QPushButton*>("cmd_action_1")->click();
        EXPECT_EQ(dialog.OPIdx, -1) << "way " << way;
        EXPECT_FALSE(dialog.isVisible());
    }
}

class OffsetsDialogTest : public PrintQueueTest {
protected:
    void SetUp() override
    {
        PrintQueueTest::SetUp();
        paperControl = LoadPaperControl();
        ASSERT_TRUE(paperControl);
        gLabPrtSaved.PageType = 1;  // four type A labels to the page
        // Follows the page type and comes before the copy, so that the working record starts with
        // the same page settings as the saved one.
        LPB_SettingsPageSet(gLabPrtSaved);
        gLabPrtWork = gLabPrtSaved;
        paper().SetPageType(gLabPrtWork.PageType, false);
    }
    PaperPages paper() { return PaperPages(paperControl.get()); }
    std::unique_ptr<FM_LabPrtOptions> openDialog()
    {
        auto dialog = std::make_unique<FM_LabPrtOptions>(paper());
        dialog->Img_Paper->setPixmap(paper().ImageData());
        dialog->Img_Label->setPixmap(paper().AlignImage());
        dialog->show();
        return dialog;
    }
    // A point inside `slot` of the page picture, `dx` twips right of its corner.
    QPointF inside(qint16 slot, double dx = 60)
    {
        QPointF corner;
        EXPECT_TRUE(paper().LabelXY(slot, corner));
        return corner + QPointF(dx, 60);
    }

    // PaperPages holds only a plain pointer to this object, so it has to outlive the dialogs a
    // test opens.
    std::unique_ptr<QObject> paperControl;
};

TEST_F(OffsetsDialogTest, ScalesShowTheWorkingOffsets)
{
    // The scales count tenths of a millimetre, with 250 for no offset: 100 mm is 250 + 1000 =
    // 1250, -25 mm is 250 - 250 = 0, and 0.1 mm is 251.
    const ScaleCase cases[] = {
        {100, -25, 1250, 0, "100 mm", "-25\r\n mm"},
        {100.05f, 25.5f, 250, 250, "0 mm", "0\r\n mm"},  // out of range shows as none
        {-2.5f, 0.1f, 225, 251, "-2.5 mm", "0.1\r\n mm"},
    };
    for (const ScaleCase& c : cases) {
        gLabPrtWork.OffsetX = XMMToTwips(c.xMM);
        gLabPrtWork.OffsetY = XMMToTwips(c.yMM);
        auto dialog = openDialog();
        EXPECT_EQ(dialog->HScl_Label->value(), c.h) << c.xMM;
        EXPECT_EQ(dialog->VScl_Label->value(), c.v) << c.yMM;
        EXPECT_EQ(dialog->Lbl_Offset[1]->text(), c.xText);
        EXPECT_EQ(dialog->Lbl_Offset[0]->text(), c.yText);
    }
    // The globals still hold the last case, so this dialog opens at 225 for -2.5 mm and one step
    // to 226 gives -2.4 mm.
    auto dialog = openDialog();
    dialog->HScl_Label->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FLOAT_EQ(dialog->OffsetXMM(), -2.4f) << "one arrow step is 0.1 mm";
}

TEST_F(OffsetsDialogTest, PageClickChoosesASlotOfThePage)
{
    auto dialog = openDialog();
    EXPECT_EQ(dialog->ChosenSlot(), 0);
    EXPECT_FALSE(dialog->NeighbourShown()) << "a left-column slot shows the feed holes";

    dialog->PaperClicked(inside(3));
    EXPECT_EQ(dialog->ChosenSlot(), 3);
    EXPECT_TRUE(dialog->NeighbourShown());
    QPointF corner;
    paper().LabelXY(3, corner);
    // LabelXY answers in twips from the corner of the page picture, hence the conversion to pixels
    // and the picture's own position added.
    EXPECT_EQ(dialog->Img_Label->pos(),
              dialog->Img_Paper->pos() + QPoint(TwipsToPixelsX(corner.x()), TwipsToPixelsY(corner.y())));

    // Far below the page: the last row, never a slot beyond the page.
    dialog->PaperClicked(inside(3) + QPointF(0, 50000));
    // LabsPerPage0 is the highest slot number, not the count: 3 on a page of four.
    EXPECT_EQ(dialog->ChosenSlot(), paper().LabsPerPage0());
    // Each row's own labels, row after row, as the page picture draws them.
    for (qint16 slot = 0; slot <= paper().LabsPerPage0(); ++slot) {
        dialog->PaperClicked(inside(slot, slot % 2 ? 300 : 60));
        EXPECT_EQ(dialog->ChosenSlot(), slot);
    }
}

TEST_F(OffsetsDialogTest, TrialPrintThenSaveOrCancel)
{
    gLabPrtSaved.OffsetX = XMMToTwips(1);
    gLabPrtSaved.OffsetY = XMMToTwips(-1);
    gLabPrtWork = gLabPrtSaved;
    for (const bool save : {true, false}) {
        auto dialog = openDialog();
        dialog->HScl_Label->setValue(300);  // +5 mm
        dialog->VScl_Label->setValue(230);  // -2 mm
        dialog->PaperClicked(inside(3));
        // The recorder keeps its pages over both passes of the loop, so only the increase is
        // checked.
        const int pagesBefore = recorder->pages.size();
        dialog->cmd_Actions[1]->click();
        EXPECT_EQ(recorder->pages.size(), pagesBefore + 1) << "the pattern is printed";
        EXPECT_EQ(gLabPrtSaved.StartSlot, 3) << "printed on the chosen slot";
        EXPECT_FLOAT_EQ(gLabPrtWork.OffsetX, XMMToTwips(1)) << "the working offsets come back";
        EXPECT_TRUE(dialog->isVisible());

        dialog->cmd_Actions[save ? 2 : 0]->click();
        EXPECT_FALSE(dialog->isVisible());
        // The slot chosen for the trial print is dropped on Save and on Cancel alike; a later
        // print starts at slot 0 again.
        EXPECT_EQ(gLabPrtSaved.StartSlot, 0);
        EXPECT_EQ(gLabPrtWork.StartSlot, 0);
        if (save) {
            EXPECT_FLOAT_EQ(gLabPrtSaved.OffsetX, XMMToTwips(5));
            EXPECT_FLOAT_EQ(gLabPrtSaved.OffsetY, XMMToTwips(-2));
            // Puts back the 1 mm and -1 mm of the start, so that the Cancel pass has something
            // different from the scales to restore.
            gLabPrtSaved.OffsetX = XMMToTwips(1);
            gLabPrtSaved.OffsetY = XMMToTwips(-1);
            gLabPrtWork = gLabPrtSaved;
        } else {
            EXPECT_FLOAT_EQ(gLabPrtSaved.OffsetX, XMMToTwips(1)) << "Cancel restores the saved offsets";
            EXPECT_FLOAT_EQ(gLabPrtSaved.OffsetY, XMMToTwips(-1));
        }
    }
}

}  // namespace
