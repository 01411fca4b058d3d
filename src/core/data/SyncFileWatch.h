#pragma once
#include <QtGlobal>
#include <memory>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
}

// A window's look at its label database beside the slot's change counters.  A change committed to
// the file from outside this program (another program, another copy of this one) is told by no
// counter; the file's data version, asked through the window's own connection, tells it.
//
// The version also moves for the commits of the program's other connections to the file, which
// count their changes on the counters: a version that moved while the slot's counters stayed as
// they were at the last look is a change from outside.  It is counted on the slot's counters as a
// change of every kind of data, so that this window and every other window of the slot read their
// records again at their next activation, as after a change made in the program itself.
class SyncFileWatch {
public:
    // Looks at the file through `db` (none while the window has no connection): counts a change
    // from outside since the last look through the same connection, and takes the file as seen.
    void look(const std::shared_ptr<dao::Database>& db, qint16 slot);

private:
    std::weak_ptr<dao::Database> database_;
    qint64 version_ = 0;
    SyncCounters counters_;
};
