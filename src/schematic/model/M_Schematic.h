#pragma once
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <unordered_map>
#include <vector>

namespace dao {
class Database;
}

// The connection finders: the cables at one equipment, read through the adjacency table TEAL_
// and tested against the cable's label in A.  Every cable a finder lists is marked placed
// (A.LZZPS = 1) and no finder lists a placed or excluded (LZZEXCL not 0) cable, so that a cable
// is drawn or listed once.  A drawing or list starts with every mark cleared: the finders count
// the stored marks as cleared, and the caller replaces the stored marks by the new ones when it
// is done (SchemConnections::replacePlacedMarks).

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

// One adjacency row at an equipment with the fields of its cable that the finders test; an
// empty value stays empty (it fails every test).
struct SchemAdjCable {
    qint32 cable = 0;
    qint32 far = 0;
    QVariant endA, flow, excluded;
};

// The adjacency rows the finders of one drawing or list look at, each equipment's read once
// (joined to their cables, in the table's order), and the cables they have placed.  The placed
// marks reach A when they are written.
class SchemConnections {
public:
    explicit SchemConnections(dao::Database& db) : db_(db) {}

    // Reads the rows at `equipment`, in one statement; for a start, before any other rows are read.
    void loadAt(qint32 equipment);
    // Reads the rows at every equipment joined to `equipment` (whose own rows were read), in one
    // statement: for a drawing that shows what its neighbours connect to.
    void loadNeighbours(qint32 equipment);
    // From now on the finders see only the rows that `condition` (over the adjacency table T, every
    // row when empty) selects: an equipment it selects nothing of has no rows.
    void limitTo(const QString& condition) { limit_ = condition; }
    // Lets go of the rows read so far (the placed cables stay): a later finder reads them again.
    void forgetRows() { rows_.clear(); }
    // The rows at `equipment`, read when they were not yet.
    const std::vector<SchemAdjCable>& at(qint32 equipment);
    // Whether the cable may be listed: not placed and not excluded.
    bool isFree(const SchemAdjCable& cable) const;
    void place(qint32 cable) { placed_.insert(cable); }
    // Forgets the cables placed so far: the next list starts with every cable free.
    void clearPlaced() { placed_.clear(); }
    // Leaves the cables placed so far marked in A (LZZPS = 1) and every other label unmarked
    // (0), writing only the labels whose mark changes: a drawing made again writes nothing.  The
    // first drawing of a database clears every mark (SchemClearPlacedMarks) and marks its own.
    void replacePlacedMarks();

private:
    void read(const QString& condition, const QVariantList& values);
    // `condition` within the rows the finders may see.
    QString limited(const QString& condition) const;

    dao::Database& db_;
    std::unordered_map<qint32, std::vector<SchemAdjCable>> rows_;  // node-based: rows stay put
    QString limit_;                                                // the rows the finders may see
    QSet<qint32> placed_;
};

// The cables with both ends on `equipment`: directional ones first, then both-ways ones.  An
// equipment of 0 lists nothing.  Errors are raised to the caller.
bool GetEquLoops_ADJL(SchemConnections& connections, qint32 equipment, OtmpConnectList& list);
// The cables with one end on `equipment` and the other free that flow into it (mode 0), both
// ways (1) or out of it (2).  Errors are raised to the caller.
bool GetEquUnconnected_ADJL(SchemConnections& connections, qint32 equipment, qint32 mode, OtmpConnectList& list);
// The cables from `equipment` to other equipment that flow into it (`inputs`) or out of it,
// grouped by far equipment in the order the groups were met, directional cables of a group
// before its both-ways ones; `excluded` (-1 none) is passed over.  A both-ways cable to an
// equipment that a directional cable leaves `equipment` for is left to the outputs listing.
// False after a logged failure.
bool GetEquIO_ADJL(SchemConnections& connections, qint32 equipment, bool inputs, OtmpConnectList& list,
                   qint32 excluded);
// Sets `found` when a directional cable between `equipment` and `other` flows into `equipment`
// (direction -1) or out of it (direction 0), drawn and excluded cables included; leaves it as
// it was otherwise.  False after a logged failure.
bool CheckEquipConnectsBetween_ADJL(qint16 direction, SchemConnections& connections, qint32 equipment, qint32 other,
                                    qint16& found);

// Unmarks every placed cable (A.LZZPS = 0, an empty mark too).  The marks are looked up through
// an index of their own, so that a large table is neither read whole nor rewritten for the few
// cables the last drawing or list held.  The first clearing of a database makes the index after
// it has cleared every mark in one pass over the table: cheaper than keeping the index up to
// date with each mark cleared.
void SchemClearPlacedMarks(dao::Database& db);
// Makes the label indexes on each end's equipment unless table A has them: by them an
// equipment's connections are counted and the fault-find filters find the cables at their ends.
// A database made or upgraded by this version has them; one upgraded before gets them here.
void SchemEnsureLabelIndexes(dao::Database& db);
// Makes every index of table A that the schematic reads by (the placed mark, each end's
// equipment) unless the table has it: where the label table is made and upgraded, so that the
// first drawing of a database costs what a later one does.
void SchemMakeLabelIndexes(dao::Database& db);
