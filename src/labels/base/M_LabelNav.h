#pragma once
#include <QString>
#include <QtGlobal>
#include <span>

#include "core/Commands.h"

class LabelWindow;

// Moving a label window to a label: the Find/Goto menu's commands (by a value picked from a
// column, by the slot's find criteria, to tagged or unprinted labels, matching the slot's other
// views), the sort command, and placing a window on the label another window asks for or on the
// label that was current when the database was last closed.  Every search runs on a clone of the
// window's recordset, so that the window moves only to a label found.

// The status texts of the searches.
extern const QString kNoMatchingLabels;  // "No Matching Vosta Labels Found"
extern const QString kUnableToLocate;    // "Unable to locate Cable"

// Carries out a Find/Goto command on `view`: JumpTo a label by a value of the grid's current
// column (or the single label's focused box), Find with the find dialog, FindFirst to FindLast by
// the slot's criteria, GotoTagged to pick a tagged label, the first, previous, next and last
// tagged and unprinted labels, and the matching of the single label, the grid or the wiring view.
// True when it ran to its end (a cancel or no match included); false after a logged failure
// (source "LabelGoto"), such as criteria the database rejects.  Without criteria the find
// commands step through the window's own labels and stay at the first and last label with a beep.
bool LabelGoto(Command command, LabelWindow& view);
// The commands LabelGoto carries out, in their menu's order.
std::span<const Command> LabelGotoCommands();

// The sort command: the sort dialog for the view's slot, then the view's labels in the new order,
// on the same label.  True when done or cancelled; false after a logged failure (source
// "SearchSort Driver").
bool SearchSortDriver(LabelWindow& view);
// The labels of the view in the order of its slot's record source, on the label it stood on
// (what the sort command does once the dialog has set the order); same answers.
bool LabelSortApply(LabelWindow& view);

// Takes the slot's pending go-to label (setting it to -1) and moves the view there; "Unable to
// locate Cable" with a beep when the view has no such label.
void LabelLocatePC(LabelWindow& view);
// Places a view that has just opened: on the label of the slot's other label window when that is
// open, else on the label that was current when the database was last closed (LLABPC, then -1;
// kept when the view has no labels yet).  Silent.
void LabelLocatePCQuiet(LabelWindow& view);
// The criterion that opens the labels of a view that has just opened on the label
// LabelLocatePCQuiet places it on, so that the view shows no other label on the way; empty when
// it places the view on none.
QString LabelOpeningCriterion(const LabelWindow& view);
