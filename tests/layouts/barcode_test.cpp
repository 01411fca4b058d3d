/*
 * Checks the arithmetic behind a barcode's narrow bar and the start-up of the barcode code.
 * BCodeCalcs hands back a ratio and two pixel counts through its arguments, and its failures are
 * read from the shared gErrRec. BCodeInit is run twice in one test, because the control and the
 * name table it fills are globals that a second run must leave usable.
 */
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "layouts/M_Barcode.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/Twips.h"
#include "shell/F_Main.h"
#include "support/QuietProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

struct NarrowBarCase {
    qint16 size, axis, printerPixels, screenPixels;
    float ratio;
};

struct BarErrorCase {
    qint16 size, axis;
    qint32 error;
};

using BarcodeSupport = QuietProgramFolderTest;

constexpr qint16 kHorizontal = -1;
constexpr qint16 kVertical = 0;

}  // namespace

TEST_F(BarcodeSupport, NarrowBarInPrinterAndScreenPixels)
{
    // The worked values are for a screen of 15 and a printer of 2.4 twips per pixel.
    ASSERT_EQ(TwipsPerPixelX(), 15.0);
    ASSERT_EQ(PrinterTwipsPerPixelX(), 2.4f);
    ASSERT_EQ(PrinterTwipsPerPixelY(), 2.4f);
    // The ratio is the bar's printed width over its screen width, both in twips: size 5 gives 10 *
    // 2.4 = 24 printed against 2 * 15 = 30 on screen, so 0.8.
    const NarrowBarCase cases[] = {
        {1, kHorizontal, 6, 1, 0.96f},    {2, kHorizontal, 7, 1, 1.12f},   {5, kHorizontal, 10, 2, 0.8f},
        {20, kHorizontal, 28, 5, 0.896f}, {60, kHorizontal, 75, 12, 1.0f}, {60, kVertical, 75, 12, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " axis " << c.axis);
        qint16 printerPixels = 0;
        qint16 screenPixels = 0;
        EXPECT_FLOAT_EQ(BCodeCalcs(c.size, c.axis, printerPixels, screenPixels), c.ratio);
        EXPECT_EQ(printerPixels, c.printerPixels);
        EXPECT_EQ(screenPixels, c.screenPixels);
    }
    EXPECT_EQ(gErrRec.Number, 0);
}

TEST_F(BarcodeSupport, ErrorsAreLoggedAndGiveOnePixel)
{
    // An axis of 1 is neither kHorizontal nor kVertical, and 32767 is the largest qint16. Both
    // fail inside BCodeCalcs, which still returns usable values.
    const BarErrorCase cases[] = {{1, 1, 11}, {32767, kHorizontal, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        qint16 printerPixels = 0;
        qint16 screenPixels = 0;
        EXPECT_EQ(BCodeCalcs(c.size, c.axis, printerPixels, screenPixels), 1.0f);
        EXPECT_EQ(printerPixels, 1);
        EXPECT_EQ(screenPixels, 1);
        EXPECT_EQ(gErrRec.Number, c.error);
        EXPECT_EQ(gErrRec.Source, "BCodeCalcs");
    }
}

TEST_F(BarcodeSupport, InitMakesTheOneControlAndNamesTheTypes)
{
    ASSERT_TRUE(BCodeInit());
    BarcodeControl* control = gBarcodeCtl;
    ASSERT_TRUE(control);
    EXPECT_EQ(control->objectName(), "Bcd_Main");
    ASSERT_TRUE(BCodeInit());
    EXPECT_EQ(gBarcodeCtl, control) << "a second start-up keeps the control";
    ASSERT_EQ(gBarcodeNames.size(), 21);
    EXPECT_EQ(gBarcodeNames[0], "B: Code 2 of 5");
    EXPECT_EQ(gBarcodeNames[11], "B:  Ext Code 93");
    EXPECT_EQ(gBarcodeNames[20], "B: Royal Mail RM4SCC");
}
