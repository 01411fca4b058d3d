#pragma once
#include <QString>
#include <array>

// The eight custom label pages, one per page type: a name and a size in thousandths of a
// millimetre, built from the stock type "KT7-W" at start-up and then taken from the page options
// file "_clprtpageopt._aw" of the data directory, which the options dialog writes.

struct FormInfo {
    QString Name;
    qint32 Width = 0;
    qint32 Length = 0;
};

inline constexpr int kLabFormCount = 8;
extern std::array<FormInfo, kLabFormCount> gLabForms;

// How a label page is set on the printer: 1, a user-defined page size set on the printer itself.
// The print spooler of this platform keeps no custom forms, so there is no other mode.
inline constexpr qint32 gLabPaperMode = 1;

inline constexpr char kPageOptionsFile[] = "_clprtpageopt._aw";

// Rebuilds the table from "KT7-W"; with `loadUser` (-1) then applies the
// page options file.
void LPB_Forms_Create_Init(qint16 loadUser);
// With `read` -1 copies entry `index` out; with 0 stores width and length into it, name unchanged.
void Forms_SizeGetSet(qint16 read, qint32 index, QString& name, qint32& width, qint32& length);
// Writes the page options file from the table; false, logged, when it could not be written, the
// file then keeping what it held.
bool LPB_FormDumpToDisk();
// Applies the page options file to the table: true when read to its end, false when it is
// missing or reading stopped at a bad value (logged; the lines before it stay applied).
bool GetUserCustomPages();
