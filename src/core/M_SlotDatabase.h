#pragma once
#include <QString>

#include "platform/dao/Database.h"

class DataControl;

// The one place a label database is opened for a window or a command.  Every connection comes
// with the program's open options: shared with the program's other windows and with other
// programs unless asked for alone, and the engine's busy timeout, page cache limit and checks of
// each column's rules.

// Opens the label database file `path`: alone (`exclusive`) or shared, and read-only or not.
// Raises the engine's error when the file cannot be opened.
dao::DatabasePtr LabelDatabaseOpen(const QString& path, bool exclusive = false, bool readOnly = false);
// A database the program holds open alone (the cable/connector library): the program's own
// readers of its file use that connection, since the file's lock refuses a second one.  The
// connection is not kept alive by this; a closed one no longer counts.
void DatabaseHeldSet(const dao::DatabasePtr& database);
// The held connection to the file `path`, or null when the program holds none.
dao::DatabasePtr DatabaseHeld(const QString& path);
// The label database of slot `slot`, shared.  A slot outside 0 to 4 raises 9, a free slot the
// engine's error for a missing file.
dao::DatabasePtr SlotDatabaseOpen(qint16 slot, bool readOnly = false);
// Points the data control at the label database of slot `slot`: its next Refresh takes its
// connection from here.
void SlotDataControlSet(DataControl& data, qint16 slot);
// The same for the label database file `path` (a slot's file before the slot is filled in).
void LabelDataControlSet(DataControl& data, const QString& path);
