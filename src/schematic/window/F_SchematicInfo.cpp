// The information records of the selected equipment and cable: read from the equipment, label
// and signal tables and the drawing, then shown in the status panel.
#include <QAction>

#include "core/M_XRecSet.h"
#include "equipment/m_equipment.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/window/F_Schematic.h"
#include "signals/M_Signal.h"

namespace {

// A Null field reads as an empty string, so callers can append the result to a caption without a
// test.
QString Text(const dao::RecordsetPtr& rs, const char* field)
{
    const QVariant value = rs->Fields(field).Value();
    return value.isNull() ? QString() : value.toString();
}

qint32 Long(const dao::RecordsetPtr& rs, const char* field)
{
    const QVariant value = rs->Fields(field).Value();
    return value.isNull() ? 0 : value.toInt();
}

// Turns any nonzero value into -1, the True of Visual Basic, and zero or Null into 0.
qint16 Flag(const dao::RecordsetPtr& rs, const char* field) { return Long(rs, field) != 0 ? -1 : 0; }

// The name and colours of an end's equipment; an end without equipment, or whose equipment is
// not found, keeps an empty name and colours 0.
struct EndEquipment {
    QString name;
    qint32 back = 0;
    qint32 fore = 0;
};

// FindFirst moves the recordset's current record, so callers pass a clone. The result holds its
// own copies of the values, which lets the same clone serve end A and then end B.
EndEquipment EndEquipmentOf(const dao::RecordsetPtr& equipment, qint32 key)
{
    EndEquipment found;
    if (key < 1 || !equipment)
        return found;
    equipment->FindFirst("G_TZZPC = " + QString::number(key));
    if (!equipment->NoMatch())
        found = {Text(equipment, "TEQNA"), Long(equipment, "TEQEQBC"), Long(equipment, "TEQEQFC")};
    return found;
}

// The lines of one end ('A' or 'B') of a label: its equipment, termination, connector,
// attributes and end note.
CableEndLines EndLines(const dao::RecordsetPtr& label, char end, const QString& heading, qint32 equipment,
                       const EndEquipment& at)
{
    // Builds the field name from the end letter: 'A' with "PNO" gives "LZZAPNO". The temporary
    // byte array lives until the full expression ends, so constData() stays valid during the Text
    // call.
    const auto field = [end](const char* suffix) { return QByteArray("LZZ") + end + suffix; };
    return {heading,
            "Equipment:    " + at.name,
            equipment,
            at.back,
            at.fore,
            "Termination:  " + Text(label, field("D").constData()),
            "Connector:    " + Text(label, field("C").constData()),
            "Attributes:   " + Text(label, field("A").constData()),
            Text(label, field("PNO").constData())};
}

// Which end the drawing shows on the left, from the equipment left and right of the picked run:
// 1 end A, 0 end B, -1 not known (the orientation stays as it was and the ends get no heading).
int EndAOnLeft(qint32 left, qint32 right, qint32 endA, qint32 endB)
{
    // The left equipment decides whenever there is one; the right is consulted when left is below
    // 1. With end A at 12, left 12 gives 1, while left 0 and right 12 gives 0. If both ends are on
    // the same equipment, the test for end A comes first and wins.
    if (left >= 1)
        return left == endA ? 1 : left == endB ? 0 : -1;
    return right == endA ? 0 : right == endB ? 1 : -1;
}

}  // namespace

// Fills the selection step by step and gives false at the first step that fails. What was written
// up to then, such as the key and name, stays in the selection; selectCurrentCell reacts to false
// by not recording a selection code.
bool F_Schematic::InfoEquipSelect(qint32 equipment, const QString& name)
{
    auto selection = view_.editSelection();
    selection->equipPC = equipment;
    selection->equipName = name;
    NoteItBlinkerSet();
    if (!SchemGetEquipGridRefs(drawingRows().get(), equipment, selection->equipGridRefs, selection->equipGridRefCount))
        return false;
    qint32 inputs = 0, outputs = 0, biDir = 0;
    if (!EQ_CountEquipConnects(*dat_schematic->Database(), equipment, inputs, outputs, biDir))
        return false;
    // White background and black text serve when the equipment has no record in the table.
    qint32 back = 0xFFFFFF, fore = 0;
    QString notes;
    if (const dao::RecordsetPtr rows = dat_equip->Recordset()) {
        // A clone has a current record of its own, so the search does not move the one dat_equip
        // stands on.
        const dao::RecordsetPtr copy = rows->Clone();
        copy->FindFirst("G_TZZPC = " + QString::number(equipment));
        if (!copy->NoMatch()) {
            back = Long(copy, "TEQEQBC");
            fore = Long(copy, "TEQEQFC");
            notes = Text(copy, "TEQCUNC");
        }
    }
    if (!InfEquipSetBasic(selection->equip, name, equipment, inputs, outputs, biDir, selection->equipGridRefs, notes,
                          back, fore))
        return false;
    // Mode 0 shows counts without connection lists, so the loading is skipped there. In the other
    // modes the lists must be in place before InfoPaneCreate draws them.
    if (view_.panelMode() != 0 && !InfoGetEquipDetailed(equipment, name))
        return false;
    InfoPaneCreate();
    OptButtonPlace();
    tbarButtons.value("INFO")->setEnabled(true);
    // Jumping needs a second place to go to, hence more than one grid reference.
    tbarButtons.value("JUMP")->setEnabled(selection->equipGridRefCount > 1);
    return true;
}

bool F_Schematic::InfoCableSelect(qint32 leftEquip, qint32 cable, qint32 rightEquip, bool show)
{
    const dao::RecordsetPtr label = view_.labels()->Clone();
    label->FindFirst("G_TZZPC = " + QString::number(cable));
    // A cable without a label record counts as handled: the result is true, the selection is not
    // touched here and the caller still records its code.
    if (label->NoMatch())
        return true;
    auto selection = view_.editSelection();
    selection->cablePC = cable;
    // InfoPaneCreate reads this flag to choose between the cable and the equipment layout, so it
    // must be set before the panel is built.
    selection->isCable = -1;
    const qint32 signal = Long(label, "LZZST");
    const qint32 endA = Long(label, "LZZAPPI"), endB = Long(label, "LZZBPPI");
    NoteItBlinkerSet();

    CableHelpLines help;
    help.sigPC = signal;
    // Without signal rows the name and colours stay as CableHelpLines starts them; a lookup that
    // fails, in contrast, ends the method.
    if (XRSHasRecords(view_.signalRows().get())) {
        const dao::RecordsetPtr signalTable = view_.signalRows()->Clone();
        if (!SI_GetRsSigName(signal, *signalTable, help.sigName)
            || !SI_GetRsSigColour(signal, *signalTable, help.sigFore, help.sigBack, 1, 0))
            return false;
    }
    // A null recordset makes EndEquipmentOf return a blank entry for both ends, so an empty
    // equipment table is no error.
    const dao::RecordsetPtr equipment =
        XRSHasRecords(dat_equip->Recordset().get()) ? dat_equip->Recordset()->Clone() : nullptr;
    const EndEquipment atA = EndEquipmentOf(equipment, endA), atB = EndEquipmentOf(equipment, endB);

    const int aOnLeft = EndAOnLeft(leftEquip, rightEquip, endA, endB);
    QString headingA, headingB;
    if (aOnLeft >= 0) {
        // Must be settled before the two InfCableSetCableEndData calls, since both receive it.
        selection->endAIsLeft = aOnLeft ? -1 : 0;
        headingA = aOnLeft ? "End A (Left End of Cable)" : "End A (Right End of Cable)";
        headingB = aOnLeft ? "End B (Right End of Cable)" : "End B (Left End of Cable)";
    }
    const CableEndLines lineA = EndLines(label, 'A', headingA, endA, atA);
    const CableEndLines lineB = EndLines(label, 'B', headingB, endB, atB);
    // The third argument tells the ends apart: -1 for the lines of end A, 0 for those of end B.
    if (!InfCableSetCableEndData(selection->cable, selection->endAIsLeft, -1, lineA)
        || !InfCableSetCableEndData(selection->cable, selection->endAIsLeft, 0, lineB))
        return false;
    help.cableID = Text(label, "LZZIC");
    // n = 0 reads field LZZC1 under the caption "Comment 1:", n = 4 reads LZZC5. The number is
    // filled in before the label's text is appended, so a "%1" typed in a comment stays as it is.
    for (int n = 0; n < 5; ++n)
        help.comments[size_t(n)] =
            QString("Comment %1:    ").arg(n + 1) + Text(label, QString("LZZC%1").arg(n + 1).toLatin1().constData());
    help.typeLine = "Cable Type:   " + Text(label, "LZZCT");
    help.lengthLine = "Cable Length: " + Text(label, "LZZCL");
    help.dateLine = "Date:         " + Text(label, "LZZDA");
    help.timeLine = "Time:         " + Text(label, "LZZTI");
    if (!InfCableSetCableHelpDaTi(selection->cable, help)
        || !InfCableSetCableStatEtc(selection->cable, Flag(label, "LZZPR"), Flag(label, "LZZRE"), Flag(label, "LZZDE"),
                                    Flag(label, "LZZTA"), Text(label, "LZZLY"), Text(label, "LZZTY")))
        return false;
    // Receives the grid reference of the cable in the drawing. It is kept in the selection because
    // the cable panel prints it on its "Grid Ref" line.
    QString reference;
    if (!GotoCableInSchem(cable, *VSFG_Schem, 0, reference))
        return false;
    selection->cableGridRef = reference;
    // With show false the selection is filled all the same, but the buttons and the panel are left
    // as they are.
    if (show) {
        for (const char* key : {"1LAB", "MLAB", "INFO"})
            tbarButtons.value(key)->setEnabled(true);
        InfoPaneCreate();
    }
    return true;
}

// Two steps in fixed order: SchemLocalCreate for the equipment, then SchemLocalLoadObject into the
// selection's equip. The second is not tried when the first fails. The result lands in the current
// selection, so the equipment passed should be the selected one.
bool F_Schematic::InfoGetEquipDetailed(qint32 equipment, const QString& name)
{
    // With no equipment selected there is no list to load.
    if (equipment < 1)
        return false;
    dao::Database& db = *view_.db();
    return SchemLocalCreate(-1, db, equipment, name)
           && SchemLocalLoadObject(view_.editSelection()->equip, db, SchemGridCableReference(*VSFG_Schem));
}
