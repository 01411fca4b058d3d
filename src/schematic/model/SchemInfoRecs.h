#pragma once
#include <QString>
#include <QtGlobal>

#include "schematic/model/M_SchemConnList.h"

// The information records of the schematic: the selected cable and the selected equipment, as
// the status panel and the information window show them.  Display lines start with a caption
// padded to 14 characters, so that values line up in a fixed-width font.

// One end of the selected cable.
struct CableEndInfo {
    qint16 EndFlag = 0;  // -1 end A, 0 end B
    QString Heading;
    QString EquipLine;
    qint32 EquipPC = 0;
    qint32 EqBGColour = 0;
    qint32 EqFGColour = 0;
    QString TermLine;
    QString AttrLine;
    QString ConnLine;
    QString EndNotes;
};

struct CableInfo {
    CableEndInfo LeftEnd;
    CableEndInfo RightEnd;
    QString SigName;
    qint32 SigPC = 0;
    qint32 SigFGColour = 0;
    qint32 SigBGColour = 0;
    QString CableIDText;
    QString Comment1Line, Comment2Line, Comment3Line, Comment4Line, Comment5Line;
    QString CableTypeLine;
    QString CableLengthLine;
    QString DateLine;
    QString TimeLine;
    QString PrintedLine;
    QString ReportedLine;
    QString DeletedLine;
    QString TaggedLine;
    QString LayoutNameLine;
    QString LabelTypeLine;
};

// The selected equipment, with its connection lists once they are loaded.
struct EquipInfo : SchemEquipConns {
    QString EquipName;
    qint32 EquipPC = 0;
    qint32 EqBGColour = 0xFFFFFF;
    qint32 EqFGColour = 0;
    QString InputsText;
    QString OutputsText;
    QString BiDirText;
    QString GridRefs;
    QString Notes;
};
