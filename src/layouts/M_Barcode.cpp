/*
 * Converts a barcode size into narrow-bar widths in printer and screen pixels and creates the
 * shared barcode control. BCodeInit must have succeeded before gBarcodeCtl is used. BCodeCalcs
 * does not need the control; its result depends on the resolutions of the printer and the screen.
 */
#include "layouts/M_Barcode.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_Misc.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include <QCoreApplication>

QPointer<BarcodeControl> gBarcodeCtl;
const QStringList gBarcodeNames = {
    "B: Code 2 of 5",       "B: I/Leaved 2 of 5",   "B: Code 3 of 9",     "B: Codabar (Rat)", "B: Ext Code 3 of 9",
    "B: Code 128-A",        "B: Code 128-B",        "B: Code 128-C",      "B: UPC-A",         "B: MSI (Plessey)",
    "B: Code 93",           "B:  Ext Code 93",      "B: EAN-13",          "B: EAN-8",         "B: PostNet",
    "B: ANSI 3 of 9",       "B: ANSI 3 of 9 (Ext)", "B: Code 128 (auto)", "B: UCC/EAN-128",   "B: UPC-E",
    "B: Royal Mail RM4SCC",
};

namespace {

constexpr qint16 kAxisHorizontal = -1;
constexpr qint16 kAxisVertical = 0;

// Each size step adds 72/25.4 twips (a point) to a narrow bar of 280/25.4 twips.
constexpr float kTwipsPerSize = 2.8346457f;
constexpr float kTwipsAtSizeZero = 11.0236225f;

float Divide(float dividend, float divisor)
{
    if (divisor == 0.0f)
        throw VbError(vbErr::DivisionByZero);
    return dividend / divisor;
}

}  // namespace

bool BCodeInit()
{
    try {
        if (!gBarcodeCtl) {
            // The application object owns the control, and the QPointer turns null if the control
            // is destroyed, so a later call makes a new one.
            gBarcodeCtl = new BarcodeControl(QCoreApplication::instance());
            gBarcodeCtl->setObjectName("Bcd_Main");
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "BCodeInit");
        return false;
    }
}

float BCodeCalcs(qint16 size, qint16 axis, qint16& printerPixels, qint16& screenPixels)
{
    try {
        // With size 1 the bar is 13.86 twips: at 2.4 twips per printer pixel and 15 per screen
        // pixel it becomes 6 and 1 pixels, and the ratio is 14.4 / 15 = 0.96.
        const float narrowBar = float(size) * kTwipsPerSize + kTwipsAtSizeZero;
        float printerTwips = 0.0f;
        float screenTwips = 0.0f;
        if (axis == kAxisHorizontal) {
            printerTwips = PrinterTwipsPerPixelX();
            screenTwips = float(TwipsPerPixelX());
        } else if (axis == kAxisVertical) {
            printerTwips = PrinterTwipsPerPixelY();
            screenTwips = float(TwipsPerPixelY());
        }
        // An axis other than -1 and 0 leaves both resolutions at zero, so Divide raises the error
        // that leads to the fallback values.
        printerPixels = XRoundHalfUp(Divide(narrowBar, printerTwips));
        screenPixels = XRoundHalfUp(Divide(narrowBar, screenTwips));
        return Divide(float(printerPixels) * printerTwips, float(screenPixels) * screenTwips);
    } catch (const std::exception& error) {
        ELogTrapped(error, "BCodeCalcs");
        printerPixels = 1;
        screenPixels = 1;
        return 1.0f;
    }
}
