#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/data/M_Sync.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_SchemDraw.h"
#include "schematic/model/M_SchemGrid.h"
#include "schematic/model/SchemRowStore.h"
#include "schematic/model/SchemInfoRecs.h"

// The entries of the drawing's selected row by slot: equipment at even slots, cables at odd.
using SchemRowValues = std::array<qint32, 20>;
using SchemRowTexts = std::array<QString, 20>;

// The rows of the drawing as painted, the drawing grid's row r showing rows[r - 1], and the names
// of the equipment drawn.
struct SchemDrawnRows {
    std::vector<SchemRowStore::Row> rows;
    QHash<qint32, QString> equipNames;

    // The entry in row-store column `col` of the grid's row `row`; 0 outside the drawing.
    qint32 value(int row, int col) const
    {
        return row >= 1 && row <= int(rows.size()) ? rows[size_t(row - 1)][size_t(col)] : 0;
    }
    // The name drawn in the box of `equipment`; empty for none or equipment missing from TEQ.
    QString equipName(qint32 equipment) const { return equipNames.value(equipment); }
};

// What is drawn: the centre equipment, the view kind and its columns, the rows painted and the
// entries of the drawing's selected row.
struct SchemDrawn {
    qint32 viewType = -1;  // -1 until the first drawing
    qint32 centrePC = 0;
    VisualSlotColumns slotColumns{};
    SchemDrawnRows painted;
    SchemRowValues rowValues{};
    SchemRowTexts rowTexts;
};

// The equipment or cable that the drawing's current cell stands for, and its records.
struct SchemSelection {
    qint32 equipPC = 0;
    QString equipName;
    qint16 isCable = 0;  // -1 a cable is selected
    qint32 cablePC = 0;
    qint32 objectPC = 0;  // found again in the drawing after a rebuild
    qint16 objectIsEquip = -1;
    QString equipGridRefs;
    qint32 equipGridRefCount = 0;
    QString cableGridRef;
    qint16 endAIsLeft = 0;
    CableInfo cable;
    EquipInfo equip;
};

// The status panel's picked row and the equipment that its menu opens.
struct SchemInfoTarget {
    QString rowKey;  // "I<n>", "O<n>" or "B<n>": the connection list and position, "" none
    qint32 equipPC = 0;
    QString equipName;
};

// The state of one schematic window apart from its controls: the slot's open data, what is
// drawn, the selection, the status panel's mode and target, the equipment picked from the pick
// list, and the edit mode.  Every change is emitted; the window observes it.
class SchematicView : public QObject {
    Q_OBJECT
public:
    // A change to one part of the view, made in place: the part's signal is emitted once the
    // edit ends, so that a change of several fields (or one made through out-parameters) is
    // told once.
    template <typename T>
    class Edit {
    public:
        Edit(SchematicView& view, T& data, void (SchematicView::*done)()) : view_(view), data_(data), done_(done) {}
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        ~Edit() { (view_.*done_)(); }
        T* operator->() { return &data_; }
        T& operator*() { return data_; }

    private:
        SchematicView& view_;
        T& data_;
        void (SchematicView::*done_)();
    };

    explicit SchematicView(QObject* parent = nullptr) : QObject(parent) {}

    // The slot's database, the opening of its label rows and its signal table while the window
    // is open.
    void setData(dao::DatabasePtr db, std::function<dao::RecordsetPtr()> openLabels, dao::RecordsetPtr signalRows);
    const dao::DatabasePtr& db() const { return db_; }
    // The slot's label rows, opened when first asked for: a drawing reads none of them, so that
    // opening the window costs the same whatever the number of labels.
    const dao::RecordsetPtr& labels() const;
    // Reads the label rows again after the labels changed elsewhere; rows not opened yet are
    // read as they are when they are opened.
    void requeryLabels();
    const dao::RecordsetPtr& signalRows() const { return signalRows_; }
    // The slot's change counters as the drawing last caught up with them.
    SyncCounters& syncCopy() { return syncCopy_; }
    // The slot and the loading flag, for the painter.
    SchemDrawWindow& drawing() { return drawing_; }
    const SchemDrawWindow& drawing() const { return drawing_; }

    // True once the first activation has opened the data and drawn.
    bool activated() const { return activated_; }
    void setActivated(bool on) { activated_ = on; }
    // -1 while connections may be edited.
    qint16 editMode() const { return editMode_; }
    void setEditMode(qint16 mode);
    // The status panel's layout: 0 brief, 1 connections, 2 connections in full.
    qint32 panelMode() const { return panelMode_; }
    void setPanelMode(qint32 mode);
    // The choice a toolbar button made for the options menu, -1 for the menu to ask.
    qint32 toolbarOrigin() const { return toolbarOrigin_; }
    void setToolbarOrigin(qint32 origin) { toolbarOrigin_ = origin; }

    const SchemDrawn& drawn() const { return drawn_; }
    Edit<SchemDrawn> editDrawn() { return {*this, drawn_, &SchematicView::drawnChanged}; }
    const SchemSelection& selection() const { return selection_; }
    Edit<SchemSelection> editSelection() { return {*this, selection_, &SchematicView::selectionChanged}; }
    const SchemInfoTarget& infoTarget() const { return infoTarget_; }
    Edit<SchemInfoTarget> editInfoTarget() { return {*this, infoTarget_, &SchematicView::infoTargetChanged}; }

    // Whether an equipment (a label) that the drawing shows was deleted elsewhere since the last
    // catch-up: the next catch-up then rebuilds on a deletion.
    bool equipmentDeleted() const { return equipmentDeleted_; }
    bool labelDeleted() const { return labelDeleted_; }
    void markEquipmentDeleted() { equipmentDeleted_ = true; }
    void markLabelDeleted() { labelDeleted_ = true; }
    void clearDeletions() { equipmentDeleted_ = labelDeleted_ = false; }

    // The equipment last picked from the pick list.
    qint32 pickedPC() const { return pickedPC_; }
    const QString& pickedName() const { return pickedName_; }
    void setPicked(qint32 equipment, const QString& name);

signals:
    void editModeChanged(qint16 mode);
    void panelModeChanged(qint32 mode);
    void drawnChanged();
    void selectionChanged();
    void infoTargetChanged();
    void pickedChanged();

private:
    dao::DatabasePtr db_;
    std::function<dao::RecordsetPtr()> openLabels_;
    mutable dao::RecordsetPtr labels_;
    dao::RecordsetPtr signalRows_;
    SyncCounters syncCopy_;
    SchemDrawWindow drawing_;
    bool activated_ = false;
    qint16 editMode_ = 0;
    qint32 panelMode_ = 0;
    qint32 toolbarOrigin_ = -1;
    bool equipmentDeleted_ = false;
    bool labelDeleted_ = false;
    SchemDrawn drawn_;
    SchemSelection selection_;
    SchemInfoTarget infoTarget_;
    qint32 pickedPC_ = 0;
    QString pickedName_;
};
