// The schematic window's fault-find buttons and its path list.
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/window/SchemDrawingQueries.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/SchemPaths.h"

namespace {

// Position in cmd_tbar_filter of the button that just toggles the path panel; other indexes are
// handed on to SchemFaultFindRun.
constexpr int kShortestPathButton = 4;
constexpr int kMediumView = 1;
// Name of a dynamic property on cmd_opt. It carries the button's visibility from the moment the
// panel opens to the moment it closes, so no member of the window is needed for it.
const char* const kOptWasVisible = "OptVisibleBeforePath";

// The list mixes two kinds of row, told apart by their text: two leading spaces mark a cable,
// anything else is equipment. Whoever fills the list has to keep that indent.
bool IsCableEntry(const QListWidgetItem& entry) { return entry.text().startsWith(QLatin1String("  ")); }

// The path panel shown or hidden; the options button gives way to it while it is shown.
void TogglePathPanel(F_Schematic& w)
{
    const bool show = !w.SSPan_DFS_Path->isVisible();
    w.SSPan_DFS_Path->setVisible(show);
    if (show) {
        w.cmd_opt->setProperty(kOptWasVisible, w.cmd_opt->isVisible());
        w.cmd_opt->hide();
        w.SSPan_DFS_Path->raise();
    } else {
        // Restores what was found on opening: a button that was hidden before the panel came up
        // stays hidden.
        if (w.cmd_opt->property(kOptWasVisible).toBool())
            w.cmd_opt->show();
        w.SSPan_BFS_All->hide();
    }
    w.cmd_tbar_filter[kShortestPathButton]->setText(show ? "Hide PATH" : "Shortest Path");
}

}  // namespace

void F_Schematic::cmd_tbar_filter_Click(int index)
{
    try {
        if (index == kShortestPathButton) {
            TogglePathPanel(*this);
            return;
        }
        // The assistant opens with the path panel hidden, the button saying so.
        if (SSPan_DFS_Path->isVisible())
            TogglePathPanel(*this);
        // Runs at each click, so the unique connection type is needed; without it a second click
        // would make one list click recentre twice.
        connect(Lst_DFS_Path, &QListWidget::itemClicked, this, &F_Schematic::Lst_DFS_Path_Click, Qt::UniqueConnection);
        qint32 newCentre = 0;
        const bool created = SchemFaultFindRun(*this, index, newCentre);
        FilterButtonsRefresh();
        if (!created)
            return;
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        // newCentre starts at 0, and a run that leaves it there keeps the slot's present centre.
        if (newCentre > 0)
            slot.DZZCEPC = newCentre;
        if (slot.EQSE == 1 && slot.DZZBFSV == 0) {
            if (!SSPan_DFS_Path->isVisible())
                TogglePathPanel(*this);
            // A combo box signals a change of index but not the setting of the same one. With the
            // medium view already current, control therefore goes on to CreateSchematic below.
            if (cmb_ViewType->currentIndex() != kMediumView) {
                cmb_ViewType->setCurrentIndex(kMediumView);
                return;
            }
        }
        CreateSchematic();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic cmd_tbar_filter_Click");
    }
}

void F_Schematic::Lst_DFS_Path_Click()
{
    const int current = Lst_DFS_Path->currentRow();
    if (current < 0)
        return;
    const QListWidgetItem& entry = *Lst_DFS_Path->item(current);
    const qint32 key = entry.data(Qt::UserRole).toInt();
    if (!IsCableEntry(entry)) {
        SchemRecentre(key, entry.text().trimmed());
        return;
    }
    // Stays 0 when the cable is not in the present drawing, which then has to be recentred first.
    qint16 found = 0;
    if (!IsCableInSchem(IMyIndex, key, found))
        return;
    if (!found) {
        // The neighbour of the cable on the side of the drawing's centre becomes the centre.
        const qint32 centre = gDBSlots[IMyIndex].DZZCEPC;
        // -1 means the centre is not in the list; the loop condition ends the search at the first
        // match.
        int centreRow = -1;
        for (int row = 0; row < Lst_DFS_Path->count() && centreRow < 0; ++row) {
            const QListWidgetItem& other = *Lst_DFS_Path->item(row);
            if (!IsCableEntry(other) && other.data(Qt::UserRole).toInt() == centre)
                centreRow = row;
        }
        // Cable at row 3 with the centre at row 0 gives row 2; with the centre at row 6 it gives
        // row 4. A centre missing from the list also gives the row below.
        const int neighbour = centreRow >= 0 && centreRow < current ? current - 1 : current + 1;
        if (neighbour >= 0 && neighbour < Lst_DFS_Path->count()) {
            const QListWidgetItem& equipment = *Lst_DFS_Path->item(neighbour);
            if (equipment.data(Qt::UserRole).toInt() > 0)
                SchemRecentre(equipment.data(Qt::UserRole).toInt(), equipment.text().trimmed());
        }
    }
    QString reference;
    // Comes after any recentring, because the cable is looked up in the drawing as it now stands.
    GotoCableInSchem(key, *VSFG_Schem, -1, reference);
}
