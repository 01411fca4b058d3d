#pragma once
#include <QtGlobal>
#include <memory>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
}

// A window's look at its label database beside the slot's change counters.  A change committed to
// the file from outside this program (another program, another copy of this one) is told by no
// counter; the file's change counter, which every commit that changes the file moves by one, tells
// it: the moves beyond the commits of this program's own connections since the last look are
// another program's, even when the program committed changes of its own in the same time.  A
// commit of another connection (the file's data version moved) while the counters stayed as they
// were is taken as one too.  Such a change is counted on the slot's counters as a change of every
// kind of data, so that this window and every other window of the slot read their records again
// at their next activation, as after a change made in the program itself.
class SyncFileWatch {
public:
    // Looks at the file through `db` (none while the window has no connection): counts a change
    // from outside since the last look through the same connection, and takes the file as seen.
    void look(const std::shared_ptr<dao::Database>& db, qint16 slot);

private:
    // What a look saw: the file's change counter (-1 unread), this program's commits to it, the
    // file's data version through the window's connection and the slot's counters.
    struct FileSeen {
        qint64 fileCommits = -1;
        quint64 ownCommits = 0;
        qint64 dataVersion = 0;
        SyncCounters counters;
    };
    std::weak_ptr<dao::Database> database_;
    FileSeen seen_;
};
