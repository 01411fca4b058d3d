#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// Find and replace on one column of a label window's labels: which cells match, what they become,
// asking before each change or not, and writing the changes.

inline constexpr qint32 kColEditAny = -100;        // the find box's "any value"
inline constexpr qint32 kColEditSetNew = -200;     // Cable ID numbers from a start value on
inline constexpr qint32 kColEditOffsetOld = -100;  // Cable ID numbers shifted by an offset
inline constexpr qint32 kCableIdLimit = 999999999;

enum class ColEditRows { Current = 0, Highlighted = 1, All = 2 };
enum class ColEditAction { Replace = 0, FindNext = 1, ReplaceAll = 2, Cancel = 3 };

// How a column's cells are entered: typed text, a value list, or not at all.
enum class ColEditEntry { None, Text, List };
ColEditEntry ColEditEntryOf(int column);
// The longest text a column takes (30, 10 for the date and time, 9 for the Cable ID number).
int ColEditMaxLength(int column);

// What one run looks for and writes.
struct ColEditChoice {
    int column = 0;  // of the label field table
    // Find: any value, or the text (text and number columns), the picked record (equipment and
    // signal columns) or the list item's value.
    bool findAny = false;
    QString findText;
    qint32 findRecord = 0;
    std::optional<qint32> findItem;
    // With: the text, the picked record (0 disconnects or removes the signal) or the list item.
    QString withText;
    qint32 withRecord = 0;
    std::optional<qint32> withItem;
    QString withItemText;
    // Cable ID number column: kColEditSetNew (from `start`, each examined row `offset` further),
    // kColEditOffsetOld (each number moved by `offset`) or 0 (the With text).
    qint32 numberMode = 0;
    qint32 start = 0;
    qint32 offset = 0;
};

// The run's dialogue with the user.
class ColEditPrompt {
public:
    virtual ~ColEditPrompt() = default;
    // A matching row about to change: the user's answer (asked only while prompting).
    virtual ColEditAction ask(const QString& change) = 0;
    // What the run shows meanwhile (a row passed, the count of rows checked).
    virtual void show(const QString& text) { (void)text; }
    // The user pressed Cancel while the run did not ask.
    virtual bool cancelPressed() { return false; }
};

struct ColEditOutcome {
    qint32 examined = 0;
    qint32 changed = 0;
    bool cableIdChanged = false;  // a Cable ID part changed: the Cable IDs were composed again
    QString refusal;              // a missing list choice, shown in the status line
    bool stopped = false;         // cancelled, refused or failed before the last label
    bool failed = false;          // a failure (logged) stopped it: the labels changed before it stay
    qint32 startKey = -1;         // G_TZZPC of the first label to examine
    qint32 lastChangedKey = -1;   // G_TZZPC of the last label changed one by one
};

// The labels' database, its slot and the window's copy of the slot's change counters.
struct ColEditTarget {
    dao::Database& db;
    qint16 slot;
    SyncCounters& sync;
};

// Runs find and replace over the current label of `rs`, the `highlighted` rows or all its rows,
// in the order of the recordset; `prompting` asks before each change until the user answers
// Replace All.  Changed labels lose their printed and reported marks (unless a mark itself is
// the column).  What was changed before a stop stays.  The prompt is shown "1 Vosta Label
// Checked" for the current label, and every tenth label examined of the others.  Each changed
// label is written through the label rules (its uniqueness mask unless the Unique column itself
// is replaced, one more version), and a run that changed labels counts one label-field change.
ColEditOutcome ColEditRun(const ColEditTarget& target, dao::Recordset& rs, ColEditRows rows,
                          const std::vector<QByteArray>& highlighted, const ColEditChoice& choice, bool prompting,
                          ColEditPrompt& prompt);
