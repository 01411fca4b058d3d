#pragma once
#include <QString>
#include <initializer_list>

#include "platform/dao/Database.h"

class DataControl;

// A slot's label database for a window or a command, and the data controls' connections, all
// asked of the program's file connections (core/M_FileConnections.h).

// The label database of slot `slot`, shared.  A slot outside 0 to 4 raises 9, a free slot the
// engine's error for a missing file.
dao::DatabasePtr SlotDatabaseOpen(qint16 slot, bool readOnly = false);
// Points the data control at the label database of slot `slot`: its next Refresh takes its
// connection from here.
void SlotDataControlSet(DataControl& data, qint16 slot);
// Points the data controls of one window at the label database of slot `slot` through one
// connection, opened by the first of them that needs it: a window's lists of a file read and
// write together, and the file's schema is read once for them.
void SlotDataControlsSet(std::initializer_list<DataControl*> controls, qint16 slot);
// The same for the database file `path`: the control's connection is asked of the program's file
// connections, shared (or alone when the control says so).
void FileDataControlSet(DataControl& data, const QString& path);
