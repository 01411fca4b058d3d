/*
 * Checks page geometry for label printing: slot origins, the paper and size of each page type,
 * driver tolerance, minimum length and the alignment mark. Tests commit settings into the shared
 * gLabPrtSaved, adjust it, then call the printing functions, and the recorder stands in for the
 * printer and keeps what it was given. A page set by PrinterSetCLPage is undone by
 * PrinterPageReSet before the next one is set.
 */
#include "PrintQueueFixture.h"

#include "core/M_XScreen.h"
#include "printing/M_LabFlush.h"
#include "printing/M_LabPage.h"

namespace {

struct OriginCase {
    const char* name;
    qint16 pageType;
    qint16 slot;
    // Goes into gOptDefpt: with -1 the expected y includes the top margin, with 0 it is the
    // vertical offset alone.
    qint16 headPositioning;
    float offsetX, offsetY;
    float x, y;
};

struct PageTypeCase {
    qint16 pageType;
    qint16 paper;
    float width, height;
};

using PrinterPage = PrintQueueTest;

float mm(float millimetres) { return XMMToTwips(millimetres); }

}  // namespace

TEST_F(PrinterPage, TheWritingOriginOfASlot)
{
    const float left = mm(1) + mm(13.5f);
    const float across = mm(3.1f) + mm(40.5f);
    const float top = mm(30.5f) + mm(1) + mm(1);
    const float down = mm(63.53f);
    // Slots count along a row first. With two columns, slot 7 is row 7 / 2 = 3 and column 7 % 2 =
    // 1, hence one step across and three down; page type 0 has a single row, so slot 2 is two
    // steps across.
    const OriginCase cases[] = {
        {"slot 0, top of page", 1, 0, -1, 0, 0, left, top},
        {"slot 0 with offsets", 1, 0, -1, mm(2), mm(-3), left + mm(2), top + mm(-3)},
        {"slot 0, top of label", 1, 0, 0, mm(2), mm(-3), left + mm(2), mm(-3)},
        {"slot 7 on four rows", 3, 7, -1, 0, 0, left + across, top + 3 * down},
        {"slot 2 on one row is its third column", 0, 2, -1, 0, 0, left + 2 * across, top},
        {"slot 3 on long stock", 6, 3, -1, 0, 0, left + across, mm(93.6f) + mm(2) + mm(127.122f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gOptDefpt = c.headPositioning;
        commitSettings(c.pageType, 1);
        gLabPrtSaved.OffsetX = c.offsetX;
        gLabPrtSaved.OffsetY = c.offsetY;
        float x = -1;
        float y = -1;
        ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, c.slot, x, y));
        EXPECT_NEAR(x, c.x, 0.01);
        EXPECT_NEAR(y, c.y, 0.01);
    }
    EXPECT_NEAR(XTwipsToMM(left), 14.5f, 0.001);
    EXPECT_NEAR(XTwipsToMM(top), 32.5f, 0.001);
    // Page types run from 0 to 7, so 8 must be refused and x left as the caller set it.
    gLabPrtSaved.PageType = 8;
    float x = -1;
    float y = -1;
    EXPECT_FALSE(GetLabWritingPosn(gLabPrtSaved, 0, x, y));
    EXPECT_EQ(x, -1);
}

TEST_F(PrinterPage, EachPageTypeSetsItsPageAndThePrinterGetsItsOwnBack)
{
    const PageTypeCase cases[] = {
        {0, vbPrinter::PaperUser, mm(200), mm(63.53f)},
        {1, vbPrinter::PaperUser, mm(200), 2 * mm(63.53f)},
        {2, vbPrinter::PaperUser, mm(200), 3 * mm(63.53f)},
        {3, vbPrinter::PaperUser, mm(200), 4 * mm(63.53f)},
        {4, vbPrinter::PaperA4, mm(210), mm(297)},
        {5, vbPrinter::PaperUser, mm(200), mm(127.122f)},
        {6, vbPrinter::PaperUser, mm(200), 2 * mm(127.122f)},
        {7, vbPrinter::PaperA4, mm(210), mm(297)},
    };
    // Landscape differs from the Portrait that a label page sets, so getting it back proves the
    // restore even for types 4 and 7, whose paper is A4 both before and after.
    recorder->setOrientation(vbPrinter::Landscape);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageType);
        commitSettings(c.pageType, 1);
        ASSERT_TRUE(PrinterSetCLPage(gLabPrtSaved));
        EXPECT_EQ(recorder->PaperSize(), c.paper);
        EXPECT_EQ(recorder->Orientation(), vbPrinter::Portrait);
        EXPECT_NEAR(recorder->Width(), c.width, 1);
        EXPECT_NEAR(recorder->Height(), c.height, 1);
        ASSERT_TRUE(PrinterPageReSet(gLabPrtSaved));
        EXPECT_EQ(recorder->Orientation(), vbPrinter::Landscape);
        EXPECT_EQ(recorder->PaperSize(), vbPrinter::PaperA4);
    }
}

TEST_F(PrinterPage, ADriverTwoMillimetresOffPassesAndFurtherFailsWithBothValues)
{
    commitSettings(1, 1);
    // 2 mm is 113.4 twips, cut to 113 and less one: 112, just inside the tolerance. The opposite
    // signs test it in both directions.
    recorder->widthError = qint32(mm(2)) - 1;
    recorder->heightError = -(qint32(mm(2)) - 1);
    EXPECT_TRUE(PrinterSetCLPage(gLabPrtSaved));
    ASSERT_TRUE(PrinterPageReSet(gLabPrtSaved));

    recorder->widthError = 0;
    // Two rows of 63.53 mm make the 127.06 set, and 2.1 mm more gives the 129.1 returned. Only the
    // height is off, so the message must not mention the width.
    recorder->heightError = qint32(mm(2.1f));
    ScriptedResponder responder;
    responder.expectMessage("Unable to Configure the Printer:", vb::vbOK);
    EXPECT_FALSE(PrinterSetCLPage(gLabPrtSaved));
    responder.verifyAllShown();
    const QString& text = responder.shown[0].text;
    EXPECT_TRUE(text.contains("New Printer Driver Height Value is incorrect\r\nValue Set (mm): 127.06"));
    EXPECT_TRUE(text.contains("Value returned (mm): 129.1"));
    EXPECT_FALSE(text.contains("Width"));
    EXPECT_EQ(responder.shown[0].title, "Vosta Label Printer");
}

TEST_F(PrinterPage, TheMinimumPageLengthIsKeptWhenThePrinterNamesNone)
{
    double minimum = 42;
    ASSERT_TRUE(PrinterMinPageSize(minimum));
    EXPECT_EQ(minimum, 42);
    recorder->minimumLength = 101.6;
    ASSERT_TRUE(PrinterMinPageSize(minimum));
    EXPECT_EQ(minimum, 101.6);
    LPB_Forms_Create_Init(0);
    // Form 0 is one row, 63.53 mm, against a minimum of 101.6 mm.
    EXPECT_LT(Forms_LengthGet(0), Forms_MMDiffToUnits(minimum, 2)) << "the one-row form is shorter than that";
}

TEST_F(PrinterPage, TheAlignmentMarkIsADocumentOfItsOwnAtTheStartSlot)
{
    commitSettings(3, 1);
    gLabPrtSaved.StartSlot = 5;
    ASSERT_TRUE(LPB_AlignPrinter());
    EXPECT_EQ(recorder->jobs, 1);
    EXPECT_FALSE(recorder->JobRunning());
    ASSERT_EQ(recorder->pages.size(), 1);
    // Page type 3 prints on user-defined paper, so A4 here means the page was put back after the
    // mark.
    EXPECT_EQ(recorder->PaperSize(), vbPrinter::PaperA4);
}
