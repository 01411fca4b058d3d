#pragma once
#include <QList>

#include "core/data/M_XFilePrt.h"

// The printers installed on the system, as the printer list reports them.
QList<InstalledPrinter> XInstalledPrinters();
