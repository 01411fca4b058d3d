#include "schematic/model/SchematicView.h"

#include <utility>

void SchematicView::setData(dao::DatabasePtr db, dao::RecordsetPtr labels, dao::RecordsetPtr signalRows)
{
    db_ = std::move(db);
    labels_ = std::move(labels);
    signalRows_ = std::move(signalRows);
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
    emit pickedChanged();
}
