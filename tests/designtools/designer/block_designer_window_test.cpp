/*
 * Tests the block designer through its real window: toolbar clicks, mouse presses on the page,
 * typing in the panels and the printed PDF. A test begins with a new drawing and places blocks
 * through the toolbar, with the library viewer replaced by a function that answers at once. The
 * results are read from the design behind the window, since the window changes the same drawing
 * that the tests inspect. Questions to the user go to the scripted prompts, so an expected one
 * must be announced before the action that raises it.
 */
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/M_XScreen.h"
#include "designtools/designer/BlockStoreFixture.h"
#include "designtools/designer/FM_BlockBlder.h"
#include "designtools/designer/M_BlockPrint.h"
#include "platform/ui/Twips.h"
#include "support/PdfPictures.h"

namespace {

// Keeps one shown window per test. The window's design has its own open stores, which the tests
// query for the number of saved rows.
class BlockDesignerTest : public BlockStoreTest {
protected:
    void SetUp() override
    {
        BlockStoreTest::SetUp();
        window = std::make_unique<FM_BlockBlder>(nullptr);
        // A fixed size gives the page a known room, so the positions clicked in the tests stay
        // within reach.
        window->resize(1400, 900);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Drops the mark for unsaved changes so that nothing is left to save, then destroys the
        // window before the base class does its own teardown.
        window->design().editDrawing()->DataChanged = false;
        window.reset();
        BlockStoreTest::TearDown();
    }

    // Clicks a toolbar picture by index. Among those used here are 0 for a new drawing, 3 for its
    // properties, 4 to add a block, 8 to delete the drawing and 10 to copy and paste a block.
    void click(int image)
    {
        QTest::mouseClick(window->Img_TBar[image], Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new blank drawing, shown.
    void newDrawing()
    {
        click(0);
        ASSERT_TRUE(window->design().drawing().DrawingLoaded);
    }
    // Places the system library's block `name` through the library viewer, answered here.
    void place(const QString& name, const QImage& picture)
    {
        // The function takes the place of showing the viewer and fills in what a user's choice
        // would leave: the block's name, key and picture, a system library block, not cancelled.
        // It captures by value because the window keeps it after this method returns.
        window->showViewer = [name, picture](FM_BlockView& viewer) {
            viewer.IRefForm->NewBlockName = name;
            viewer.IRefForm->NewBlockPC = 1;
            viewer.IRefForm->Img_NewBlock = picture;
            viewer.OUsrElem = false;
            viewer.OCancel = false;
        };
        click(4);
    }
    // Turns a page position in twips into a viewport pixel for the mouse. The position must
    // already include the zoom, and the scroll offset is taken off first, since mouse events count
    // from the visible corner.
    QPoint pixelOf(float twipsX, float twipsY) const
    {
        const BlockPage& page = *window->Pic_Page;
        return {TwipsToPixelsX(twipsX - page.PageScrollX()), TwipsToPixelsY(twipsY - page.PageScrollY())};
    }
    QWidget* page() const { return window->Pic_Page->viewport(); }

    std::unique_ptr<FM_BlockBlder> window;
};

// A solid black picture, so that a placed block can be recognised by the colour of a single pixel.
QImage Black(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

TEST_F(BlockDesignerTest, ActivationOpensTheStoresAndOffersOnlyNewOpenAndHelp)
{
    EXPECT_TRUE(window->design().activated());
    // Entry i is (i + 1) x 10 per cent, so the 16 entries run from 10 to 160 and the preset entry
    // 9 is full size.
    ASSERT_EQ(window->Cmb_Zoom->count(), 16);
    EXPECT_EQ(window->Cmb_Zoom->itemText(0), "10% Size");
    EXPECT_EQ(window->Cmb_Zoom->itemText(15), "160% Size");
    EXPECT_EQ(window->Cmb_Zoom->currentIndex(), 9);
    // With no drawing loaded only pictures 0, 1 and 6 are shown; the others would act on a
    // drawing.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(window->Img_TBar[i]->isVisible(), i == 0 || i == 1 || i == 6) << i;
    EXPECT_FALSE(window->Pic_Page->isVisible());
    EXPECT_TRUE(window->txt_Notes[1]->toPlainText().contains("5. Using a Pen or Pencil"));
}

TEST_F(BlockDesignerTest, NewDrawingIsAnA4PortraitPageWithEveryRightAndTheTitleBlockDataKept)
{
    newDrawing();
    // Typed into the first drawing so that the second can be checked for keeping it, while the
    // key, name and change mark must be new.
    window->Txt_Dwg[4]->setText("Acme Cabling");
    click(2);
    const qint32 first = window->design().drawing().DrawingPC;
    window->MH1_Cmds_Click(0);  // the new-drawing menu's blank drawing
    const BlockDrawing& d = window->design().drawing();
    EXPECT_NE(d.DrawingPC, first);
    EXPECT_EQ(d.MN, "New Entry: " + QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(window->txt_UsrBlockName->text(), d.MN);
    EXPECT_EQ(d.MPO, kPortrait);
    EXPECT_EQ(d.permissions(), kAllPermissions);
    EXPECT_EQ(d.PI[4], "Acme Cabling");
    EXPECT_FALSE(d.DataChanged);
    for (int image : {2, 3, 4, 8, 9})
        EXPECT_TRUE(window->Img_TBar[image]->isVisible()) << image;
    // The zoom entries draw the page at their own percentage.
    for (const auto& [entry, factor] : std::vector<std::pair<int, double>>{{9, 1.0}, {0, 0.1}, {15, 1.6}}) {
        // Choosing an entry resizes the page at once. Entry 15, for example, makes it 210 x 1.6 =
        // 336 mm wide, converted to twips.
        window->Cmb_Zoom->setCurrentIndex(entry);
        EXPECT_NEAR(window->design().pageSize().width(), XMMToTwips(210) * factor, 0.5) << entry;
        EXPECT_NEAR(window->design().pageSize().height(), XMMToTwips(297) * factor, 0.5) << entry;
    }
}

TEST_F(BlockDesignerTest, EnterInATitleBlockFieldPressesNoButton)
{
    newDrawing();
    click(3);  // the drawing's properties
    ASSERT_TRUE(window->Txt_Dwg[0]->isVisible());
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> pressed;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // With the window disconnected, a button that Enter presses by mistake is counted but
        // cannot print, save or close anything. Qt makes push buttons in a dialog react to Enter
        // unless they are told not to, so a newly added button can break this test.
        QObject::disconnect(button, nullptr, window.get(), nullptr);
        pressed.emplace_back(button->text(), std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    // The keys go straight to each field, whether or not it has the focus.
    for (QLineEdit* field : window->Txt_Dwg)
        QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    for (const auto& [caption, spy] : pressed)
        EXPECT_EQ(spy->count(), 0) << caption.toStdString();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(BlockDesignerTest, APlacedBlockLandsAtTheTopLeftOfTheVisiblePageAndIsDrawnThere)
{
    newDrawing();
    window->Cmb_Zoom->setCurrentIndex(10);  // 110 per cent
    window->Pic_Page->verticalScrollBar()->setValue(40);
    place("Camera", Black(64, 40));
    const BlockElement& e = window->design().drawing().Elements[0];
    ASSERT_TRUE(e.InUse);
    // The page is scrolled by 40 pixels, 600 twips at 15 to the pixel. The drawing stores
    // positions at full size, so at 110 per cent the block's top is 600 / 1.1 = 545.45.
    EXPECT_NEAR(e.ET, 40 * TwipsPerPixelY() / 1.1, 0.01);
    // The width comes from the picture: 64 pixels at 15 twips each is 960.
    EXPECT_FLOAT_EQ(e.EW, 64 * 15);
    EXPECT_EQ(e.EUFP, kLabelPositionUnset);
    EXPECT_TRUE(window->design().drawing().DataChanged);
    EXPECT_EQ(window->Cmb_Elements->itemText(1), "Camera");
    EXPECT_EQ(window->design().drawing().CurElement, -1) << "a placed block is not selected";
    // Scrolled back to the top, so the block must now show away from the corner, where its stored
    // position puts it.
    window->Pic_Page->verticalScrollBar()->setValue(0);
    const QImage shown = page()->grab().toImage();
    // Looks 100 twips inside the block's scaled corner, clear of its edge.
    EXPECT_EQ(shown.pixelColor(pixelOf(e.EL * 1.1f + 100, e.ET * 1.1f + 100)), QColor(Qt::black));
}

TEST_F(BlockDesignerTest, APressSelectsTheBlockDrawnOnTopAndADragMovesIt)
{
    newDrawing();
    place("Camera", Black(64, 40));
    place("Monitor", Black(64, 40));
    // Monitor now covers 300 to 1260 across and Camera 0 to 960, so the press at (600, 300) lies
    // in both. The position is written straight into the drawing, so relayout has to follow before
    // the page and its hit test can use it.
    window->design().editDrawing()->Elements[1].EL = 300;
    window->design().relayout();
    const QPoint overlap = pixelOf(600, 300);
    QTest::mousePress(page(), Qt::LeftButton, {}, overlap);
    EXPECT_EQ(window->design().drawing().CurElement, 1) << "the later slot is drawn over the earlier";
    EXPECT_TRUE(window->Img_TBar[5]->isVisible());
    EXPECT_EQ(window->Txt_Props[0]->text(), "Monitor");
    window->design().editDrawing()->DataChanged = false;
    QTest::mouseMove(page(), overlap + QPoint(20, 10));
    QTest::mouseRelease(page(), Qt::LeftButton, {}, overlap + QPoint(20, 10));
    // At full size a move of 20 pixels is the same distance in the drawing, 300 twips at 15 to the
    // pixel, so 300 becomes 600.
    EXPECT_NEAR(window->design().drawing().Elements[1].EL, 300 + PixelsToTwipsX(20), 0.01);
    EXPECT_NEAR(window->design().drawing().Elements[1].ET, PixelsToTwipsY(10), 0.01);
    EXPECT_TRUE(window->design().drawing().DataChanged);
    EXPECT_EQ(window->design().dragState(), 0);
    EXPECT_THAT(window->Lbl_XY->text().toStdString(),
                testing::MatchesRegex("X: [0-9]+\\.[0-9]   Y: [0-9]+\\.[0-9] \\(mm\\)"));

    // A click away from both blocks clears the choice and takes toolbar picture 5, which appeared
    // with the selection, away again.
    QTest::mouseClick(page(), Qt::LeftButton, {}, pixelOf(9000, 9000));
    EXPECT_EQ(window->design().drawing().CurElement, -1);
    EXPECT_FALSE(window->Img_TBar[5]->isVisible());
}

TEST_F(BlockDesignerTest, WithoutTheEditRightADragSelectsButDoesNotMove)
{
    newDrawing();
    place("Camera", Black(64, 40));
    // The right is removed only after the block is placed, so the test has something to select.
    // The change mark is cleared too, because placing set it.
    window->design().editDrawing()->CanEdit = false;
    window->design().editDrawing()->DataChanged = false;
    const QPoint on = pixelOf(100, 100);
    QTest::mousePress(page(), Qt::LeftButton, {}, on);
    QTest::mouseMove(page(), on + QPoint(30, 30));
    QTest::mouseRelease(page(), Qt::LeftButton, {}, on + QPoint(30, 30));
    EXPECT_EQ(window->design().drawing().CurElement, 0);
    EXPECT_FLOAT_EQ(window->design().drawing().Elements[0].EL, 0);
    EXPECT_FALSE(window->design().drawing().DataChanged);
}

TEST_F(BlockDesignerTest, LabelEditsInThePanelMarkTheDrawingChanged)
{
    newDrawing();
    place("Camera", Black(64, 40));
    place("Monitor", Black(64, 40));
    QTest::mouseClick(page(), Qt::LeftButton, {}, pixelOf(100, 100));
    // Both blocks were placed at the same corner, so the click finds the later one, in slot 1.
    ASSERT_EQ(window->design().drawing().CurElement, 1);
    // The right button on a block opens the notes panel at its user label page.
    QTest::mouseClick(page(), Qt::RightButton, {}, pixelOf(100, 100));
    EXPECT_TRUE(window->SSPan_Notes->isVisible());
    EXPECT_EQ(window->SSTab_Note_Help->currentIndex(), FM_BlockBlder::TabUserLabel);
    window->design().editDrawing()->DataChanged = false;
    // The click goes near the left edge, where the check mark is, at half the height; the middle
    // of a wide check box may lie beyond its text and do nothing.
    QTest::mouseClick(window->SSChk_PropVis, Qt::LeftButton, {}, QPoint(6, window->SSChk_PropVis->height() / 2));
    EXPECT_TRUE(window->design().drawing().Elements[1].EUNV);
    EXPECT_EQ(window->design().drawing().Elements[1].EUFP, kLabelTopCentre)
        << "switching the label on places it top centre";
    EXPECT_TRUE(window->Lbl_PropUsrLabPos[kLabelTopCentre]->autoFillBackground());

    window->design().editDrawing()->DataChanged = false;
    QTest::mouseClick(window->Lbl_PropUsrLabPos[7], Qt::LeftButton);
    EXPECT_EQ(window->design().drawing().Elements[1].EUFP, 7);
    EXPECT_TRUE(window->design().drawing().DataChanged) << "a moved label is a change to save";
    window->design().editDrawing()->DataChanged = false;
    // This button shares the label position with the other blocks, so slot 0 takes the 7 although
    // it is not the chosen one.
    QTest::mouseClick(window->cmd_Action[7], Qt::LeftButton);
    EXPECT_EQ(window->design().drawing().Elements[0].EUFP, 7);
    EXPECT_TRUE(window->design().drawing().DataChanged);

    QTest::keyClicks(window->Txt_Props[1], "Door");
    // A reference into the drawing, so the checks after the panel closes see the current values
    // and not a copy.
    const BlockElement& e = window->design().drawing().Elements[1];
    // Laid out as it is typed: beside its block, not at the page's corner.
    const float besideX = e.ScaledLeft + e.ScaledWidth + 30 * window->design().zoom();
    const float besideY = e.ScaledTop + e.ScaledHeight + 30 * window->design().zoom();
    EXPECT_FLOAT_EQ(e.LabelX, besideX);
    EXPECT_FLOAT_EQ(e.LabelY, besideY);
    EXPECT_GT(e.LabelWidth, 0);
    // This button closes the panel and must leave the label text and its place as they were laid
    // out during typing.
    QTest::mouseClick(window->cmd_Action[4], Qt::LeftButton);
    EXPECT_EQ(e.EUN, "Door");
    EXPECT_FALSE(window->SSPan_Notes->isVisible());
    EXPECT_FLOAT_EQ(e.LabelX, besideX);
    EXPECT_FLOAT_EQ(e.LabelY, besideY);
}

TEST_F(BlockDesignerTest, AFullDrawingRefusesAnotherBlock)
{
    newDrawing();
    place("Camera", Black(64, 40));
    // Marking the slots directly fills the drawing without hundreds of trips through the viewer.
    for (int slot = 0; slot < kBlockSlots; ++slot)
        window->design().editDrawing()->Elements[slot].InUse = true;
    // The refusal has to come before the viewer, so opening it at all counts as a failure.
    window->showViewer = [](FM_BlockView&) { ADD_FAILURE() << "the viewer opened on a full drawing"; };
    prompts.expectMessage("Only space for 400 items in each drawing");
    click(4);
    EXPECT_EQ(prompts.shown.back().title, "Add Element");
    // Copying works on a chosen block, so one is selected before the copy is tried and refused.
    QTest::mouseClick(page(), Qt::LeftButton, {}, pixelOf(100, 100));
    prompts.expectMessage("Only space for 400 items in each drawing");
    click(10);
    EXPECT_EQ(prompts.shown.back().title, "Copy and Paste Element");
    prompts.verifyAllShown();
}

TEST_F(BlockDesignerTest, ACopyTakesTheTypedNameWithItsBlanksAndBecomesTheDrawingShown)
{
    newDrawing();
    place("Camera", Black(64, 40));
    // Saved first, so that the original is in the store with its block and its DrawingPC can be
    // compared with the copy's.
    ASSERT_TRUE(window->SaveDrawing(QString()));
    const qint32 original = window->design().drawing().DrawingPC;
    prompts.expectInput("Block Drawing\" Name", QString("   "));
    window->MH1_Cmds_Click(1);
    EXPECT_EQ(window->design().drawing().DrawingPC, original) << "a name of blanks does nothing";
    prompts.expectInput("Block Drawing\" Name", QString(" Copy ") + QString(70, 'x'));
    window->MH1_Cmds_Click(1);
    EXPECT_NE(window->design().drawing().DrawingPC, original);
    // The typed name has 6 characters, blanks included, and then 70 x's, 76 in all. The drawing
    // keeps the first 60 and the name box shows the first 40; the leading blank survives in both.
    EXPECT_EQ(window->txt_UsrBlockName->text(), (QString(" Copy ") + QString(70, 'x')).left(40));
    EXPECT_EQ(window->design().drawing().MN, (QString(" Copy ") + QString(70, 'x')).left(60));
    // One block row for the original and one for its copy.
    EXPECT_EQ(Count(*window->design().stores().Db, "SELECT count(*) FROM BDE"), 2);
}

TEST_F(BlockDesignerTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow)
{
    newDrawing();
    place("Camera", Black(64, 40));
    prompts.expectMessage("Has been Changed", vb::vbCancel);
    // Cancel must stop the closing, so the window and its unsaved block are still there for the
    // second attempt.
    window->reject();
    EXPECT_TRUE(window->isVisible());
    prompts.expectMessage("Has been Changed", vb::vbYes);
    window->reject();
    EXPECT_FALSE(window->isVisible());
    // The answer Yes saved the placed block before closing. The window object still exists after
    // it is hidden, so its stores can be queried.
    EXPECT_EQ(Count(*window->design().stores().Db, "SELECT count(*) FROM BDE"), 1);
    EXPECT_EQ(prompts.shown.back().title, "Save before Exiting Corvanta\u00ae");
}

// A drawing deleted with unsaved changes is not offered for saving: the window closes at once.
TEST_F(BlockDesignerTest, ADeletedDrawingIsNotOfferedForSavingOnClose)
{
    newDrawing();
    place("Camera", Black(64, 40));
    ASSERT_TRUE(window->SaveDrawing(QString()));
    // A second block after the save gives the drawing unsaved changes, the state in which closing
    // would normally ask.
    place("Camera", Black(64, 40));
    ASSERT_TRUE(window->design().drawing().DataChanged);
    prompts.expectMessage("DELETE THIS DRAWING", vb::vbYes);
    click(8);
    EXPECT_EQ(Count(*window->design().stores().Db, "SELECT count(*) FROM BDM"), 0);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Counted again after the close, to show that closing did not write the deleted drawing back.
    EXPECT_EQ(Count(*window->design().stores().Db, "SELECT count(*) FROM BDM"), 0);
}

TEST_F(BlockDesignerTest, ThePrintoutHoldsTheTitleBlock15mmInFromTheCorner)
{
    newDrawing();
    // The title block is the only thing on this page: no block is placed, so the ink found below
    // must belong to it.
    window->design().editDrawing()->MTB = true;
    window->design().editDrawing()->PI[4] = "Acme";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("drawing.pdf");
    prompts.expectPrinter(PrinterChoice{QString(), pdf});
    window->cmd_Action_Click(0);
    prompts.verifyAllShown();
    const QImage picture = PdfPagePicture(pdf, 1, 72);
    ASSERT_FALSE(picture.isNull());
    // Ink only inside the title block: its left edge at 15 mm, its bottom 15 mm above the page's.
    int left = picture.width(), bottom = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
    // Pixels per millimetre at 72 to the inch, about 2.83, so 15 mm is about 42.5 pixels. The
    // tolerances of 3 and 4 pixels allow for line width and rounding.
    const double mm = 72 / 25.4;
    EXPECT_NEAR(left, 15 * mm, 3);
    EXPECT_NEAR(bottom, picture.height() - 15 * mm, 4);
}

// Needs no fixture, since these functions build their text from a drawing alone, with no store or
// window.
TEST(BlockPartsList, TopTextHasTwelveCaptionedLinesWithTheSixthEmpty)
{
    BlockDrawing d;
    d.PI[6] = " 555 ";
    const QStringList lines = PartsListTopText(d).split("\r\n");
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "Company: ");
    // The last of the spaces before 555 belongs to the value itself, as does the one after it;
    // neither is trimmed.
    EXPECT_EQ(lines[2], "Phone:    555 ") << "values stand as typed";
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[11], "web:      ");
    d.DrawingPC = 42;
    d.MC = "n";
    EXPECT_EQ(PartsListMidText(d), "Notes:    \r\nn");
    // The drawing's key goes into the query as a plain number, so the parts list reads the stored
    // blocks of that drawing and not those only held in memory.
    EXPECT_EQ(PartsListSQL(d), "select * from BDE where [EOPC] = 42");
}

}  // namespace
