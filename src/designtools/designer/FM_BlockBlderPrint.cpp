/*
 * Prints the drawing directly from memory, and opens the parts list as a report that queries the
 * block store. Both save pending changes first, and both show the hourglass while they work and
 * log what fails.
 */
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "designtools/designer/FM_BlockBlder.h"
#include "designtools/designer/M_BlockPrint.h"
#include "platform/print/PrinterDevice.h"
#include "platform/prompts/Prompts.h"
#include "reports/m_reportsv2.h"

// The printout of the drawing and its parts list.

void FM_BlockBlder::DrawingPrint()
{
    if (design_.drawing().DataChanged)
        SaveDrawing(QString());
    const std::optional<PrinterChoice> choice = ShowPrinterDialog(QString());
    if (!choice)
        return;
    // A PDF file needs no installed printer, so the check applies only when no file was chosen.
    if (choice->pdfFile.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        MsgBox(QStringLiteral("No Printer Available"), vb::vbOKOnly, QStringLiteral("Unable to Print"));
        return;
    }
    qint16 pointer = 0;
    XHourglass(true, pointer);
    // Keeps a second print from starting during this one. The catch below does not return, so the
    // button and the pointer are restored after a failure too.
    cmd_Action[0]->setEnabled(false);
    try {
        std::unique_ptr<PrinterDevice> printer =
            choice->pdfFile.isEmpty()
                ? std::unique_ptr<PrinterDevice>(QtPrinterDevice::SystemPrinter(choice->printerName))
                : std::unique_ptr<PrinterDevice>(QtPrinterDevice::PdfFile(choice->pdfFile));
        PrintBlockDrawing(*printer, design_.drawing(), font());
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("Drawing Print - fm_blockbuilder"));
    }
    XHourglass(false, pointer);
    cmd_Action[0]->setEnabled(true);
}

void FM_BlockBlder::PartsListCreate()
{
    qint16 pointer = 0;
    XHourglass(true, pointer);
    try {
        // The query reads the stored drawing, not the one in memory, so a failed save ends the
        // command rather than listing outdated parts.
        if (design_.drawing().DataChanged && !SaveDrawing(QString())) {
            XHourglass(false, pointer);
            return;
        }
        const BlockDrawing& drawing = design_.drawing();
        const QString top = PartsListTopText(drawing), middle = PartsListMidText(drawing),
                      query = PartsListSQL(drawing);
        XHourglass(false, pointer);
        // The report reads the store through the designer's connection.
        Rept_Show(design_.stores().Path, 4, txt_UsrBlockName->text(), top, middle, QStringLiteral("Parts List"), query,
                  nullptr);
    } catch (const std::exception& error) {
        XHourglass(false, pointer);
        ELogTrapped(error, QStringLiteral("PartsListCreate"));
    }
}
