/*
 * Supplies the type-ahead editor with its name lists and carries a chosen or newly added name back
 * to the label window. Picks from a list come in through picked and new names through
 * newNameEntered; both end in applyPick, which hands the key to the window's hooks. setSource has
 * to come first, because the lists' database and the slot's remembered picks come from it.
 */
#include "labels/grid/F_CLGridFloat.h"

#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/M_System.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_CLFields.h"
#include "platform/prompts/Prompts.h"
#include "signals/M_Signal.h"

namespace {

// The editor's field is a place of the label row (a grid column or a box of the single-label
// window, which number the connection fields alike).
bool isEquipmentField(qint16 field)
{
    return CLFieldAt(field) == CLField::EquipAName || CLFieldAt(field) == CLField::EquipBName;
}

}  // namespace

CLFloatEditors::CLFloatEditors(QWidget* host, Hooks hooks)
    : FloatEditor(host, QStringLiteral("f_clgrid FloatersShow")), hooks_(std::move(hooks))
{
}

void CLFloatEditors::setSource(dao::Database* db, qint16 slot)
{
    setDatabase(db);
    slot_ = slot;
}

bool CLFloatEditors::servesField(qint16 fieldIndex) const
{
    return isEquipmentField(fieldIndex) || CLFieldAt(fieldIndex) == CLField::SignalName;
}

FloatEditor::NameSource CLFloatEditors::namesOf(qint16 fieldIndex) const
{
    if (isEquipmentField(fieldIndex))
        return {QStringLiteral("select * from TEQ order by TEQNA"), QStringLiteral("TEQNA"),
                gDBSlots[slot_].FloatEquipPC};
    return {QStringLiteral("select * from SD_ where CA = 0 order by NA"), QStringLiteral("NA"),
            gDBSlots[slot_].FloatSignalPC};
}

void CLFloatEditors::picked(qint16 fieldIndex, qint32 key, bool clicked)
{
    // A pick made without a click is applied but leaves the slot's remembered key as it was.
    if (clicked) {
        if (isEquipmentField(fieldIndex))
            gDBSlots[slot_].FloatEquipPC = key;
        else
            gDBSlots[slot_].FloatSignalPC = key;
    }
    applyPick(fieldIndex, key);
}

void CLFloatEditors::newNameEntered(qint16 field, const QString& name)
{
    dao::Database* db = database();
    const QString kind = isEquipmentField(field) ? QStringLiteral("Equipment") : QStringLiteral("Signal");
    if (!db)
        return;
    if (MsgBox("Add : " + name + "\r\n to " + kind + " Database", vb::vbOKCancel | vb::vbQuestion, "Add " + kind)
        != vb::vbOK)
        return;
    // The key starts at -1, so the pc < 1 tests below also reject an add that reports success
    // without giving a key.
    qint32 pc = -1;
    if (isEquipmentField(field)) {
        if (!TEQ_IMP_FindAddEquipment(*db, name, QString(), gDefBackColour, gDefForeColour, pc) || pc < 1)
            return;
        hooks_.bump(kSyncEquipAdded);
        FloatersHide();
        applyPick(field, pc);
        return;
    }
    if (!SI_IMP_FindAddSignal(*db, name, 0, pc) || pc < 1)
        return;
    FloatersHide();
    applyPick(field, pc);
    hooks_.bump(kSyncSignalsAdded);
}

void CLFloatEditors::applyPick(qint16 field, qint32 pc)
{
    // Whatever is not an equipment place is taken as the signal, so a field must be one that
    // servesField accepts.
    if (isEquipmentField(field))
        hooks_.applyEquipment(CLFieldAt(field) == CLField::EquipAName ? LabelEnd::A : LabelEnd::B, pc);
    else
        hooks_.applySignal(pc);
}
