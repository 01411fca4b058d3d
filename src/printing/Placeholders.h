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

// Placeholders for the table of the eight custom label pages (names and sizes in thousandths of
// a millimetre).  The table lives in memory only: it is built from the stock type "KT7-W" and
// the page options file is neither read nor written yet.
// With `read` -1 copies entry `index` out; with 0 stores width and length into it, name unchanged.
void Forms_SizeGetSet(qint16 read, qint32 index, QString& name, qint32& width, qint32& length);
// Rebuilds the eight entries from the stock type; `loadUser` (the page options file) is ignored.
void LPB_Forms_Create_Init(qint16 loadUser);
// Would write the page options file; does nothing yet.
void LPB_FormDumpToDisk();
