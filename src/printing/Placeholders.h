#pragma once
#include <QString>

// Placeholders for the label printing units that are not built yet: they report success.
bool LPB_Init(const QString& printQueuePath);
bool LPB_InitDe(bool& cancel);

// Placeholder for the saved label-printer settings until the printer settings are built: the
// printer's device name, its driver and its port, empty until a printer is chosen.
struct LabPrinterSettings {
    QString DeviceName;
    QString DriverName;
    QString Port;
};
extern LabPrinterSettings gLabPrtSaved;
