/*
 * Asks Qt for the system's printers and lists each one's name and model, leaving the third field
 * empty.
 */
#include "core/M_XPrinters.h"

#include <QPrinterInfo>

QList<InstalledPrinter> XInstalledPrinters()
{
    QList<InstalledPrinter> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        printers.append({info.printerName(), info.makeAndModel(), QString()});
    return printers;
}
