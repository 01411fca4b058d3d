// Twenty successive shortest paths between two equipment of an installation of 10,000 cables and
// 2,000 equipment: the fault-find assistant's path search against a plain C++ program doing the
// same twenty passes on plain SQLite (the adjacency rows read with one SELECT, one breadth-first
// search per path, the same pruning between passes, the marks written with one statement each,
// all of the run in one transaction).
#include <QRandomGenerator>
#include <deque>
#include <set>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BenchSupport.h"
#include "core/data/M_FileConnections.h"
#include "faultfind/M_QzfPathSearch.h"
#include "labelrows/m_AdjList.h"

namespace {

// Both benchmarks search the same database file, which Installation() builds at its first call,
// from equipment 1 to equipment 2000. SystemSearch hands the whole job to ShortestPathSearch.
// PlainProgram loads the walkable rows into memory, then alternates a breadth-first search with a
// pruning step, writing its marks back to TEAL_ as it goes. Each reports the number of paths it
// found, so that the two sides can be checked against each other, and main gives the pair of names
// to RunBenchmarks.
constexpr int Cables = 10000;
constexpr int Equipment = 2000;
constexpr int Paths = 20;

// The installation, made once: random cables between distinct equipment, a fifth of them
// both ways, the rest split between the two directions; the start and the end equipment have
// thirty cables each more than the others, so that twenty paths are there to be found.
const QString& Installation()
{
    static const QString path = [] {
        const QString file = MakeFilledBenchDatabase("faultfind.CLD", {"TEQ", "TEAL_"}, [](dao::Database& db) {
            // The fixed seed gives the same cables in every run of the program, so timings of
            // different runs compare.
            QRandomGenerator random(45);
            for (int n = 1; n <= Equipment; ++n)
                db.Execute("INSERT INTO TEQ (TEQNA) VALUES (?)",
                           QVariantList{QStringLiteral("Rack %1").arg(n, 4, 10, QChar('0'))});
            for (int n = 0; n < Cables; ++n) {
                int a = 1 + int(random.bounded(Equipment));
                // The sum never reaches a full turn of 2000, so b differs from a: with a = 5, the
                // largest draw 1998 gives 1 + 2003 % 2000 = 4, and a = 2000 with draw 0 gives 1.
                int b = 1 + (a + int(random.bounded(Equipment - 1))) % Equipment;
                if (n < 30)
                    a = 1;
                else if (n < 60)
                    b = Equipment;
                // Only the two assignments above can make the ends equal, as when b was already 1
                // for one of the first thirty; such a cable is left out, so the table may hold
                // slightly fewer than Cables rows.
                if (a == b)
                    continue;
                // 0 is walkable both ways, 1 from LZZAPPI to LZZBPPI and 2 the other way, as the
                // row filter in PlainProgram reads it.
                const int flow = random.bounded(5) == 0 ? 0 : 1 + int(random.bounded(2));
                db.Execute("INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZEXCL_T) VALUES (?, ?, ?, ?, 0)",
                           {QStringLiteral("C%1").arg(n), a, b, flow});
            }
        });
        if (!EAL_ReBuildAdjListDB(file))
            throw std::runtime_error("the adjacency table could not be built");
        return file;
    }();
    return path;
}

void SystemSearch(benchmark::State& state)
{
    dao::DatabasePtr db = FileConnection(Installation());
    BFSPathResults paths;
    QzfChoice choice;
    choice.PathMode = true;
    // Keys and names must point to the same equipment: the racks are inserted in ascending order,
    // so key 2000 goes with Rack 2000.
    choice.StartPC = 1;
    choice.EndPC = Equipment;
    choice.StartName = "Rack 0001";
    choice.EndName = "Rack 2000";
    choice.Depth = Paths - 1;
    for (auto _ : state) {
        QzfRun run{.Db = *db, .Slot = 0, .Choice = choice, .Paths = &paths};
        QString code;
        QString summary;
        if (ShortestPathSearch(run, code, summary) != kQzfGoOn)
            state.SkipWithError("search failed");
    }
    state.counters["paths"] = paths.PathCount();
}

void Exec(sqlite3* db, const std::string& sql, benchmark::State& state)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
}

// Keys 4 and 9 give "4,9". No keys give an empty text, and SQLite accepts the resulting IN () as a
// list that matches nothing.
std::string KeyList(const std::vector<int>& keys)
{
    std::string list;
    for (const int key : keys)
        list += (list.empty() ? "" : ",") + std::to_string(key);
    return list;
}

struct Link {
    int from;
    int to;
    int cable;
};

void PlainProgram(benchmark::State& state)
{
    PlainConnection connection(Installation());
    sqlite3* db = connection.handle();
    const int start = 1;
    const int end = Equipment;
    int found = 0;
    for (auto _ : state) {
        Exec(db, "BEGIN", state);
        // Clears the marks committed by the previous iteration, so that each one starts from the
        // same state.
        Exec(db, "UPDATE TEAL_ SET LTT = 0, LTMPP = 0", state);
        std::vector<Link> links;
        std::vector<int> walkable[3];  // by flow
        sqlite3_stmt* rows = connection.prepare(
            "SELECT T.G_TZZPC, T.REPC, T.OEPC, T.CPC, A.LZZPDIR, A.LZZAPPI, A.LZZBPPI FROM TEAL_ AS T JOIN A ON "
            "A.G_TZZPC = T.CPC WHERE A.LZZEXCL_T = 0 ORDER BY T.G_TZZPC");
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const int from = sqlite3_column_int(rows, 1);
            const int flow = sqlite3_column_int(rows, 4);
            // A row counts only if its cable may be walked away from the row's own equipment: a
            // cable of flow 1 with LZZAPPI 7 and LZZBPPI 9 is kept in the row from 7 and dropped
            // in the row from 9.
            if (flow == 0 || (flow == 1 && from == sqlite3_column_int(rows, 5))
                || (flow == 2 && from == sqlite3_column_int(rows, 6))) {
                links.push_back({from, sqlite3_column_int(rows, 2), sqlite3_column_int(rows, 3)});
                walkable[flow].push_back(sqlite3_column_int(rows, 0));
            }
        }
        sqlite3_finalize(rows);
        for (int flow = 0; flow < 3; ++flow)
            Exec(db,
                 "UPDATE TEAL_ SET LTT = 1, TENDS = " + std::to_string(flow) + " WHERE G_TZZPC IN ("
                     + KeyList(walkable[flow]) + ")",
                 state);
        // These hold positions in links, which stay valid because links no longer grows from here
        // on.
        std::unordered_map<int, std::vector<size_t>> out;
        std::unordered_map<int, std::vector<size_t>> in;
        for (size_t i = 0; i < links.size(); ++i) {
            out[links[i].from].push_back(i);
            in[links[i].to].push_back(i);
        }
        std::unordered_set<int> pruned;
        // Tells whether an end keeps another unpruned cable besides the given one; a second link
        // of the same cable does not count.
        const auto otherWay = [&](const std::vector<size_t>& way, int cable) {
            for (const size_t i : way)
                if (links[i].cable != cable && !pruned.count(links[i].cable))
                    return true;
            return false;
        };
        found = 0;
        for (int pass = 0; pass < Paths; ++pass) {
            // Also serves as the set of visited equipment. The start never gets an entry, which is
            // why the search tests for it separately and the walk back can stop there.
            std::unordered_map<int, std::pair<int, int>> parent;  // equipment: (previous, cable)
            std::deque<int> queue{start};
            bool reached = false;
            while (!queue.empty() && !reached) {
                const int n = queue.front();
                queue.pop_front();
                for (const size_t i : out[n]) {
                    const Link& link = links[i];
                    if (pruned.count(link.cable) || link.to == start || parent.count(link.to))
                        continue;
                    parent[link.to] = {n, link.cable};
                    // The search goes outwards one cable at a time, so the first arrival at the
                    // end is over a path with the fewest cables.
                    if (link.to == end) {
                        reached = true;
                        break;
                    }
                    queue.push_back(link.to);
                }
            }
            if (!reached)
                continue;
            ++found;
            std::vector<int> prune;
            int firstHop = 0;
            for (int at = end; at != start;) {
                const auto [previous, cable] = parent[at];
                if (previous == start)
                    firstHop = cable;
                // The cable into the end, or out of the start, is spared when it is the last
                // unpruned one there, since losing it would cut off all further paths. Cables in
                // the middle are always pruned.
                const bool keep = (at == end && !otherWay(in[end], cable))
                                  || (at != end && previous == start && !otherWay(out[start], cable));
                if (!keep) {
                    pruned.insert(cable);
                    prune.push_back(cable);
                }
                at = previous;
            }
            // A path of one or two cables can have all of them spared, such as 1-7-2000 over the
            // last cable at each end. Its first cable is then pruned anyway, or the next pass
            // would find the same path again.
            if (prune.empty()) {
                pruned.insert(firstHop);
                prune.push_back(firstHop);
            }
            Exec(db, "UPDATE TEAL_ SET LTMPP = 1 WHERE CPC IN (" + KeyList(prune) + ")", state);
        }
        Exec(db, "COMMIT", state);
    }
    state.counters["paths"] = found;
}

// The fixed count becomes part of the benchmark's name as "/iterations:10", so a change here must
// be made in the names in main too.
BENCHMARK(SystemSearch)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PlainProgram)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {{"SystemSearch/iterations:10", "PlainProgram/iterations:10"}});
}
