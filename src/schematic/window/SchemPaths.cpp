/*
 * Joins the fault-find assistant to the panels of the schematic window that show its paths. A run
 * hands the assistant a link to the results kept in the SchemPaths child; after a completed run
 * the combo box is refilled from them and the path list gets the path of index 0. Later changes of
 * the combo box, and picks in the all-paths grid, load the list from the same stored results
 * through SchemDumpDFSPath.
 */
#include "schematic/window/SchemPaths.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/data/M_SlotRecord.h"
#include "faultfind/M_BFSPaths.h"
#include "faultfind/fm_qzfsigfilt.h"
#include "platform/dao/DaoConstants.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/window/F_Schematic.h"

namespace {

// The window's paths and the handlers of its path panels, kept as a child of the window from
// its first assistant run on.
class SchemPaths : public QObject {
public:
    explicit SchemPaths(F_Schematic& window) : QObject(&window), window_(window)
    {
        // Paths() finds this child by its object name, so both texts must match; otherwise each
        // call would make another object with empty results and a second set of handlers.
        setObjectName("SchemPaths");
        // An emptied combo box reports index -1, which is no path and must not reach the dump.
        connect(window.Cmb_BFS_Path_Select, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0)
                SchemDumpDFSPath(window_, index);
        });
        connect(window.cmd_showBFSMulti, &QPushButton::clicked, this, [this] { ShowAll(); });
        connect(window.VSFG_BFS_all, &FlexGrid::CellButtonClick, this,
                [this](int row, int col) { CellButton(row, col); });
        connect(window.cmd_BFSMulti_Close, &QPushButton::clicked, window.SSPan_BFS_All, &QWidget::hide);
        window.VSFG_Schem->installEventFilter(this);
    }

    BFSPathResults Results;

    // The drawing's grid sends events also while the window is being destroyed around it: the
    // window is reached only for a resize, which a window in its destruction no longer gets.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first so that window_ is not touched for the other events.
        if (event->type() == QEvent::Resize && watched == window_.VSFG_Schem)
            SchemBFSAllPanelResize(window_);
        return QObject::eventFilter(watched, event);
    }

private:
    void ShowAll()
    {
        window_.cmd_opt->hide();
        QListWidget& list = *window_.Lst_DFS_Path;
        // The fill gets the shared path list and a callback that loads a pass into it, so the
        // list's contents can change during this call.
        BFSAllGridFill(*window_.VSFG_BFS_all, list, window_.Cmb_BFS_Path_Select->count(),
                       window_.Cmb_BFS_Path_Select->currentIndex(),
                       [this](int pass) { SchemDumpDFSPath(window_, pass); });
        SchemBFSAllPanelResize(window_);
        window_.SSPan_BFS_All->show();
        window_.SSPan_BFS_All->raise();
    }

    void CellButton(int row, int col)
    {
        const BFSAllPick pick = BFSAllCellPick(row, col, window_.Cmb_BFS_Path_Select->count());
        if (pick.path >= 0) {
            // A changed index fills the list through the handler connected in the constructor, so
            // pick.item is compared with the count only afterwards.
            window_.Cmb_BFS_Path_Select->setCurrentIndex(pick.path);
            QListWidget& list = *window_.Lst_DFS_Path;
            if (pick.item < list.count()) {
                list.setCurrentRow(pick.item);
                // setCurrentRow does not send itemClicked, so it is emitted here to run what a
                // mouse click on the entry would.
                emit list.itemClicked(list.item(pick.item));
            }
        }
        window_.SSPan_BFS_All->hide();
    }

    F_Schematic& window_;
};

SchemPaths& Paths(F_Schematic& window)
{
    if (auto* paths = window.findChild<SchemPaths*>("SchemPaths", Qt::FindDirectChildrenOnly))
        return *paths;
    return *new SchemPaths(window);
}

// Lists the paths found in the path choice and shows the first.
void PathChoiceFill(F_Schematic& window)
{
    QComboBox& choice = *window.Cmb_BFS_Path_Select;
    const BFSPathResults& results = SchemPathResults(window);
    // Without the blocker, refilling the box would itself trigger path dumps; the one dump needed
    // is called explicitly below.
    const QSignalBlocker quiet(choice);
    choice.clear();
    // The depth is inclusive: at depth 2 passes 0 to 2 are tried, captioned 1 to 3, and a pass
    // with a negative index is left out.
    if (results.IBFS_ShowResult)
        for (qint32 pass = 0; pass <= results.IBFS_Curr_BFSDepth && pass < kBFSPassCount; ++pass)
            if (results.I_GetBFS_Index(pass) >= 0)
                choice.addItem("Shortest Path: " + QString::number(pass + 1));
    if (choice.count() > 0) {
        choice.setCurrentIndex(0);
        SchemDumpDFSPath(window, 0);
    }
    window.cmd_showBFSMulti->setVisible(choice.count() > 1);
}

}  // namespace

BFSPathResults& SchemPathResults(F_Schematic& window) { return Paths(window).Results; }

bool SchemFaultFindRun(F_Schematic& window, int tabIndex, qint32& newCentre)
{
    window.SSPan_BFS_All->hide();
    window.SSPan_DFS_Path->hide();
    // The link lives only for this call, but the results it points to belong to the window and
    // outlast it.
    QzfSchematicLink link{window.dat_schematic->DatabaseName, &SchemPathResults(window)};
    const bool created = QzfAssistantShow(window.IMyIndex, &link, qint16(tabIndex), &window, newCentre);
    if (created)
        PathChoiceFill(window);
    return created;
}

bool SchemDumpDFSPath(F_Schematic& window, int pass)
{
    const dao::RecordsetPtr equipment = window.dat_equip->Recordset();
    const dao::DatabasePtr& db = window.view().db();
    // Without an open database the dump is given a null cable recordset.
    const dao::RecordsetPtr cables = db ? db->OpenRecordset("A", dao::dbOpenDynaset, dao::dbReadOnly) : nullptr;
    return DumpDFSPath(SchemPathResults(window), pass, equipment.get(), cables.get(), gDBSlots[window.IMyIndex].FPC,
                       *window.Lst_DFS_Path, *window.txt_BFS_msg);
}

void SchemBFSAllPanelResize(F_Schematic& window)
{
    BFSAllPanelResize(*window.VSFG_Schem, *window.SSPan_BFS_All, *window.VSFG_BFS_all, *window.cmd_BFSMulti_Close);
}
