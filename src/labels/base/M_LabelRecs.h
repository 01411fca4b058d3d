#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "core/data/M_Sync.h"

class LabelWindow;
namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The record commands that change which labels a database holds: adding blank labels or copies
// (with the slot's Cable ID template and increment rules), copying labels into another open
// database, and marking labels deleted or deleting them (with a copy in the Temp Store first).
// Each asks its dialog (the ...Ask functions, which the dialogs' own files carry out), which
// leaves the choices in the slot record, then works from those choices; the ...Run functions do
// the work alone, from the slot record as it stands.

// What a command needs of the label window that runs it.
struct LabelCommandView {
    qint16 slot = -1;
    dao::Database* database = nullptr;
    dao::Recordset* recordset = nullptr;  // the window's labels; its current record is the current label
    bool hasCurrent = false;              // RecCurrent
    std::vector<QByteArray> highlighted;  // bookmarks of the highlighted rows, in the order they were highlighted
    SyncCounters* sync = nullptr;         // the window's copy of the slot's change counters
    // Re-queries the window's labels and gives its recordset afterwards.
    std::function<dao::Recordset*()> refresh;

    bool hasHighlighted() const { return !highlighted.empty(); }
};

// The view of a label window: its slot, data control, current label, highlighted rows and
// counters.
LabelCommandView LabelCommandViewOf(LabelWindow& window);

// Adds labels after the add dialog: true when they were added, the dialog was cancelled or the
// count was 0; false when a step failed (the labels added before it stay).
bool LabelAdd(LabelCommandView& view, bool showCancel, bool addCopy);
// The add dialog alone: true when cancelled or nothing is to be added.
bool LabelAddAsk(const LabelCommandView& view, bool addCopy);
bool LabelAdd(LabelWindow& window, bool showCancel, bool addCopy);
bool LabelAddRun(LabelCommandView& view, bool showCancel);

// Copies labels into the database of another slot after the copy-to dialog: true when copied or
// cancelled.
bool LabelCopyTo(LabelCommandView& view);
// The copy-to dialog alone: true when cancelled.
bool LabelCopyToAsk(const LabelCommandView& view);
bool LabelCopyTo(LabelWindow& window);
bool LabelCopyToRun(LabelCommandView& view);

// Marks labels deleted or deletes them after the delete dialog: true when the command ran; false
// when cancelled or a step failed.
bool LabelDelete(LabelCommandView& view);
// The delete dialog alone: true when cancelled.
bool LabelDeleteAsk(const LabelCommandView& view);
bool LabelDelete(LabelWindow& window);
bool LabelDeleteRun(LabelCommandView& view);
// The status line after UnDelete has made the current label live again.
extern const QString kLabelUnDeletedPrompt;

// The label to show once label `key` of `rs` is gone: the one before it, else the one after it
// (mode 1: passing over the rows of `skipped`).  `neighbour` is -1 when there is none or the
// recordset is empty.  False when the neighbour could not be looked for.
bool FindCloseRec(dao::Recordset& rs, qint32 key, qint32& neighbour, qint16 mode,
                  const std::vector<QByteArray>& skipped = {});
