#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "schematic/model/SchemInfoRecs.h"

// The lines of the schematic's information records (schematic/model/SchemInfoRecs.h) as the
// window fills them.

// One end's lines of a cable end.
struct CableEndLines {
    QString heading;
    QString equipLine;
    qint32 equipPC = 0;
    qint32 backColour = 0;
    qint32 foreColour = 0;
    QString termLine;
    QString connLine;
    QString attrLine;
    QString endNote;
};

// Fills the left end when `endFlag` equals `endAIsLeft`, else the right one.
bool InfCableSetCableEndData(CableInfo& record, qint16 endAIsLeft, qint16 endFlag, const CableEndLines& end);
// The signal, cable ID, comments, cable type and length, date and time lines.
struct CableHelpLines {
    QString sigName;
    qint32 sigPC = 0;
    qint32 sigFore = 0;
    qint32 sigBack = 0;
    QString cableID;
    std::array<QString, 5> comments;
    QString typeLine, lengthLine, dateLine, timeLine;
};
bool InfCableSetCableHelpDaTi(CableInfo& record, const CableHelpLines& lines);
// The four status lines ("Yes" only for exactly -1), the layout and the label type.
bool InfCableSetCableStatEtc(CableInfo& record, qint16 printed, qint16 reported, qint16 deleted, qint16 tagged,
                             const QString& layoutName, const QString& labelType);
// No lists loaded: DetailsLoaded false, three new empty lists.
bool InfEquipInitData(EquipInfo& record);
bool InfEquipSetBasic(EquipInfo& record, const QString& name, qint32 pc, qint32 inputs, qint32 outputs, qint32 biDir,
                      const QString& gridRefs, const QString& notes, qint32 backColour, qint32 foreColour);
