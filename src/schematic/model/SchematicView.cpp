/*
 * Keeps what a schematic view works on: its data, with the labels opened only when first asked
 * for, and the modes and picked equipment, whose setters signal the view's listeners.
 */
#include "schematic/model/SchematicView.h"

#include <utility>

#include "platform/dao/Database.h"

void SchematicView::setData(dao::DatabasePtr db, std::function<dao::RecordsetPtr()> openLabels,
                            dao::RecordsetPtr signalRows)
{
    db_ = std::move(db);
    openLabels_ = std::move(openLabels);
    // Drops the recordset of the earlier data; labels() opens one only when none is held and would
    // go on returning the old rows.
    labels_.reset();
    signalRows_ = std::move(signalRows);
}

const dao::RecordsetPtr& SchematicView::labels() const
{
    if (!labels_ && openLabels_)
        labels_ = openLabels_();
    return labels_;
}

void SchematicView::requeryLabels()
{
    if (labels_)
        labels_->Requery();
}

void SchematicView::setEditMode(qint16 mode)
{
    if (mode == editMode_)
        return;
    editMode_ = mode;
    emit editModeChanged(mode);
}

void SchematicView::setPanelMode(qint32 mode)
{
    if (mode == panelMode_)
        return;
    panelMode_ = mode;
    emit panelModeChanged(mode);
}

void SchematicView::setPicked(qint32 equipment, const QString& name)
{
    pickedPC_ = equipment;
    pickedName_ = name;
    // Unlike the modes, picking the same equipment again signals too.
    emit pickedChanged();
}
