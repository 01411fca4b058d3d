#pragma once
#include <QString>
#include <QtGlobal>

#include "core/Commands.h"
#include "recwin/GridMouse.h"

class DBGrid;
class F_CLGrid;

// The label grid window's colour, pointer, quick view and selection parts, attached to the
// window and reached from it.

// "Cable ID: " and the Cable ID padded to 30 characters, then "        Editing: " and the
// current column's caption.
QString CLGridTitle(const QString& cableId, const QString& columnCaption);
// The label grid's pointer hooks that need nothing of the window: its title line, its prompts
// and its log sources.
GridMouseHooks CLGridMouseHooksOf(DBGrid& grid);

// Gives the grid its row and cell colours and its pointer and current-cell handlers.
void CLGridPartsAttach(F_CLGrid& window);
// Hides the quick view, or lays it out afresh from the grid's columns and shows it.
bool QuickViewBuild(F_CLGrid& window, bool hideQView);
// Copies a column's (or its group's) shown text into the connection panel's termination boxes
// and, while it is shown, the quick view.
void QViewRefresh(F_CLGrid& window, int colIndex);
// Shows the current label in the quick view while it is shown.
void QuickViewShowRecord(F_CLGrid& window);
// The grid white and the termination boxes open while editing is on; grey and locked otherwise.
void EnabDisabColours(F_CLGrid& window);
// EditUndo, EditCut, EditCopy, EditPaste or EditClear on the grid's open cell editor; on a cell
// not being edited, copy takes the cell's text and paste types the clipboard into the cell.  A
// locked column or a disabled grid is only copied from.
void TDBGTxTBoxEdCmds(Command command, DBGrid& grid);
