#pragma once
#include <QString>

#include "reports/engine/GridListPrint.h"

class DBGrid;
class f_Equipment;

// The equipment schedule: the list as the Equipment window's grid shows it, printed with a
// preview or exported as an HTML or comma-separated file (the window's print command), as the
// list properties dialog in print mode chooses.

// The print command, carried out in the window's own files: asks the properties dialog and prints
// or exports.
void EQCmd_PrintExport(f_Equipment& window);

// Which rows of the grid a schedule holds: the dialog's ORecSel.
enum EquipScheduleRows { kEQRowsAll = 0, kEQRowsHighlighted = 1, kEQRowsCurrent = 2 };

// The grid's visible columns in display order (the name split first) and the chosen rows as
// their cells' texts, with the page lines of the dialog.
GridList EQ_ScheduleList(DBGrid& grid, qint32 rows, const QString& pageHeader, const QString& pageFooter);
