#pragma once
#include <QtGlobal>

#include "core/data/M_Sync.h"

namespace dao {
class Connection;
}

// A window's look at its file beside the slot's change counters.  A change committed to the file
// from outside this program (another program, another copy of this one) is told by no counter;
// the file's data version, asked through the window's own connection, tells it.  A version that
// moved while the counters the window follows tell of no change counts as a change of every kind.
class SyncFileWatch {
public:
    // Takes the file as it is now as seen.
    void seen(dao::Connection& connection);
    // Whether the file changed since it was last seen while the counters `flags` of `slot`, against
    // the window's `copy`, tell of no change; the file is then taken as seen.
    bool changedOutside(dao::Connection& connection, qint16 slot, qint32 flags, const SyncCounters& copy);

private:
    qint64 version_ = 0;
};
