#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "faultfind/OEqTree.h"

class FlexGrid;
class QComboBox;
class QLabel;
class QListWidget;
class QWidget;
namespace dao {
class Recordset;
}

// The paths a search found, as the schematic window lists and shows them: one path in its path
// list, every path side by side in its all-paths grid.

// An item of a path list: an equipment (its name, a single blank for none; its key) or a cable
// (two blanks and its cable ID; its key, or -1 when the cable is not found).
struct DFSPathItem {
    QString Text;
    qint32 Data = 0;
};

// The items of the path of `pass`, from the start to the end, looked up through copies of the
// window's equipment and cable record sets (their positions do not move); `startPC` is the
// start equipment whose hop in is not listed.  An equipment missing from its table is left out
// with the cable into it.  False, nothing listed, when either record set is missing.
bool DFSPathItems(const BFSPathResults& paths, qint32 pass, dao::Recordset* equipment, dao::Recordset* cables,
                  qint32 startPC, std::vector<DFSPathItem>& items);
// "From: <start>" CR LF "To: <end>".
QString DFSPathMessage(const BFSPathResults& paths);
// Fills the path list with the path of `pass` and the From/To text.  False after a logged error,
// with the list as far as it got.
bool DumpDFSPath(const BFSPathResults& paths, qint32 pass, dao::Recordset* equipment, dao::Recordset* cables,
                 qint32 startPC, QListWidget& list, QLabel& message);

// Fills the all-paths grid with `pathCount` columns "Path: n", each path's items copied from the
// path list as `dump(k)` fills it, then fills the list again with the path chosen before.
void BFSAllGridFill(FlexGrid& grid, QListWidget& list, int pathCount, int chosen, const std::function<void(int)>& dump);
// Lays the all-paths panel out over the schematic grid: full height, and at the right edge as
// wide as its paths need (or the whole width).
void BFSAllPanelResize(const QWidget& schematic, QWidget& panel, FlexGrid& grid, QWidget& close);
// The path (column - 1) and item (row - 1) that a cell button of the all-paths grid picks, when
// it picks one: -1 for none.
struct BFSAllPick {
    int path = -1;
    int item = -1;
};
BFSAllPick BFSAllCellPick(int row, int col, int pathCount);
