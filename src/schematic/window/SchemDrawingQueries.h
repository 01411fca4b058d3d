#pragma once
#include <QString>
#include <QtGlobal>

#include "core/M_SlotForms.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_SchemConnList.h"
#include "schematic/model/M_SchemQueries.h"

class FlexGrid;

// What a slot's schematic window offers the program's other windows: the rows of the drawing it
// shows, and whether it shows an equipment or a cable.
class SchemDrawingView : public SlotSchematicView {
public:
    // The recordset on S_C_H_ of the drawing shown; nullptr before there is one.
    virtual dao::RecordsetPtr drawingRows() const = 0;
    bool showsEquipment(qint32 equipment, bool& shown) const override;
    bool showsCable(qint32 cable, bool& shown) const override;
};

// The schematic window of slot `slot` (0 to 4), nullptr when the slot has none.
SchemDrawingView* SchemWindowOfSlot(qint16 slot);

// A clone of the slot's drawing rows (its own position), nullptr when the slot has no schematic
// window or no drawing yet.  A slot outside 0 to 4 is logged and gives false.
bool IsSchemLoaded(qint16 slot, dao::RecordsetPtr& rows);
// Whether a drawing row of the slot's schematic holds the cable (equipment) in one of its cable
// (equipment) slots.  A slot without a schematic or with an empty drawing answers found false
// with success; a key of 0 or less gives false.
bool IsCableInSchem(qint16 slot, qint32 cable, qint16& found);
bool IsEquipInSchem(qint16 slot, qint32 equipment, qint16& found);
// The grid reference ("L:7") of the cable's run in the drawing grid, found through the cable
// slots in their order; with `select` -1 the run's cell becomes current.  A cable not drawn
// leaves `reference` as it was and gives true; a key of 0 or less or a grid without a data cell
// gives false.
bool GotoCableInSchem(qint32 cable, FlexGrid& grid, qint32 select, QString& reference);
// Makes the first box of the equipment the current cell (E0, E1, E2, E3, E4, E6, E5 in turn).
bool FindEquipInSchem(qint32 equipment, FlexGrid& grid);
// The grid references of the cables drawn in the grid, none while it shows no data cell.
SchemCableReference SchemGridCableReference(FlexGrid& grid);
