#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The connection edits of the schematic on the database: which equipment a cable's ends sit at,
// the flow of its signal and the signal itself.  Each edit is one unit of work: the labels are
// written through the label rules (one more version each, the uniqueness mask left as it is, the
// adjacency rows of every cable whose end changed rewritten), and only then is the
// label-data change counted for the slot, once per written cable.  A failure leaves the labels
// and the adjacency table as they were and is raised to the caller.  A cable that is not among
// the window's labels is not edited.  An edit that would put a cable's end on an equipment no
// longer in the database writes nothing and raises SchemEquipmentGone; one of a cable whose label
// the file no longer holds, or holds marked deleted (by another window, connection or program),
// writes nothing and raises SchemCableGone.

class SchemEquipmentGone : public std::runtime_error {
public:
    explicit SchemEquipmentGone(qint32 equipment);
    qint32 equipment;
};

class SchemCableGone : public std::runtime_error {
public:
    SchemCableGone(qint32 cable, bool markedDeleted);
    qint32 cable;
    bool markedDeleted;  // the file holds the label, marked deleted
};

// Where an edit writes: the slot's database, the window's labels and its change counters.
struct SchemEditTarget {
    dao::Database& db;
    dao::Recordset& labels;
    qint16 slot;
    SyncCounters& sync;
};

// A cable's connection fields as they are before an edit (Null read as 0 or empty).
struct SchemCableEnds {
    qint32 cable = 0;
    qint32 endA = 0;
    qint32 endB = 0;
    QString noteA;
    QString noteB;
    qint32 flow = 0;
};
std::optional<SchemCableEnds> SchemCableRead(const SchemEditTarget& target, qint32 cable);

// The flow 1 (end A to end B), 2 (end B to end A) or 0 (both ways) of a cable turned round.
qint32 SchemSwappedFlow(qint32 flow);

// Which way the cable selection dialog connects a chosen cable: as shown, or with its ends swapped.
enum class SchemConnectChoice { AsShown = 1, Swapped = 2 };

// Connects the cable between two equipment, its signal flowing from `left` to `right`: as shown
// end A at left, end B at right, flow 1; swapped end A at right, end B at left, flow 2.  Both
// end notes are emptied.  False when the cable is not among the labels.
bool SchemConnectBetween(const SchemEditTarget& target, qint32 cable, qint32 left, qint32 right,
                         SchemConnectChoice choice);
// Connects one end of the cable to `equipment`, the signal flowing into it (`receives`) or out
// of it; that end's note is emptied, the other end stays.  An equipment of 0 or less writes only
// the flow.
bool SchemConnectToEquip(const SchemEditTarget& target, qint32 cable, qint32 equipment, bool receives,
                         SchemConnectChoice choice);
// Frees both ends and empties their notes; the flow and signal stay and the adjacency rows go.
bool SchemRemoveCable(const SchemEditTarget& target, qint32 cable);
// Frees the end that sits at `equipment` and empties its note; nothing when neither does.
// True when the cable is among the labels.
bool SchemDisconnectEnd(const SchemEditTarget& target, qint32 cable, qint32 equipment);
// Exchanges the ends with their notes and turns the flow round; terminations stay.
bool SchemSwapEnds(const SchemEditTarget& target, qint32 cable);
// The flow chosen between two equipment of the cable: 0 from the first to the second, 1 from
// the second to the first, 2 both ways.  A direction from an equipment at neither end writes
// nothing; false then and when the cable is not among the labels.
bool SchemCableFlowSet(const SchemEditTarget& target, qint32 cable, int choice, qint32 first, qint32 second);
bool SchemChangeSignal(const SchemEditTarget& target, qint32 cable, qint32 signal);
// Puts `newEquipment` on the ends of the cables that sit at `endEquipment` (0: a free end, which
// is also an end whose equipment is no longer in the database, as the drawing shows it), each
// cable's end A when it sits there, else its end B; a cable with neither end there (it changed
// since the drawing was made) is left alone.  The number of cables written.
qint32 SchemMoveCableEnds(const SchemEditTarget& target, const std::vector<qint32>& cables, qint32 endEquipment,
                          qint32 newEquipment);

// Which connections of an equipment SchemMoveEquipConnections moves.
struct SchemConnectionKinds {
    bool inputs = false;
    bool outputs = false;
    bool bothWays = false;
};
// Moves the ends at `equipment` of its input, output and/or both-ways cables to `newEquipment`
// (0 frees them).  The number of cable ends written.
qint32 SchemMoveEquipConnections(const SchemEditTarget& target, qint32 equipment, SchemConnectionKinds kinds,
                                 qint32 newEquipment);
