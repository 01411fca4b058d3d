/*
 * Works out where a label is written on its page, and sets the current printer to the label page
 * and back. PrinterSetCLPage stores the printer's own page in the settings before changing it and
 * PrinterPageReSet reads it from there, so the reset needs the settings that the set-up filled.
 * Positions and printer sizes are in twips, the custom page lengths in thousandths of a
 * millimetre.
 */
#include "printing/M_LabPage.h"

#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "platform/print/PrinterDevice.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbError.h"
#include "printing/M_LabForms.h"
#include "printing/M_LabPrinter.h"

namespace {

// Stock dimensions read here (stock/M_CLTypes.h).
constexpr int kPageWidth = 0;
constexpr int kRowPitch = 1;
constexpr int kFirstColumnMargin = 2;
constexpr int kLabelWidth = 3;
constexpr int kColumnGap = 4;
constexpr int kTopMargin = 6;
constexpr int kHeadLength = 7;
constexpr int kLeftMargin = 11;
constexpr int kPrintTopMargin = 13;

constexpr float kToleranceMM = 2;

bool IsPageType(qint16 pageType) { return pageType >= 0 && pageType <= 7; }
bool IsA4PageType(qint16 pageType) { return pageType == 4 || pageType == 7; }
bool IsOneRowPageType(qint16 pageType) { return pageType == 0 || pageType == 5; }

// Throws when no printer is current; the methods that call it catch this, log it and return false.
PrinterDevice& CurrentPrinter()
{
    PrinterDevice* printer = XPrinter();
    if (!printer)
        throw std::runtime_error("No printer has been chosen");
    return *printer;
}

// Millimetres as the failure message writes them: up to seven significant digits.
QString MMText(float twips) { return QString::number(XTwipsToMM(twips), 'g', 7); }

// The check of one side of a user-defined page: empty when the printer took it within 2 mm.
QString SideCheck(const char* side, float asked, qint32 taken)
{
    // Two millimetres are about 113 twips, so when 1440 is asked the printer may report 1327 to
    // 1553.
    if (std::fabs(float(taken) - asked) <= XMMToTwips(kToleranceMM))
        return {};
    return QStringLiteral("New Printer Driver %1 Value is incorrect\r\nValue Set (mm): ").arg(side) + MMText(asked)
           + "\r\nValue returned (mm): " + MMText(float(taken)) + "\r\n";
}

}  // namespace

bool GetLabWritingPosn(const LabPrinterSettings& settings, qint16 slot, float& X, float& Y)
{
    if (!IsPageType(settings.PageType))
        return false;
    const auto& dim = settings.Stock.Dim;
    // With gOptDefpt off, the head length and the top margins are left out and the writing offset
    // alone gives the first row's height on the page.
    float y =
        gOptDefpt ? dim[kHeadLength] + dim[kTopMargin] + dim[kPrintTopMargin] + settings.OffsetY : settings.OffsetY;
    qint32 column = slot;
    // Slots count from 0, and two of them make a row. Slot 5 goes down to 3 and then 1, which adds
    // two row pitches and leaves column 1; slot 4 ends in the same row at column 0.
    if (!IsOneRowPageType(settings.PageType)) {
        while (column > 1) {
            y += dim[kRowPitch];
            column -= 2;
        }
    }
    // A column is one label width and one gap wide: with a width of 2000, a gap of 100 and margins
    // and offset of 300 together, column 1 starts at 2400.
    X = (dim[kColumnGap] + dim[kLabelWidth]) * float(column)
        + (dim[kLeftMargin] + dim[kFirstColumnMargin] + settings.OffsetX);
    Y = y;
    return true;
}

bool PrinterSetCLPage(LabPrinterSettings& settings)
{
    try {
        if (!IsPageType(settings.PageType))
            return false;
        const auto& dim = settings.Stock.Dim;
        // Rows of labels by page type. The A4 types 4 and 7 have 0 because their height is never
        // used; the page type check above keeps the index inside the array.
        constexpr int kRows[] = {1, 2, 3, 4, 0, 1, 2, 0};
        const float height = float(kRows[settings.PageType]) * dim[kRowPitch];
        const float width = dim[kPageWidth];
        const qint16 paper = IsA4PageType(settings.PageType) ? vbPrinter::PaperA4 : vbPrinter::PaperUser;

        PrinterDevice& printer = CurrentPrinter();
        // Must be read before anything is set. A second set-up without a reset in between would
        // store the label page here, and the printer's own page would be lost.
        settings.SavedPaperSize = printer.PaperSize();
        settings.SavedHeight = float(printer.Height());
        settings.SavedWidth = float(printer.Width());
        settings.SavedOrientation = printer.Orientation();
        printer.setOrientation(vbPrinter::Portrait);
        if (paper == vbPrinter::PaperA4) {
            printer.setPaperSize(vbPrinter::PaperA4);
        } else {
            printer.setPaperSize(paper);
            printer.setHeight(qint32(std::lround(height)));
            printer.setWidth(qint32(std::lround(width)));
        }

        QString detail;
        // The values are read back from the printer, since it may not have taken what was set. A4
        // needs only this check; a user-defined page has its two sides compared as well.
        if (printer.PaperSize() != paper)
            detail = "Unable to Set Page Type into Printer\r\n\r\n";
        if (paper == vbPrinter::PaperUser) {
            const QString widthCheck = SideCheck("Width", width, printer.Width());
            if (!widthCheck.isEmpty())
                detail += widthCheck + "\r\n";
            detail += SideCheck("Height", height, printer.Height());
        }
        if (detail.isEmpty())
            return true;
        ELogStatus(detail + " - Printer Set CL Page - Printer Configuration");
        const QString text = "Unable to Configure the Printer:\r\n" + settings.DeviceName + " on " + settings.Port + "("
                             + settings.DriverName + ")\r\n" + detail;
        MsgBox(text, vb::vbExclamation, "Vosta Label Printer");
        ELogStatus(text + " - Printer Set CL Page");
        // The printer is not put back here: the page it had is still in the settings for
        // PrinterPageReSet.
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, "PrinterSetCLPage");
        // The error may be the missing printer itself, so the pointer is tested before its name is
        // used.
        const PrinterDevice* printer = XPrinter();
        MsgBox("Unable to Configure this Printer for Vosta Labels", vb::vbInformation,
               printer ? printer->DeviceName() + " on " + printer->Port() : QString());
        return false;
    }
}

bool PrinterPageReSet(const LabPrinterSettings& settings)
{
    try {
        PrinterDevice& printer = CurrentPrinter();
        printer.setOrientation(settings.SavedOrientation);
        // A user-defined page is given back by its two sides, any other by its paper size alone.
        if (settings.SavedPaperSize == vbPrinter::PaperUser) {
            printer.setHeight(qint32(std::lround(settings.SavedHeight)));
            printer.setWidth(qint32(std::lround(settings.SavedWidth)));
        } else {
            printer.setPaperSize(settings.SavedPaperSize);
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "PrinterPageReSet");
        return false;
    }
}

bool PrinterMinPageSize(double& minimum)
{
    // Without a printer there is no driver to ask: no failure.
    if (!XPrinter())
        return false;
    try {
        const double length = CurrentPrinter().MinimumPageLength();
        // The result is true even when the length is 0 or less, so the caller must give `minimum`
        // a value beforehand.
        if (length > 0)
            minimum = length;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "PrinterMinPageSize");
        return false;
    }
}

// Takes both lengths in millimetres: 297 and 210 give 87000.
double Forms_MMDiffToUnits(double a, double b) { return (a - b) * 1000; }

double Forms_LengthGet(qint32 pageType)
{
    // Raises the error instead of reading outside the table; the caller has to handle it.
    if (pageType < 0 || pageType >= kLabFormCount)
        throw VbError(vbErr::SubscriptOutOfRange);
    return gLabForms[std::size_t(pageType)].Length;
}
