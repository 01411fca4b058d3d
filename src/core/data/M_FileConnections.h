#pragma once
#include <QString>

#include "platform/dao/Database.h"

// The program's connections to its database files.  Every opener of a file asks here, so that a
// file the program holds alone (the cable/connector library, the print queue, the block stores)
// has one connection that every reader and writer of the program is handed, instead of being
// refused by the file's own lock.  Files are told apart by their canonical paths.
//
// Other files get a connection per opener, as a transaction that waits on the user (an import
// with its progress, a flush waiting on the printer) must not take in another window's writes, nor
// its rollback undo them.

// How an opener uses the file.
enum class FileUse {
    // Beside the program's other connections and other programs'; handed the program's held
    // connection while it holds the file.
    Shared,
    // The file alone for this opener (creation, upgrade, checks before loading, copies): refused
    // while the file is open anywhere else, the program's held connection included.
    Alone,
    // The file alone for the program: the connection is handed to every opener of the file that is
    // not Alone for as long as it stays open.  Let go by dropping it: closing it closes it for all.
    Held,
};

// A connection to the database file `path` for `use`, read-only when asked (a held connection
// handed out is writable).  Raises the engine's error when the file cannot be opened.
dao::DatabasePtr FileConnection(const QString& path, FileUse use = FileUse::Shared, bool readOnly = false);
