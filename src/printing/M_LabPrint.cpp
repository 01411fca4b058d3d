/*
 * Takes the chosen labels of a window from selection to paper: finds a printer, fixes the
 * settings, spools the labels and flushes the queue. The settings must be committed before the
 * last two steps, because the spool reads gLabPrtWork and the flush reads gLabPrtSaved.
 */
#include "printing/M_LabPrint.h"

#include "platform/print/PrinterDevice.h"
#include "platform/ui/Prompts.h"
#include "printing/LabelPrintSource.h"
#include "printing/M_LabFlush.h"
#include "printing/M_LabPrinter.h"
#include "printing/M_LabSpool.h"

namespace {

// The label printer of the saved settings made the current printer when there is none.
bool LabelPrinterReady()
{
    if (XPrinter())
        return true;
    std::unique_ptr<QtPrinterDevice> printer = QtPrinterDevice::SystemPrinter(gLabPrtSaved.DeviceName);
    if (!printer)
        printer = QtPrinterDevice::SystemPrinter(QString());
    if (!printer) {
        MsgBox("There is no printer to print the Vosta Labels on.", vb::vbExclamation, "Vosta Label Printer");
        return false;
    }
    XPrinterSet(std::move(printer));
    return true;
}

}  // namespace

bool LPB_PrintLabels(LabelPrintSource& source)
{
    if (!LabelPrinterReady() || !source.RecordSelStatusSet(true))
        return false;
    gLabPrtWork = gLabPrtSaved;
    PrinterDevice& printer = *XPrinter();
    gLabPrtWork.DeviceName = printer.DeviceName();
    gLabPrtWork.DriverName = printer.DriverName();
    gLabPrtWork.Port = printer.Port();
    // Needs the page type copied from the saved settings above, and renews the stock and labels
    // per page that go with it.
    LPB_SettingsPageSet(gLabPrtWork);
    gLabPrtSaved = gLabPrtWork;
    gLabPrtCancel = false;
    // A spool that returns false keeps the flush from running; the selection is restored in either
    // case.
    const bool printed = LabelsPrintSpool(source) && LPB_Flush(false);
    source.RecordRestoreSelBMarks();
    return printed;
}
