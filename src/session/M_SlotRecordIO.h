#pragma once
#include "core/data/M_SlotRecord.h"

namespace dao {
class Recordset;
}

// Reads the system record's row (the current row of `rs`, over table C) into the slot record,
// the slot's cable-ID template and its uniqueness settings.  A Null where the record needs a
// value raises a run-time error for the loader to log.
void SlotRecordRead(dao::Recordset& rs, qint16 slot);
// Reads the system record's row as SlotRecordRead would, into nothing, and raises the error that
// read would raise.  A missing column that the upgrade adds is passed over, so that a database
// can be tested before anything in it is changed.
void SlotRecordCheck(dao::Recordset& rs, qint16 slot);
// Writes the slot record back into table C of its database, with the grid and the sort and
// find settings, and rebuilds the schematic's connection table.  False when nothing was saved.
bool DBSysInfoSave(DBSlotInfo& info, qint16 slot);
