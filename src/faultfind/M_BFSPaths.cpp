/*
 * Follows a found path backwards through the parent indexes of its search records, builds it as a
 * plain vector of items and copies that to the path list. The all-paths grid looks nothing up
 * itself: it has the caller refill the same list for one path after another and copies the texts
 * out, so the list must be dumped once more for the chosen path. The panel layout is worked out in
 * twips and converted to pixels when it is applied.
 */
#include "faultfind/M_BFSPaths.h"

#include <QLabel>
#include <QListWidget>

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace {

const QString kCableIndent = QStringLiteral("  ");

// A size that must stay above 100 twips.
int AtLeast100(double twips) { return twips <= 100 ? 100 : int(twips); }

int TwipsX(int pixels) { return int(PixelsToTwipsX(pixels)); }

int TwipsY(int pixels) { return int(PixelsToTwipsY(pixels)); }

DFSPathItem CableItem(dao::Recordset& cables, qint32 cable)
{
    // A key below 1 skips the search and ends in the same text and key -1 as a search without a
    // match.
    if (cable >= 1) {
        cables.FindFirst("G_TZZPC = " + QString::number(cable));
        if (!cables.NoMatch())
            return {kCableIndent + cables.Fields("LZZIC").Value().toString().trimmed(), cable};
    }
    return {kCableIndent + "Cable ID Not Available", -1};
}

}  // namespace

bool DFSPathItems(const BFSPathResults& paths, qint32 pass, dao::Recordset* equipment, dao::Recordset* cables,
                  qint32 startPC, std::vector<DFSPathItem>& items)
{
    items.clear();
    if (!equipment || !cables)
        return false;
    const dao::RecordsetPtr equipmentCopy = equipment->Clone();
    const dao::RecordsetPtr cableCopy = cables->Clone();
    for (qint32 i = paths.I_GetBFS_Index(pass); i != -1;) {
        const OEqTreeParent& record = paths.Parent(i);
        equipmentCopy->FindFirst("G_TZZPC = " + QString::number(record.ToEquipPC));
        if (!equipmentCopy->NoMatch()) {
            const QString name = equipmentCopy->Fields("TEQNA").Value().toString().trimmed();
            // The walk runs from end to start, so inserting at the front restores the travel
            // order, and the cable goes in after its equipment to land before it. For end E
            // reached from start S over cable c, the list grows from E to c, E and then to S, c,
            // E.
            items.insert(items.begin(), {name.isEmpty() ? QStringLiteral(" ") : name, record.ToEquipPC});
            if (record.ToEquipPC != startPC)
                items.insert(items.begin(), CableItem(*cableCopy, record.CablePCToHere(pass)));
        }
        i = record.Equ_Parent(pass);
    }
    return true;
}

QString DFSPathMessage(const BFSPathResults& paths)
{
    return "From: " + paths.IBFS_FromEqu + "\r\nTo: " + paths.IBFS_ToEqu;
}

bool DumpDFSPath(const BFSPathResults& paths, qint32 pass, dao::Recordset* equipment, dao::Recordset* cables,
                 qint32 startPC, QListWidget& list, QLabel& message)
{
    list.clear();
    std::vector<DFSPathItem> items;
    try {
        const bool listed = DFSPathItems(paths, pass, equipment, cables, startPC, items);
        for (const DFSPathItem& item : items) {
            auto* entry = new QListWidgetItem(item.Text, &list);
            entry->setData(Qt::UserRole, item.Data);
        }
        if (listed)
            message.setText(DFSPathMessage(paths));
        return listed;
    } catch (const std::exception& error) {
        ELogTrapped(error, " f_schematic - DumpDFSPath");
        return false;
    }
}

void BFSAllGridFill(FlexGrid& grid, QListWidget& list, int pathCount, int chosen, const std::function<void(int)>& dump)
{
    grid.setRows(1);
    grid.setCols(pathCount + 1);
    for (int col = 1; col <= pathCount; ++col) {
        grid.setTextMatrix(0, col, "Path: " + QString::number(col));
        grid.setColComboList(col, kFlexCellButtonList);
    }
    for (int path = 0; path < pathCount; ++path) {
        dump(path);
        // Rows are only added here, so the longest path sets the height: paths of 3 and then 5
        // items give 4 and then 6 rows, the first being the captions.
        if (grid.Rows() < list.count() + 1)
            grid.setRows(list.count() + 1);
        for (int item = 0; item < list.count(); ++item)
            grid.setTextMatrix(item + 1, path + 1, list.item(item)->text());
    }
    dump(chosen);
    grid.setEditable(flexEDKbdMouse);
}

void BFSAllPanelResize(const QWidget& schematic, QWidget& panel, FlexGrid& grid, QWidget& close)
{
    const int schematicHeight = TwipsY(schematic.height());
    const int schematicWidth = TwipsX(schematic.width());
    // The panel lies over the grid: inside it, or beside it in the same parent.
    const QPoint origin = panel.parentWidget() == &schematic ? QPoint() : schematic.pos();
    QRect panelRect = panel.geometry();
    QRect gridRect = grid.geometry();
    QRect closeRect = close.geometry();
    if (schematicHeight > 500) {
        const int panelHeight = AtLeast100(schematicHeight);
        const int closeTop = AtLeast100(panelHeight - 100 - TwipsY(closeRect.height()));
        // QRect's setTop moves the top edge alone and so changes the height, which is why the
        // height is set after it. The same holds for setLeft and setWidth below.
        panelRect.setTop(origin.y());
        panelRect.setHeight(TwipsToPixelsY(panelHeight));
        closeRect.moveTop(TwipsToPixelsY(closeTop));
        gridRect.setHeight(TwipsToPixelsY(AtLeast100(closeTop - TwipsY(gridRect.top()) - 100)));
    }
    if (schematicWidth > 500) {
        grid.AutoSize(1, grid.Cols() - 1);
        int columns = 0;
        for (int col = 0; col < grid.Cols(); ++col)
            columns += grid.ColWidth(col);
        const int gridLeft = TwipsX(gridRect.left());
        // With the grid 100 twips in and columns of 3000 together, 3500 are wanted: a schematic
        // 8000 wide puts the panel 4500 from its left edge, and one 3000 wide gives the panel all
        // 3000.
        const int wanted = 2 * gridLeft + columns + 300;
        const bool atRight = schematicWidth > wanted;
        const int panelWidth = atRight ? wanted : schematicWidth;
        panelRect.setLeft(origin.x() + (atRight ? TwipsToPixelsX(schematicWidth - wanted) : 0));
        panelRect.setWidth(TwipsToPixelsX(panelWidth));
        gridRect.setWidth(TwipsToPixelsX(AtLeast100(panelWidth - 2 * gridLeft)));
        closeRect.moveLeft(TwipsToPixelsX(AtLeast100((panelWidth - TwipsX(closeRect.width())) / 2)));
    }
    panel.setGeometry(panelRect);
    grid.setGeometry(gridRect);
    close.setGeometry(closeRect);
}

// Row 0 holds the captions and column 0 no path, so both pick nothing. Row 3, column 2 of two
// paths gives path 1, item 2. The row is not compared with the path's length, so the item can lie
// past the end of a shorter path.
BFSAllPick BFSAllCellPick(int row, int col, int pathCount)
{
    if (row < 1 || col < 1 || col - 1 >= pathCount)
        return {};
    return {col - 1, row - 1};
}
