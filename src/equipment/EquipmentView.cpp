/*
 * Keeps the state behind an Equipment window and announces changes by signals. The sort column and
 * the insert mode are written to the slot's entry in gDBSlots, so setSlot has to come first for
 * them to reach the right record. It also takes the copy of the change counters that
 * equipmentAddedElsewhere compares and countChange passes on.
 */
#include "equipment/EquipmentView.h"

#include "core/data/M_SlotRecord.h"
#include "equipment/m_equipment.h"

void EquipmentView::setSlot(qint16 slot)
{
    slot_ = slot;
    activated_ = false;
    SYNC_GetAll(slot, syncCopy_);
}

void EquipmentView::setCurrent(const EquipmentCurrent& current)
{
    current_ = current;
    emit currentChanged();
}

void EquipmentView::forgetCurrent()
{
    // The key -1 is below 1 and so means no equipment; the colours keep their last values.
    current_.pc = -1;
    current_.name.clear();
}

void EquipmentView::setCurrentColours(qint32 foreColour, qint32 backColour)
{
    current_.foreColour = foreColour;
    current_.backColour = backColour;
    emit coloursChanged();
}

bool EquipmentView::countPorts(dao::Database& db, dao::Recordset& rows)
{
    // Both calls fill a local copy, so a failure in the second, when the connections are already
    // counted, cannot leave ports_ half updated.
    EquipmentPorts ports;
    if (!EQ_CountEquipConnects(db, current_.pc, ports.used[0], ports.used[1], ports.used[2]))
        return false;
    if (!EQConnectsOk(nullptr, rows, 0, ports.state[0], ports.state[1], ports.state[2], ports.defined[0],
                      ports.defined[1], ports.defined[2], ports.used[0], ports.used[1], ports.used[2]))
        return false;
    ports_ = ports;
    emit portsChanged();
    return true;
}

void EquipmentView::setEditing(bool on)
{
    // An unchanged mode emits nothing, so a control that answers the signal by setting the same
    // mode again starts no loop.
    if (on == editing_)
        return;
    editing_ = on;
    emit editingChanged(on);
}

void EquipmentView::loadInsertMode()
{
    insertMode_ = gDBSlots[slot_].EQIOADD;
    emit insertModeChanged(insertMode_);
}

void EquipmentView::setInsertMode(qint32 mode)
{
    if (mode < 0 || mode >= kEQInsertModeCount)
        return;
    insertMode_ = mode;
    gDBSlots[slot_].EQIOADD = mode;
    emit insertModeChanged(mode);
}

qint32 EquipmentView::sortColumn() const { return EQ_ValidSortCol(gDBSlots[slot_].DZZESIX); }

void EquipmentView::setSortColumn(qint32 column)
{
    gDBSlots[slot_].DZZESIX = column;
    // The signal carries the column as EQ_ValidSortCol returns it, which is also the one
    // listStatement sorts on.
    emit sortColumnChanged(sortColumn());
}

QString EquipmentView::listStatement() const
{
    return "SELECT * FROM TEQ ORDER BY " + gEQColField[size_t(sortColumn())] + " ASC";
}

bool EquipmentView::equipmentAddedElsewhere() const { return !SYNC_SameC8(slot_, syncCopy_); }

void EquipmentView::countChange(qint32 flags) { SYNC_Bump(flags, slot_, syncCopy_); }

void EquipmentView::updateCommandStates(bool unsavedRow)
{
    unsavedRow_ = unsavedRow;
    emit commandStatesChanged();
}
