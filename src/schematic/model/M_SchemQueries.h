#pragma once
#include <QString>
#include <QtGlobal>

#include "platform/dao/Recordset.h"

// Whether some row of a drawing (a clone of its rows, nullptr before there is one) holds the
// cable (equipment) in one of its cable (equipment) slots: found -1 when one does.  A drawing
// without rows answers found 0 with success; a key of 0 or less gives false.
bool SchemRowsHoldCable(const dao::RecordsetPtr& rows, qint32 cable, qint16& found);
bool SchemRowsHoldEquip(const dao::RecordsetPtr& rows, qint32 equipment, qint16& found);
// Every appearance of the equipment in the stored drawing, one reference per box, slot by slot
// (E2, E1, E3, E0, E5, E4, E6) and top to bottom, joined by ",  ".
bool SchemGetEquipGridRefs(dao::Recordset* rows, qint32 equipment, QString& references, qint32& count);
