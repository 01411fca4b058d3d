#pragma once
#include <QString>

class F_CabCon;
namespace dao {
class Recordset;
}

// Printing a library entry: its conductor or pin lines go into the library's print table
// TCCDPRTCC, which holds the rows of the latest print only, and the report generator shows the
// entry's name, its general fields and its technical data above them.

// Prints the entry the editor shows, as its boxes show it (the editor's own files carry it
// out).  True when the report generator was started; false after a logged failure, with no
// report shown.
bool CCDB_PrintCabCon(F_CabCon& window);
// Adds one row to the open print table; false after a logged failure (a line longer than the
// table's 255 characters, for one).
bool PrintAddRec(dao::Recordset& table, qint16 category, qint16 sequence, const QString& user, const QString& line);
