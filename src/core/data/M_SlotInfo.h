#pragma once
#include <QString>

#include "core/data/FormPlacement.h"

// Every open label database sits in a slot: 0 to 3 hold user databases, 4 the Temp Store.  The
// slot record holds the database's path and display name, its copy of the system record (the
// one row of table C) and the working choices of its windows and dialogs while it is open.

inline constexpr qint16 kSlotCount = 5;
inline constexpr qint16 kUserSlotCount = 4;
inline constexpr qint16 kTempStoreSlot = 4;
inline constexpr qint16 kPrintQueueSlot = -100;

// Remembered window positions of a database's windows (DBSlotInfo::Placement).
enum SlotPlacement : int {
    kPlaceEquipDoc = 0,
    kPlaceSchematic = 1,
    kPlaceFaultFind = 2,
    kPlaceSchPrint = 3,
    kPlaceEquipment = 4,
    kPlaceSchFinder = 5,
    kPlaceCableSel = 6,
    kPlaceLabelGrid = 7,
    kPlaceSingleLabel = 8,
    kPlaceSignals = 9,
    kPlaceNotes = 11,
    kPlacementCount = 12
};

struct DBSlotInfo {
    QString Path;  // empty while the slot is free
    QString Name;  // display name
    // Rights: labels, layouts, equipment and signals (add, edit, delete); schematic editing.
    qint16 PUZZAA = 0;
    qint16 PUZZAE = 0;
    qint16 PUZZAD = 0;
    qint16 PUZZBA = 0;
    qint16 PUZZBE = 0;
    qint16 PUZZBD = 0;
    qint16 PUZZTA = 0;
    qint16 PUZZTE = 0;
    qint16 PUZZTD = 0;
    qint16 PUZZSE = 0;
    QString PUZZSP;  // view-mode lock; empty = none
    qint16 DZZFIT = 0;
    qint16 DZZALT = 0;
    qint16 DZZMOD = 0;  // view mode: the database is not to be changed
    qint16 DZZVW = 0;   // first window: 0 none, 1 single label, 2 grid, 3 equipment, 4 schematic, 5 notes
    qint16 AddKind = 0;
    qint16 AddCount = 0;
    qint16 AddApplyIncDec = 0;
    qint16 AddNewCID = 0;
    qint16 SZZAI = 0;
    qint16 CopyWhich = 0;
    qint16 CopyTarget = 0;
    qint16 SZZCU = 0;
    qint16 DeleteWhich = 0;
    qint16 DeleteMode = 0;
    qint16 SZZDS = 0;
    QString SZZDLA;  // default layout of new labels
    QString SZZDCL;  // default label stock type of new labels
    qint32 DZZCEPC = 0;
    QString SchemCentreName;
    qint32 EquipCurrentPC = 0;
    qint32 DZZESIX = 0;
    QString EQCORVIS;
    QString EQCORWID;
    qint32 EQIOADD = 0;
    qint16 EquipPrintFooter = 0;
    QString EquipPrintHeader;
    QString EQDELI;
    qint32 CSIG = 0;
    qint32 SignalColourMatchPC = 0;
    qint32 FloatEquipPC = 0;
    qint32 FloatSignalPC = 0;
    QString SRT;
    QString ST;
    qint32 LLABPC = 0;
    qint32 CableSelPC = 0;
    qint16 DZZSNVW = 0;
    qint16 DZZABVW = 0;
    qint16 DZZSCDA = 0;
    qint32 LabelLocatePending = 0;
    qint32 DZZFLO = 0;
    qint16 DZZSINF = 0;
    QString DSFNT;
    qint32 DSFNTS = 0;
    qint32 DZZSFDM = 0;
    qint32 DSLOMO = 0;
    qint16 CableSelUnusedEquip = 0;
    qint32 DSIPS = 0;
    qint32 DSIPSM = 0;
    qint32 DZZBFSV = 0;
    qint32 NotesSortColumn = 0;
    qint16 NotesSortAscending = 0;
    qint32 NoteGotoKey = 0;
    qint32 FPC = 0;
    qint32 TPC = 0;
    qint32 EQSE = 0;
    QString FFMSG;
    QString FFFINF;
    qint32 ESM = 0;
    qint32 SSM = 0;
    qint32 FFASM = 0;
    qint32 FaultDepth = 0;
    FormPlacement Placement[kPlacementCount];
    bool operator==(const DBSlotInfo&) const = default;
};
