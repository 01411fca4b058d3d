#pragma once
#include <QString>
#include <optional>

#include "labelrows/M_LabelRowRule.h"
#include "labelrows/M_Unique.h"
#include "recwin/RecordEdit.h"

namespace dao {
class Database;
}

// The state of a label window as a whole, which both label windows share (one label's pending
// values are the label rows' LabelEdit, not this): marking the current label changed (and what
// that enables on the menus and toolbar), the uniqueness test of the label about to be written,
// catching up with changes other windows of the slot made, and whether the window holds unsaved
// changes.  Each window implements LabelStateWindow; the differences between the multiple-label
// window (grid) and the single-label window are chosen by its kind.

enum class LabelWindowKind { Grid, Single };

// The window members the bookkeeping reads and writes beside a record window's edit state.
struct LabelWindowState : RecordEditState {
    bool RsHasSelected = false;  // grid: at least one row is highlighted
    bool IsDeleted = false;      // the current label carries the deleted mark
    qint32 OCurrentPC = -1;      // G_TZZPC of the current label, -1 for none
    bool CellEditing = false;    // grid: a text editor is open on the current cell
    bool CellTakesText = false;  // grid: the current cell is edited as text
};

class LabelStateWindow {
public:
    virtual ~LabelStateWindow() = default;

    virtual LabelWindowKind labelWindowKind() const = 0;
    virtual qint16 labelSlot() const = 0;
    virtual LabelWindowState& editState() = 0;
    const LabelWindowState& editState() const { return const_cast<LabelStateWindow*>(this)->editState(); }

    // Grid: the number of highlighted rows, shown in the window's selection count.
    virtual int highlightedLabels() { return 0; }
    // Copies the menu and toolbar flags onto the window's menus and applies its menu state.
    virtual void SetMenuBar() = 0;
    // The label loses its printed and reported marks (the grid keeps them while one of the two
    // is the cell being edited).
    virtual void clearPrintedReported() = 0;
    // The database the window's labels are read from; nullptr while none is open.
    virtual dao::Database* labelDatabase() = 0;
    // Writes the current label's pending edit (the window's Save command); false when it failed.
    virtual bool saveCurrentLabel() = 0;
    // Drops the pending edit of the current label.
    virtual void dropPendingEdit() = 0;
    // Runs the label query again with the slot's record source and goes back to label `key`
    // (to the first when it is gone).
    virtual void requeryAt(qint32 key) = 0;
    // Grid: refreshes the equipment and signal lists and applies the slot's grid options, and
    // gives the current column (-1 for none) so that it can be restored.
    virtual void syncRefreshLists() {}
    virtual int currentColumn() const { return -1; }
    virtual void restoreColumn(int column) { (void)column; }
    // Single: reads and draws the current label again (after a change of layouts elsewhere).
    virtual void redrawCurrentLabel() {}
};

// The flags of the menus and toolbar a label window's state and its slot's rights give.
void LabelWindowFlagsCompute(LabelWindowKind kind, const LabelWindowState& state, const RecordEditRights& rights,
                             MenuState& menu, ToolbarState& toolbar);

// Marks the current label changed or unchanged, recomputes the menu and toolbar flags and the
// selection count and calls the window's SetMenuBar; a change clears Printed and Reported.  The
// toolbar is not applied here: the callers apply it.
void SetLabChanged(LabelStateWindow& window, bool changed);
// Catches up with the changes other windows of the slot made since the window last looked:
// writes the pending edit if its label still exists (and counts that as a label-field change),
// runs the label query again and returns to the same label.
void SyncFix(LabelStateWindow& window);
// True when the window's current label has unsaved changes.
bool ChangeStatus(const LabelStateWindow& window);
