/*
 * Ties the label window's current row to its connection panel and its floating editors. The panel
 * and the editors are made on first use and found again by type among the window's child objects,
 * so no pointer to them is kept here. Panel signals change a grid cell, open or close an editor,
 * or run a cell command. Commands reach the row through GridEnds, a short-lived adapter; its
 * refreshEndField reads the equipment and signal keys again before ConnectShow redraws the panel
 * from them.
 */
#include "labels/grid/F_CLGridEnds.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_MainMenu.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/MainServices.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/LabelWindowState.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridConnect.h"
#include "labels/grid/F_CLGridFloat.h"
#include "labels/grid/F_CLGridParts.h"
#include "labels/grid/F_CLGridPopups.h"
#include "layouts/M_Layout.h"
#include "library/FM_Browse.h"
#include "library/M_CCDBLists.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Yields.h"
#include "recwin/M_FieldBrowse.h"
#include "stock/FM_LabType.h"

namespace {

// True while the window stands on a label (its data source, whether or not the grid shows the
// row yet).
bool onLabel(F_CLGrid& grid) { return grid.editState().OCurrentPC > 0; }

// Declared ahead because the helpers form a circle: panelOf's handlers call floatersOf, whose
// hooks use GridEnds, which calls panelOf.
CLFloatEditors* floatersOf(F_CLGrid& grid);

// The window's connection panel, made in its top bar when first needed.
CLConnectPanel* panelOf(F_CLGrid& grid)
{
    if (auto* panel = grid.sspan_topbar->findChild<CLConnectPanel*>())
        return panel;
    auto* panel = new CLConnectPanel(grid.sspan_topbar);
    auto* layout = new QVBoxLayout(grid.sspan_topbar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // The panel's ConnectShow does nothing until this is set. setEditable then brings the new
    // boxes into line with the window's present editing state.
    panel->setActivated(true);
    panel->setEditable(grid.editState().AllowUpdate);
    QObject::connect(panel, &CLConnectPanel::buttonClicked, &grid, [&grid](int index) {
        // Termination buttons become the column numbers of their cells; other button indexes go
        // through unchanged, so 104 stays 104.
        TDbG_MLabs_ButtonClick(grid, index == 107   ? grid.columnOf(CLField::TermA)
                                     : index == 108 ? grid.columnOf(CLField::TermB)
                                                    : index);
    });
    QObject::connect(panel, &CLConnectPanel::terminationEdited, &grid, [&grid](int field, const QString& text) {
        // The panel's field index, 1 or 8, serves directly as a column number, and elsewhere
        // columnOf results are passed as field indexes. The two numberings must therefore stay the
        // same.
        if (onLabel(grid) && grid.editState().AllowUpdate)
            grid.TDbG_MLabs->Columns(field).setText(text);
    });
    QObject::connect(panel, &CLConnectPanel::connectionBoxRequested, &grid,
                     [&grid](int field) { FloatersShow(grid, qint16(field), false); });
    QObject::connect(panel, &CLConnectPanel::connectionBoxTyped, &grid, [&grid](int field, int key) {
        // A further key that reaches the box while an editor is open does not start the editor
        // again.
        if (!floatersOf(grid)->isOpen())
            FloatersShow(grid, qint16(field), false, key);
    });
    QObject::connect(panel, &CLConnectPanel::boxPressed, &grid, [&grid](int field) {
        CLFloatEditors* editors = floatersOf(grid);
        if (editors->isOpen() && editors->openField() != field)
            editors->FloatersHide();
    });
    return panel;
}

// The window's current row as the end commands and the cell menus see it.
class GridEnds : public CellPopupWindow {
public:
    explicit GridEnds(F_CLGrid& grid) : grid_(grid) {}

    QVariant endValue(const QString& field) const override { return grid_.fieldValue(field); }
    void setEndValue(const QString& field, const QVariant& value) override { grid_.setFieldValue(field, value); }
    bool endsDataChanged() const override { return grid_.TDbG_MLabs->DataChanged(); }
    void setEndsDataChanged(bool changed) override { grid_.TDbG_MLabs->setDataChanged(changed); }
    void commitEnds() override { grid_.Commit(); }
    void refreshEndField(const QString& field) override
    {
        grid_.TDbG_MLabs->RefreshCol(grid_.columnOf(field));
        // All three keys are read again, whichever field changed, because ConnectShow takes them
        // from these window members and not from the row. They must be set before it runs.
        grid_.EquipAPC = XNullToLong(endValue(CLField::EquipAPC));
        grid_.EquipBPC = XNullToLong(endValue(CLField::EquipBPC));
        grid_.SignalPC = XNullToLong(endValue(CLField::SignalPC));
        ConnectShow(grid_, true, true, true);
        EndTermFieldsRefresh(grid_);
    }
    void markEndsChanged() override { SetLabChanged(grid_, true); }
    dao::Database* endsDatabase() override { return grid_.labelDatabase(); }
    qint16 endsSlot() const override { return grid_.IMyIndex; }
    SyncCounters& endsSync() override { return grid_.editState().Sync; }

    bool popupAllowUpdate() const override { return grid_.editState().AllowUpdate; }
    QString cellText(const QString& field) const override { return grid_.fieldText(field); }
    void hideFloaters() override { FloatersHide(grid_); }
    void showFloaters(qint16 index, bool fromGrid) override { FloatersShow(grid_, index, fromGrid); }
    void showFlowMenu(const QString& nameA, const QString& nameB) override
    {
        // The item's index, 0 to 2, is the flow value to store. A negative result leaves the cell
        // alone, and the picture is redrawn in either case.
        const qint16 item = PopupMenuGroups(FlowMenuCaptions(nameA, nameB));
        if (item >= 0)
            setEndValue(CLField::Flow, item);
        ConnectShow(grid_, true, false, false);
    }
    void syncTermBox(const QString& termField) override
    {
        panelOf(grid_)->EndTermFieldSync(grid_.columnOf(termField), cellText(termField));
    }
    void finishCell(int column) override
    {
        QViewRefresh(grid_, column);
        SetLabChanged(grid_, true);
        TBarStateApply(grid_.editState().Toolbar);
    }
    void openView(qint16 kind) override
    {
        if (MainServices* main = XMainServices())
            main->openSlotView(grid_.IMyIndex, kind);
    }
    void setGotoKey(qint32 key) override { NI_GotoKeySet(grid_.IMyIndex, key); }
    bool browseColumn(const QString& field, QString& value, qint32& recordId) override
    {
        constexpr qint32 kPageSize = 1500;
        dao::Database* db = endsDatabase();
        // The Cable ID's list, opened from one of its parts, is titled by the part.
        const int titled = field == CLField::CableID ? grid_.TDbG_MLabs->Col() : grid_.columnOf(field);
        return db && LabelFieldBrowse(*db, field, value, kPageSize, gCLFieldCaption[titled], true, recordId, QString());
    }
    bool pickFromLibrary(qint16 kind, QString& selection, bool& details) override
    {
        // A cancel returns false before an editor can open. Asking for details opens the editor
        // and still counts as a selection.
        if (!CCDB_Pick(&grid_, kind, QString(), selection, details))
            return false;
        if (details)
            CCDB_ShowEditor(kind);
        return true;
    }
    bool pickLayout(QString& name, bool& details) override
    {
        FM_Browse list(&grid_);
        LayShowList(list, grid_.IMyIndex);
        if (list.OCancel)
            return false;
        name = list.OSelection;
        details = list.ODetails;
        if (details)
            LayEditMsg(name, grid_.IMyIndex);
        return true;
    }
    bool pickStockType(QString& stock) override
    {
        FM_LabType picker(&grid_);
        // The text goes both ways: the picker is given the present one, and the caller's is
        // replaced only if the picker was not cancelled.
        picker.CurLabTxt = stock;
        ExecModal(picker);
        if (picker.Cancel)
            return false;
        stock = picker.CurLabTxt;
        return true;
    }
    bool cableIdOf(qint32 recordId, QVariantList& parts) override
    {
        const dao::RecordsetPtr labels = grid_.Dat_Labs->Recordset();
        CIDRecord cid;
        // The search runs on a clone, which has its own current record, so the window's record set
        // stays where it is.
        if (!labels || !CID_GetFromPC(recordId, "G_TZZPC", cid, *labels->Clone()))
            return false;
        // The list carries no names, so its parts can be told apart only by position; keep the
        // order.
        parts = {cid.CableID, cid.Text1, cid.Number, cid.Text2, cid.LeadZeros, cid.Mode};
        return true;
    }

private:
    F_CLGrid& grid_;
};

// The window's type-ahead editors, made over its grid when first needed.
CLFloatEditors* floatersOf(F_CLGrid& grid)
{
    if (auto* editors = grid.findChild<CLFloatEditors*>())
        return editors;
    CLFloatEditors::Hooks hooks;
    hooks.applyEquipment = [&grid](LabelEnd end, qint32 pc) {
        GridEnds ends(grid);
        // Errors are caught and logged here, since an exception must not pass from an editor's
        // event handling into Qt's event loop.
        try {
            EquipEndSet(ends, end, pc, 0, false, true);
        } catch (const std::exception& error) {
            ELogTrapped(error, "f_clgrid - EquipEndSet");
        }
    };
    hooks.applySignal = [&grid](qint32 pc) {
        GridEnds ends(grid);
        try {
            SignalPCSet(ends, pc);
        } catch (const std::exception& error) {
            ELogTrapped(error, "f_clgrid - SignalPCSet");
        }
    };
    hooks.bump = [&grid](qint32 flags) { SYNC_Bump(flags, grid.IMyIndex, grid.editState().Sync); };
    return new CLFloatEditors(&grid, hooks);
}

// Off a label this gives a Null flow, zero keys and empty names, which the panel shows as a blank
// picture and black on grey. The record pointers stay null here; ConnectShow fills them.
CLConnectPanel::Connection connectionOf(F_CLGrid& grid)
{
    CLConnectPanel::Connection connection;
    const bool onRow = onLabel(grid);
    connection.flow = onRow ? grid.fieldValue(CLField::Flow) : QVariant();
    connection.endA = onRow ? grid.EquipAPC : 0;
    connection.endB = onRow ? grid.EquipBPC : 0;
    connection.signal = onRow ? grid.SignalPC : 0;
    if (onRow) {
        connection.nameA = grid.fieldText(CLField::EquipAName);
        connection.nameB = grid.fieldText(CLField::EquipBName);
        connection.signalName = grid.fieldText(CLField::SignalName);
    }
    connection.db = grid.labelDatabase();
    return connection;
}

}  // namespace

void ConnectShow(F_CLGrid& grid, bool showFlow, bool showEquipment, bool showSignal)
{
    CLConnectPanel::Connection connection = connectionOf(grid);
    // Keeps the record sets alive while the panel works with the raw pointers taken from them
    // below. A refresh of the flow picture alone fetches none.
    std::pair<dao::RecordsetPtr, dao::RecordsetPtr> records;
    if (showEquipment || showSignal)
        records = grid.connectionRecords(connection.endA, connection.endB, connection.signal);
    connection.equipment = records.first.get();
    connection.signalTable = records.second.get();
    panelOf(grid)->ConnectShow(showFlow, showEquipment, showSignal, connection);
}

void EndTermFieldsRefresh(F_CLGrid& grid)
{
    CLConnectPanel* panel = panelOf(grid);
    const bool onRow = onLabel(grid);
    for (const QString& field : {CLField::TermA, CLField::TermB})
        panel->EndTermFieldSync(grid.columnOf(field), onRow ? grid.fieldText(field) : QString());
}

void ConnectPanelEditable(F_CLGrid& grid, bool editable) { panelOf(grid)->setEditable(editable); }

void FloatersHide(F_CLGrid& grid)
{
    // Editors not made yet show nothing to hide.
    if (auto* editors = grid.findChild<CLFloatEditors*>())
        editors->FloatersHide();
}

// Typed text is applied only if the editor is open, the grid is still on the record it was opened
// for and the text differs from the cell. If it was opened on record 4 and the grid now stands on
// 5, it is only hidden, since applying would write to the wrong label.
void FloatersLeave(F_CLGrid& grid)
{
    auto* editors = grid.findChild<CLFloatEditors*>();
    if (!editors)
        return;
    const bool sameLabel = editors->openedRow() == grid.TDbG_MLabs->currentRecord();
    const qint16 field = editors->openField();
    const bool typed = field >= 0 && editors->txt_float->text() != grid.fieldText(CLFieldAt(field));
    if (editors->isOpen() && sameLabel && typed)
        editors->FloatersApply();
    else
        editors->FloatersHide();
}

// From the grid, the index is a column and must be the current one, since the place comes from the
// current cell but the text from that column. From the panel, it is a button index or a field
// index.
void FloatersShow(F_CLGrid& grid, qint16 index, bool fromGrid, int typedKey)
{
    CLFloatEditors* editors = floatersOf(grid);
    editors->setSource(grid.labelDatabase(), grid.IMyIndex);
    const int listHeight = CLFloatEditors::listHeightPixels();
    FloatPlacement placement;
    QString startText;
    if (fromGrid) {
        DBGrid* table = grid.TDbG_MLabs;
        const QModelIndex current = table->currentIndex();
        const QRect cell = table->visualRect(current);
        // A cell scrolled out of view offers no place for an editor, so an open one is closed
        // instead.
        if (!current.isValid() || !table->viewport()->rect().intersects(cell)) {
            editors->FloatersHide();
            return;
        }
        // The cell's corner is moved from viewport to grid coordinates, and the grid's corner to
        // window coordinates, so the placement gets the cell relative to the grid and the grid
        // relative to the window.
        const QPoint gridTopLeft = table->mapTo(&grid, QPoint(0, 0));
        const QPoint cellTopLeft = table->viewport()->mapTo(table, cell.topLeft());
        placement = FloatPlaceOverGrid(QRect(gridTopLeft, table->size()), cellTopLeft.y(), cell.height(),
                                       cellTopLeft.x(), cell.width(), listHeight);
        startText = table->Columns(index).Text();
    } else {
        // Buttons become the columns of their name cells: 106 becomes the column of EquipBName,
        // whose box is field 7. Other indexes pass as they are.
        index = qint16(index == 105   ? grid.columnOf(CLField::EquipAName)
                       : index == 106 ? grid.columnOf(CLField::EquipBName)
                       : index == 109 ? grid.columnOf(CLField::SignalName)
                                      : int(index));
        QLineEdit* box = panelOf(grid)->fieldBox(index);
        // Termination texts are typed straight into their boxes, so those fields, like an index
        // without a box, open no editor.
        if (!box || index == grid.columnOf(CLField::TermA) || index == grid.columnOf(CLField::TermB)) {
            editors->FloatersHide();
            return;
        }
        placement = FloatPlaceUnderBox(QRect(box->mapTo(&grid, QPoint(0, 0)), box->size()), listHeight);
        startText = box->text();
    }
    startText = CLFloatEditors::TypedStartText(typedKey, startText);
    // FloatersLeave compares this with the current record to tell whether typed text still belongs
    // to the label.
    editors->setOpenedRow(grid.TDbG_MLabs->currentRecord());
    editors->FloatersShow(index, grid.editState().AllowUpdate, placement.editor, placement.list, startText);
}

void TDbG_MLabs_ButtonClick(F_CLGrid& grid, int colIndex)
{
    // The adapter lives only for this call, so the command must not keep a reference to it.
    GridEnds ends(grid);
    TDbG_MLabs_ButtonClick(ends, colIndex);
}
