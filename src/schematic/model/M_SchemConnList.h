#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// Connection lists: the cables that end on an equipment, written into the scratch table TSER
// (one row per cable end at the equipment) for the information pane and the connection reports.

// One connection of an equipment as the information pane shows it.
struct OEquipConn {
    qint32 CablePC = 0;
    QString CurEndTerm;
    QString CableID;
    QString CableGridRef;  // where the cable runs in the drawing; empty when it is not drawn
    QString FarEndTerm;
    QString FarEndEquip;
    qint32 FarEndEquipPC = 0;
    qint32 FarEndEqFGColour = 0;
    qint32 FarEndEqBGColour = 0xFFFFFF;
};
using OEquipConnList = std::vector<std::unique_ptr<OEquipConn>>;

// The connections of an equipment by direction at it; DetailsLoaded once a list was read.
struct SchemEquipConns {
    qint16 DetailsLoaded = 0;
    OEquipConnList BiConns;
    OEquipConnList InputConns;
    OEquipConnList OutputConns;
};

// Appends the equipment's connection list to TSER (emptied first when `clear` is -1): free
// inputs, free both-ways ends, loops, inputs from other equipment, free outputs, outputs to
// other equipment.  Every cable is first unmarked and the listed ones marked placed.  False
// after a logged failure.
bool SchemLocalCreate(qint16 clear, dao::Database& db, qint32 equipment, const QString& name);
// The equipment of a list of many, and how the list of many ended.
struct SchemListedEquipment {
    qint32 key = 0;
    QString name;
};
enum class SchemListResult { Listed, Stopped, Failed };
// Fills TSER anew with the connection list of each of `equipment` in turn, each as
// SchemLocalCreate makes it, over the adjacency rows that `adjacency` selects (a condition over
// TEAL_ as T, every row when empty; it must select each listed equipment's rows).  The lists are
// made a few equipment at a time, each share read in statements of its own and written in a
// commit of its own, and `goOn` is asked after each share with the number listed: between two
// shares the run holds no lock on the file, so that the program's windows write meanwhile.  The
// lists found in TSER stay until the run has written its own.  When `goOn` answers false the run
// stops with TSER as it was (Stopped), as after a logged failure (Failed).  The placed marks are
// left as the last list leaves them.
SchemListResult SchemListEach(dao::Database& db, const std::vector<SchemListedEquipment>& equipment,
                              const QString& adjacency, const std::function<bool(size_t listed)>& goOn);
// Where a drawn cable runs in the drawing shown ("L:7"): leaves `reference` as it was for a cable
// not drawn; false after a logged failure.
using SchemCableReference = std::function<bool(qint32 cable, QString& reference)>;
// Reads every TSER row into the lists by direction, with each cable's grid reference (empty
// without `cableReference`, while no drawing is shown) and the far equipment's colours.
bool SchemLocalLoadObject(SchemEquipConns& record, dao::Database& db, const SchemCableReference& cableReference);
