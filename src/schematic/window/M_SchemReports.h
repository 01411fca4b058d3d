#pragma once
#include <QString>
#include <QtGlobal>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// Fills the connection list table for one equipment (mode 0), every equipment of the drawing
// `drawingRows` (1) or of the database (2), in name order, and opens the connection report on
// it.  False, with no report, when there is nothing to list or after a logged failure.
bool SchemReports(qint32 mode, bool detailed, dao::Database& db, dao::Recordset* drawingRows, qint32 equipment,
                  const QString& name);
// Lists every equipment that `selection` gives (its G_TZZPC and TEQNA, in the order wanted) after
// one another over the adjacency rows `adjacency` selects, with the run's progress and its Cancel
// box: what SchemReports does before it opens the report of many.  False when nothing was listed
// (no equipment, stopped, failed).
bool SchemListConnections(dao::Database& db, const QString& selection, const QString& adjacency);
