#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace dao {
class Database;
}

// The connection finders: the cables at one equipment, read through the adjacency table TEAL_
// and tested against the cable's label in A.  Every cable a finder lists is marked placed
// (A.LZZPS = 1) and no finder lists a placed or excluded (LZZEXCL not 0) cable, so that a cable
// is drawn or listed once.  Callers reset the marks before their first call.

// One listed cable: the equipment at its far end (0 for loops and free ends), the cable and its
// flow as stored (0 both ways, 1 end A to end B, 2 end B to end A).
struct OtmpConnect {
    qint32 EquPC = 0;
    qint32 CabPC = 0;
    qint32 CabDir = 0;
    bool operator==(const OtmpConnect&) const = default;
};
using OtmpConnectList = std::vector<OtmpConnect>;

// Modes of GetEquUnconnected_ADJL.
enum SchemFlowMode : qint32 { kFlowInto = 0, kFlowBothWays = 1, kFlowOutOf = 2 };

// The cables with both ends on `equipment`: directional ones first, then both-ways ones.  An
// equipment of 0 lists nothing.  Errors are raised to the caller.
bool GetEquLoops_ADJL(dao::Database& db, qint32 equipment, OtmpConnectList& list);
// The cables with one end on `equipment` and the other free that flow into it (mode 0), both
// ways (1) or out of it (2).  Errors are raised to the caller.
bool GetEquUnconnected_ADJL(dao::Database& db, qint32 equipment, qint32 mode, OtmpConnectList& list);
// The cables from `equipment` to other equipment that flow into it (`inputs`) or out of it,
// grouped by far equipment in the order the groups were met, directional cables of a group
// before its both-ways ones; `excluded` (-1 none) is passed over.  A both-ways cable to an
// equipment that a directional cable leaves `equipment` for is left to the outputs listing.
// False after a logged failure.
bool GetEquIO_ADJL(dao::Database& db, qint32 equipment, bool inputs, OtmpConnectList& list, qint32 excluded);
// Sets `found` when a directional cable between `equipment` and `other` flows into `equipment`
// (direction -1) or out of it (direction 0), drawn and excluded cables included; leaves it as
// it was otherwise.  False after a logged failure.
bool CheckEquipConnectsBetween_ADJL(qint16 direction, dao::Database& db, qint32 equipment, qint32 other,
                                    qint16& found);

// Statements that clear the links to a record that goes away.
QString SchemSQLClearLink(const QString& table, const QString& linkField, const QString& nameField, qint32 pc);
QString SchemSQLClearLinkByPC(const QString& table, const QString& linkField, const QString& nameField, qint32 pc);
QString SchemSQLClearSignal(qint32 pc);
