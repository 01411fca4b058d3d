/*
 * Builds the rows of the drawing around one centre equipment and keeps them in S_C_H_.
 * SchemCreateDataStructX_1 runs everything in one atomically block: RowBuilder lays the cables out
 * in a row store in memory, the placed marks are replaced, the rows are numbered, and StoreRows
 * writes them if they differ from the stored ones. The left side is laid out first and makes the
 * store grow downwards; the right side then starts again near the top and fills the same rows,
 * adding more where it is longer. SchemFindRowSlot finds the place for cables hanging on a
 * source's block.
 */
#include "schematic/model/M_SchemRows.h"

#include <QStringList>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/StatusLine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_Schematic.h"

namespace {

// A finder that failed has logged its failure; the build stops without a line of its own.
struct FinderFailed {};

// Turns a finder's false into an exception, which leaves the nested layout steps at once and makes
// SchemCreateDataStructX_1 return false.
void Require(bool ok)
{
    if (!ok)
        throw FinderFailed{};
}

// The layout of one drawing in the row store, step by step as the drawing is read from left to
// right and from top to bottom.
class RowBuilder {
public:
    RowBuilder(SchemConnections& connections, qint32 centre, bool closeUp, bool noBranches)
        : connections_(connections), centre_(centre), closeUp_(closeUp), noBranches_(noBranches)
    {
    }

    // The order of the steps is the layout. Inputs, loops and sources add rows at the bottom of
    // the store, so they must be finished before j_ goes back to the top for the outputs and
    // destinations.
    void layOut()
    {
        connections_.loadAt(centre_);
        // The close-up shows the centre's cables alone: its neighbours' are read for the wider views.
        if (!closeUp_)
            connections_.loadNeighbours(centre_);
        store_.appendRow();
        store_.setCell(1, kColE0, centre_);
        XPromptPercent(5);
        firstEntry_ = true;
        centreUnconnectedInputs();
        XPromptPercent(10);
        centreLoops();
        XPromptPercent(15);
        sources();
        XPromptPercent(40);
        // The right side starts in the second row. A centre without inputs, loops or sources has
        // left just one row, and then that one is used.
        j_ = store_.lowest() + 1;
        if (j_ > store_.highest())
            j_ = store_.lowest();
        XPromptPercent(45);
        centreUnconnectedOutputs();
        XPromptPercent(50);
        destinations();
    }

    // Numbers the rows and repeats the centre in each.
    void finish()
    {
        for (int r = store_.lowest(); r <= store_.highest(); ++r) {
            store_.setCell(r, kColRowNumber, r - store_.lowest() + 1);
            store_.setCell(r, kColE0, centre_);
        }
    }

    const SchemRowStore& store() const { return store_; }

private:
    // The next row of the left side: the last row for the first entry, a new row after it.
    int nextRow()
    {
        // layOut has already appended one row, and the first entry takes it; otherwise the drawing
        // would begin with an empty row.
        if (firstEntry_) {
            firstEntry_ = false;
        } else {
            store_.appendRow();
        }
        return store_.highest();
    }
    void appendRows(int count)
    {
        for (int i = 0; i < count; ++i)
            store_.appendRow();
    }
    void advance(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            if (++j_ > store_.highest())
                store_.appendRow();
    }
    void set(int row, int col, qint32 value) { store_.setCell(row, col, value); }
    void setHere(int col, qint32 value) { store_.setCell(j_, col, value); }
    int slot(qint32 key, int targetCol, int step)
    {
        int row = 0;
        // Fails the whole build if `key` is in no E1 cell, so the source's own row must be set
        // before anything is hung on it.
        Require(SchemFindRowSlot(store_, kColE1, key, targetCol, step, row));
        return row;
    }

    void unconnected(qint32 equipment, qint32 mode, OtmpConnectList& list)
    {
        Require(GetEquUnconnected_ADJL(connections_, equipment, mode, list));
    }
    void loops(qint32 equipment, OtmpConnectList& list) { Require(GetEquLoops_ADJL(connections_, equipment, list)); }
    void connected(qint32 equipment, bool inputs, OtmpConnectList& list, qint32 excluded = -1)
    {
        Require(GetEquIO_ADJL(connections_, equipment, inputs, list, excluded));
    }

    // Every cable is followed by an empty row and the whole group by one more. Two cables from row
    // 1 on stand in rows 1 and 3, and the next entry goes to row 6.
    void centreUnconnectedInputs()
    {
        bool any = false;
        for (const qint32 mode : {kFlowInto, kFlowBothWays}) {
            unconnected(centre_, mode, main_);
            for (const OtmpConnect& item : main_) {
                const int r = nextRow();
                set(r, kColE1, 0);
                set(r, kColE1E0, item.CabPC);
                store_.appendRow();
            }
            any = any || !main_.empty();
        }
        if (any)
            store_.appendRow();
    }

    void centreLoops()
    {
        loops(centre_, main_);
        for (size_t i = 0; i < main_.size(); ++i) {
            const int r = nextRow();
            set(r, kColE1, centre_);
            set(r, kColE1E0, main_[i].CabPC);
            store_.appendRow();
            // The row between two loops carries the centre without a cable, so that the equal E1
            // cells stay one box; after the last loop the box may end.
            if (i + 1 < main_.size()) {
                set(store_.highest(), kColE1, centre_);
                set(store_.highest(), kColE1E0, 0);
            }
        }
        if (!main_.empty())
            store_.appendRow();
    }

    void sources()
    {
        connected(centre_, true, main_);
        const OtmpConnectList sources = main_;
        for (size_t i = 0; i < sources.size(); ++i) {
            const qint32 e1 = sources[i].EquPC;
            const int r = nextRow();
            set(r, kColE1, e1);
            set(r, kColE1E0, sources[i].CabPC);
            // Relies on cables of the same equipment following each other in the list. Cables 11
            // and 12 from equipment 7 give the rows 7/11, 7/0 and 7/12, one unbroken block, and
            // only its last cable goes on to the neighbours below.
            if (i + 1 < sources.size() && sources[i + 1].EquPC == e1) {
                store_.appendRow();
                set(store_.highest(), kColE1, e1);
                set(store_.highest(), kColE1E0, 0);
                continue;
            }
            if (!closeUp_) {
                // The nested steps can lengthen the block by adding rows at the end of the store,
                // so it must still be the last one; the two empty rows therefore come afterwards.
                sourcesOfSource(e1);
                if (!noBranches_)
                    branchesOfSource(e1);
            }
            appendRows(2);
        }
    }

    // E2: the free inputs, loops and sources of a source, from the top of its block.
    void sourcesOfSource(qint32 e1)
    {
        // The distance to the last cable already in E2E1: 1 within a list, 2 at the start of the
        // next. With none placed, SchemFindRowSlot answers the top row t whatever the step. Free
        // inputs 31 and 32 of one mode and a loop 33 thus land in t, t + 1 and t + 3.
        int step = 0;
        for (const qint32 mode : {kFlowInto, kFlowBothWays}) {
            unconnected(e1, mode, nested_);
            for (const OtmpConnect& item : nested_) {
                const int r = slot(e1, kColE2E1, step);
                set(r, kColE2, 0);
                set(r, kColE2E1, item.CabPC);
                step = 1;
            }
            if (!nested_.empty())
                step = 2;
        }
        loops(e1, nested_);
        if (!nested_.empty())
            step = 2;
        for (const OtmpConnect& item : nested_) {
            const int r = slot(e1, kColE2E1, step);
            set(r, kColE2, e1);
            set(r, kColE2E1, item.CabPC);
            step = 1;
        }
        connected(e1, true, nested_, centre_);
        placeGroupedSlots(e1, kColE2E1, kColE2E1, kColE2, kColE2E1, 2);
    }

    // E3: the other destinations of a source, from two rows below its last cable to the centre.
    void branchesOfSource(qint32 e1)
    {
        // The first branch is measured from the last cable to the centre, as E1E3 is still empty;
        // once one is placed, E1E3 itself is the measure. With that last cable in row 5, two free
        // outputs go to rows 7 and 8 and the first connected equipment to row 10.
        int target = kColE1E0;
        unconnected(e1, kFlowOutOf, nested_);
        for (size_t i = 0; i < nested_.size(); ++i) {
            const int r = slot(e1, target, i == 0 ? 2 : 1);
            set(r, kColE1E3, nested_[i].CabPC);
            set(r, kColE3, 0);
            target = kColE1E3;
        }
        connected(e1, false, nested_);
        placeGroupedSlots(e1, target, kColE1E3, kColE3, kColE1E3, 2);
    }

    // Places the nested list's cables into the slot columns of `e1`'s block: one row below the
    // last for a cable to the same equipment as the one before, two rows for a new equipment.
    // The first entry is searched for from `firstTarget`, the next ones from `target`.
    void placeGroupedSlots(qint32 e1, int firstTarget, int target, int equipCol, int cableCol, int newGroupStep)
    {
        for (size_t i = 0; i < nested_.size(); ++i) {
            const bool sameFar = i > 0 && nested_[i].EquPC == nested_[i - 1].EquPC;
            const int r = slot(e1, i == 0 ? firstTarget : target, sameFar ? 1 : newGroupStep);
            set(r, equipCol, nested_[i].EquPC);
            set(r, cableCol, nested_[i].CabPC);
        }
    }

    void centreUnconnectedOutputs()
    {
        // Cables stand two rows apart, and j_ ends one row below the last: starting at 2, two
        // cables take rows 2 and 4 and leave j_ at 5.
        unconnected(centre_, kFlowOutOf, main_);
        for (size_t i = 0; i < main_.size(); ++i) {
            if (i > 0)
                advance();
            setHere(kColE0E4, main_[i].CabPC);
            setHere(kColE4, 0);
            advance();
        }
    }

    void destinations()
    {
        connected(centre_, false, main_);
        if (!main_.empty())
            advance(2);
        XPromptPercent(55);
        const OtmpConnectList destinations = main_;
        // The top row of the current destination's block, 0 while no block is open. The E6 side
        // starts there, beside the cables from the centre.
        int firstRow = 0;
        for (size_t i = 0; i < destinations.size(); ++i) {
            const qint32 e4 = destinations[i].EquPC;
            if (i > 0)
                advance();
            setHere(kColE0E4, destinations[i].CabPC);
            setHere(kColE4, e4);
            if (firstRow == 0)
                firstRow = j_;
            // As on the left side, a row with the destination and no cable joins two cables of the
            // same equipment, and the branches wait for the last of them.
            if (i + 1 < destinations.size() && destinations[i + 1].EquPC == e4) {
                advance();
                setHere(kColE0E4, 0);
                setHere(kColE4, e4);
                continue;
            }
            if (closeUp_) {
                advance(2);
                continue;
            }
            if (!noBranches_)
                branchesOfDestination(e4);
            const int endOfBranches = j_;
            // E5 and E6 share the rows of the block: E5 goes on below the last cable, E6 starts
            // again at its top. Going on from the lower end of both keeps the next destination out
            // of used rows; with E5 ending in row 12 and E6 in row 7, the next block starts in row
            // 15.
            j_ = firstRow;
            feedsOfDestination(e4);
            j_ = std::max(j_, endOfBranches);
            advance(2);
            firstRow = 0;
        }
    }

    // A row of the destination's block below the last one, holding only the destination.
    void spacerBelow(qint32 e4)
    {
        // Writing the destination into the otherwise empty row keeps its box in one piece across
        // the gap between two groups.
        advance();
        setHere(kColE4, e4);
    }

    // E5 below a destination's cables: its free inputs, its loops and its other sources.
    void branchesOfDestination(qint32 e4)
    {
        // Steps down before writing, so j_ stays on the last used row and the centre's cable there
        // is not overwritten. After a cable in row 6, the spacer takes row 7 and the first free
        // input row 8.
        const auto entry = [&](qint32 e5, qint32 cable) {
            advance();
            setHere(kColE5, e5);
            setHere(kColE5E4, cable);
            setHere(kColE4, e4);
        };
        for (const qint32 mode : {kFlowInto, kFlowBothWays}) {
            unconnected(e4, mode, nested_);
            if (!nested_.empty())
                spacerBelow(e4);
            for (const OtmpConnect& item : nested_)
                entry(0, item.CabPC);
        }
        loops(e4, nested_);
        if (!nested_.empty())
            spacerBelow(e4);
        // A loop has the destination at both ends, so it also stands in the E5 cell.
        for (const OtmpConnect& item : nested_)
            entry(e4, item.CabPC);
        connected(e4, true, nested_);
        if (!nested_.empty())
            spacerBelow(e4);
        for (size_t i = 0; i < nested_.size(); ++i) {
            if (i > 0 && nested_[i].EquPC != nested_[i - 1].EquPC)
                spacerBelow(e4);
            entry(nested_[i].EquPC, nested_[i].CabPC);
        }
    }

    // E6 from the top of a destination's block: its free outputs and what it feeds.
    void feedsOfDestination(qint32 e4)
    {
        // Writes at j_ without stepping down, unlike the entry of the E5 side, because the first
        // one belongs in the top row of the block.
        const auto entry = [&](qint32 cable, qint32 e6) {
            setHere(kColE4, e4);
            setHere(kColE4E6, cable);
            setHere(kColE6, e6);
        };
        unconnected(e4, kFlowOutOf, nested_);
        for (size_t i = 0; i < nested_.size(); ++i) {
            if (i > 0)
                advance();
            entry(nested_[i].CabPC, 0);
        }
        // Tells whether the row at j_ is already taken. Free outputs in rows 4 and 5 put a spacer
        // in row 6 and the first fed equipment in row 7; without free outputs that equipment goes
        // straight into row 4.
        bool placed = !nested_.empty();
        connected(e4, false, nested_);
        if (!nested_.empty() && placed)
            spacerBelow(e4);
        for (size_t i = 0; i < nested_.size(); ++i) {
            if (i > 0 && nested_[i].EquPC != nested_[i - 1].EquPC)
                spacerBelow(e4);
            if (placed)
                advance();
            entry(nested_[i].CabPC, nested_[i].EquPC);
            placed = true;
        }
    }

    // A reference: the connections must outlive the builder.
    SchemConnections& connections_;
    const qint32 centre_;
    const bool closeUp_;
    const bool noBranches_;
    SchemRowStore store_;
    OtmpConnectList main_;
    // Used for the cables of a source or destination while main_ serves the centre. Each finder
    // call refills the list it is given, so its content lasts until the next one.
    OtmpConnectList nested_;
    bool firstEntry_ = false;
    int j_ = 0;
};

// Whether the stored drawing holds the rows of the store, in order.
bool StoredAlready(dao::Database& db, const SchemRowStore& store)
{
    const std::vector<SchemRowStore::Row> stored = SchemReadStoredRows(db);
    if (int(stored.size()) != store.highest() - store.lowest() + 1)
        return false;
    // Whole rows are compared, including cells that are not stored. Those are 0 in the rows read
    // back, so the builder must leave them at 0 as well, or the drawing would count as changed
    // every time.
    for (int r = store.lowest(); r <= store.highest(); ++r)
        if (store.row(r) != stored[size_t(r - store.lowest())])
            return false;
    return true;
}

// Replaces the stored drawing by the rows of the store, unless it holds them already; true when
// it did.
bool StoreRows(dao::Database& db, const SchemRowStore& store)
{
    XPromptPercent(85);
    if (StoredAlready(db, store))
        return false;
    db.Execute(gSQL_DelAll("S_C_H_"), dao::dbFailOnError);
    XPromptPercent(95);
    QStringList fields;
    for (const char* field : kSchemSlotFields)
        fields << field;
    fields << kSchemRowNumberField;
    const QString insert =
        "INSERT INTO S_C_H_ (" + fields.join(", ") + ") VALUES (" + QStringList(fields.size(), "?").join(", ") + ")";
    // Written from top to bottom, with G_TZZPC left to the table. SchemReadStoredRows sorts by it,
    // so it has to grow with each insert for the rows to come back in this order.
    for (int r = store.lowest(); r <= store.highest(); ++r) {
        // The values follow the field list built above: the slots from kColE2 to kColE6, then the
        // row number.
        QVariantList values;
        for (int col = kColE2; col <= kColE6; ++col)
            values << store.cell(r, col);
        values << store.cell(r, kColRowNumber);
        db.Execute(insert, values, dao::dbFailOnError);
    }
    return true;
}

}  // namespace

std::vector<SchemRowStore::Row> SchemReadStoredRows(dao::Database& db)
{
    QStringList fields(kSchemRowNumberField);
    for (const char* field : kSchemSlotFields)
        fields << field;
    dao::RecordsetPtr rows = db.OpenRecordset("SELECT " + fields.join(", ") + " FROM S_C_H_ ORDER BY G_TZZPC",
                                              dao::dbOpenForwardOnly, dao::dbReadOnly);
    std::vector<SchemRowStore::Row> stored;
    for (; !rows->EOF_(); rows->MoveNext()) {
        SchemRowStore::Row row{};
        row[kColRowNumber] = rows->Fields(0).Value().toInt();
        // Field 0 is the row number, so the slots start at field 1, in the order of
        // kSchemSlotFields.
        for (int col = kColE2; col <= kColE6; ++col)
            row[size_t(col)] = rows->Fields(col - kColE2 + 1).Value().toInt();
        stored.push_back(row);
    }
    return stored;
}

// Looks up the lowest block of rows with `key` in `keyCol` and goes up through it to the last
// filled `targetCol` cell; `row` is `step` rows below that, or the top of the block if none is
// filled. With a block in rows 5 to 8 and a target in row 6, step 1 gives row 7. False, with `row`
// untouched, if no row holds the key.
bool SchemFindRowSlot(SchemRowStore& store, int keyCol, qint32 key, int targetCol, int step, int& row)
{
    int last = store.highest();
    while (last >= store.lowest() && store.cell(last, keyCol) != key)
        --last;
    if (last < store.lowest())
        return false;
    for (int r = last;; --r) {
        // Tested before the cell is read: a block that begins in the first row has no other key
        // above it to stop at.
        if (r < store.lowest()) {
            row = store.lowest();
            return true;
        }
        if (store.cell(r, keyCol) != key) {
            row = r + 1;
            return true;
        }
        if (store.cell(r, targetCol) > 0) {
            row = r + step;
            break;
        }
    }
    // A place below the last row extends the block: the new rows get the key, so later searches
    // still see it as one.
    while (row > store.highest()) {
        store.appendRow();
        store.setCell(store.highest(), keyCol, key);
    }
    return true;
}

bool SchemCreateDataStructX_1(qint16 closeUp, qint16 noBranches, dao::Database& db, qint32 centre, bool* rowsChanged)
{
    bool changed = false;
    try {
        db.atomically([&](dao::Connection&) {
            XPromptPercent(0);
            // Without a centre the marks are cleared but the stored drawing stays; the call
            // succeeds and reports no changed rows.
            if (centre <= 0) {
                SchemClearPlacedMarks(db);
                return;
            }
            SchemConnections connections(db);
            RowBuilder builder(connections, centre, closeUp != 0, noBranches != 0);
            builder.layOut();
            connections.replacePlacedMarks();
            XPromptPercent(80);
            builder.finish();
            changed = StoreRows(db, builder.store());
        });
        XPromptPercent(100);
        // Written on success alone; after a failure the caller's flag keeps its old value.
        if (rowsChanged)
            *rowsChanged = changed;
        return true;
    } catch (const FinderFailed&) {
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemCreateDataStructX_1");
        return false;
    }
}
