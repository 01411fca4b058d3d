/*
 * Copies already prepared text, colours and keys into the caller's cable and equipment records,
 * field by field. A cable record is filled in separate parts that touch different fields: each
 * end, the help lines, and the status lines. An equipment record is emptied of its connection
 * lists before its basic data goes in. Each setter returns true at its end.
 */
#include "schematic/window/m_floater.h"

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Recordset.h"

namespace {

QString YesNo(qint16 flag) { return flag == -1 ? "Yes" : "No"; }

}  // namespace

bool InfCableSetCableEndData(CableInfo& record, qint16 endAIsLeft, qint16 endFlag, const CableEndLines& end)
{
    // The flags are only compared, so 0 with 0 picks the left end and 0 with -1 the right. Filling
    // both ends takes two calls with different `endFlag` values; repeating one overwrites the same
    // end.
    CableEndInfo& info = endFlag == endAIsLeft ? record.LeftEnd : record.RightEnd;
    info.EndFlag = endFlag;
    info.Heading = end.heading;
    info.EquipLine = end.equipLine;
    info.EquipPC = end.equipPC;
    info.EqBGColour = end.backColour;
    info.EqFGColour = end.foreColour;
    info.TermLine = end.termLine;
    info.ConnLine = end.connLine;
    info.AttrLine = end.attrLine;
    info.EndNotes = end.endNote;
    return true;
}

bool InfCableSetCableHelpDaTi(CableInfo& record, const CableHelpLines& lines)
{
    record.SigName = lines.sigName;
    record.SigPC = lines.sigPC;
    record.SigFGColour = lines.sigFore;
    record.SigBGColour = lines.sigBack;
    record.CableIDText = lines.cableID;
    record.Comment1Line = lines.comments[0];
    record.Comment2Line = lines.comments[1];
    record.Comment3Line = lines.comments[2];
    record.Comment4Line = lines.comments[3];
    record.Comment5Line = lines.comments[4];
    record.CableTypeLine = lines.typeLine;
    record.CableLengthLine = lines.lengthLine;
    record.DateLine = lines.dateLine;
    record.TimeLine = lines.timeLine;
    return true;
}

bool InfCableSetCableStatEtc(CableInfo& record, qint16 printed, qint16 reported, qint16 deleted, qint16 tagged,
                             const QString& layoutName, const QString& labelType)
{
    // Each label is padded to 14 characters, so the values line up in a fixed-width font; a new
    // label needs the same width.
    record.PrintedLine = "Printed:      " + YesNo(printed);
    record.ReportedLine = "Reported:     " + YesNo(reported);
    record.DeletedLine = "Deleted:      " + YesNo(deleted);
    record.TaggedLine = "Tagged:       " + YesNo(tagged);
    record.LayoutNameLine = "Layout:       " + layoutName;
    record.LabelTypeLine = "Label Type:   " + labelType;
    return true;
}

bool InfEquipInitData(EquipInfo& record)
{
    record.DetailsLoaded = 0;
    record.BiConns.clear();
    record.InputConns.clear();
    record.OutputConns.clear();
    return true;
}

bool InfEquipSetBasic(EquipInfo& record, const QString& name, qint32 pc, qint32 inputs, qint32 outputs, qint32 biDir,
                      const QString& gridRefs, const QString& notes, qint32 backColour, qint32 foreColour)
{
    // Clearing first keeps a reused record from showing the previous item's connections under the
    // new name.
    if (!InfEquipInitData(record))
        return false;
    record.EquipName = name;
    record.EquipPC = pc;
    // The counts come from the caller, not the lists, so this can read "4" while `InputConns` is
    // still empty.
    record.InputsText = QString::number(inputs);
    record.OutputsText = QString::number(outputs);
    record.BiDirText = QString::number(biDir);
    record.GridRefs = gridRefs;
    record.Notes = notes;
    record.EqBGColour = backColour;
    record.EqFGColour = foreColour;
    return true;
}
