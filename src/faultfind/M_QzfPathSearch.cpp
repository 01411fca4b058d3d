#include "faultfind/M_QzfPathSearch.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <stdexcept>
#include <vector>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/M_XScreen.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"

namespace {

const QString kTitle = QStringLiteral("Fault Find Assistant - Path Finder");

// A searchable link: one adjacency row of an included cable, walked from its equipment to the
// equipment at the cable's other end.
struct SearchLink {
    qint32 Row = 0;
    qint32 From = 0;
    qint32 To = 0;
    qint32 Cable = 0;
};

qint32 IntOf(const dao::Recordset& rows, const char* column) { return rows.Fields(column).Value().toInt(); }

// Whether the row of a cable with `flow` whose end A is `endA` and end B `endB` may be walked
// from its equipment `from`: the way the flow runs, or either way for a both-ways cable.
bool Walkable(qint32 flow, qint32 from, qint32 endA, qint32 endB)
{
    return flow == 0 || (flow == 1 && from == endA) || (flow == 2 && from == endB);
}

// A pruning that failed, logged where it failed: the run's marks are rolled back.
class PruneFailed : public std::runtime_error {
public:
    PruneFailed() : std::runtime_error("a path could not be pruned") {}
};

class PathSearch {
public:
    explicit PathSearch(QzfRun& run) : run_(run), paths_(*run.Paths), choice_(run.Choice) {}

    QzfStepResult Search();

private:
    // Why a search stops with a message and keeps the assistant open.
    enum class Refusal { None, NoCables, AllRejected, NoEquipment, Inconsistent };
    static QString RefusalMessage(Refusal refusal);

    // The marks, the nodes and every pass; a refusal ends the run with the marks written so far.
    Refusal MarkAndSearch();
    // The adjacency rows of the included cables that may be walked, in the table's order; marked
    // LTT = 1 with the cable's flow in TENDS.  False when there are none.
    bool MarkSearchableLinks();
    // A node and a parent record for each equipment still included, in name order.  False when
    // the table holds no equipment.
    bool MakeNodes();
    // One breadth-first pass; false when it met a link to equipment that has no node.
    bool Pass(qint32 pass);
    // Prunes the links of the path that pass `pass` found (see the rule at its definition); false
    // after a logged error.
    bool Prune_DFSPath(qint32 pass);
    // Whether a link other than of `cable`, not pruned, leads into (`into`) or out of equipment `key`.
    bool OtherWay(qint32 cable, qint32 key, bool into) const;

    QzfRun& run_;
    BFSPathResults& paths_;
    const QzfChoice& choice_;
    std::vector<SearchLink> links_;
    QHash<qint32, std::vector<size_t>> linksFrom_;
    QHash<qint32, std::vector<size_t>> linksInto_;
    QSet<qint32> pruned_;
    std::vector<OEqTreeData> nodes_;
    QHash<qint32, size_t> nodeOf_;
};

QzfStepResult PathSearch::Search()
{
    XPromptPercent(0);
    for (qint32 pass = 0; pass < kBFSPassCount; ++pass)
        paths_.I_SetBFS_Index(pass, -1);
    paths_.IBFS_Curr_BFSDepth = 0;
    paths_.IBFS_ShowResult = false;
    if (!choice_.PathMode)
        return kQzfGoOn;
    paths_.IBFS_c_equ_parent.clear();
    qint32 included = 0;
    if (!gSQLCountRecsWhere(run_.Db, "A", "LZZEXCL_T", "0", included))
        return kQzfFailed;
    // The marks of the whole run are written as one unit, and its messages shown after it.
    Refusal refusal = included == 0 ? Refusal::NoCables : Refusal::None;
    if (refusal == Refusal::None)
        run_.Db.atomically([&](dao::Connection&) { refusal = MarkAndSearch(); });
    if (refusal != Refusal::None) {
        MsgBox(RefusalMessage(refusal), vb::vbExclamation, kTitle);
        return kQzfStay;
    }
    if (!paths_.IBFS_ShowResult
        && MsgBox("No Paths were found between " + choice_.StartName + " and " + choice_.EndName
                      + "\r\nDo you want to continue anyway",
                  vb::vbYesNo | vb::vbQuestion, kTitle)
               != vb::vbYes)
        return kQzfStay;
    return kQzfGoOn;
}

PathSearch::Refusal PathSearch::MarkAndSearch()
{
    XPromptPercent(10);
    if (!MarkSearchableLinks())
        return Refusal::AllRejected;
    if (!MakeNodes())
        return Refusal::NoEquipment;
    if (!nodeOf_.contains(choice_.StartPC) || !nodeOf_.contains(choice_.EndPC))
        return Refusal::Inconsistent;
    for (qint32 pass = 0; pass <= choice_.Depth && pass < kBFSPassCount; ++pass) {
        paths_.IBFS_Curr_BFSDepth = pass;
        if (pass > 0 && !Prune_DFSPath(pass - 1))
            throw PruneFailed();
        if (!Pass(pass))
            return Refusal::Inconsistent;
    }
    return Refusal::None;
}

QString PathSearch::RefusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NoCables:
        return "There are no Cables to check, they have all been excluded";
    case Refusal::AllRejected:
        return "All Paths have been rejected";
    case Refusal::NoEquipment:
        return "No Equipment remains";
    case Refusal::Inconsistent:
    case Refusal::None:
        break;
    }
    return "Path Find data is inconsistant";
}

bool PathSearch::MarkSearchableLinks()
{
    std::vector<qint32> rowsByFlow[3];
    EAL_ClearSearchMarks(run_.Db);
    // Read once, in order, by a statement of the run's connection: the columns by their place in
    // the select list.
    enum { kRow, kFrom, kTo, kCable, kFlow, kEndA, kEndB };
    dao::Statement rows = run_.Db.connection().prepareOnce(run_.Db.translate(
        "select T.G_TZZPC, T.REPC, T.OEPC, T.CPC, A.LZZPDIR, A.LZZAPPI, A.LZZBPPI from TEAL_ as T inner join A "
        "on A.G_TZZPC = T.CPC where A.LZZEXCL_T = 0 order by T.G_TZZPC"));
    XPromptPercent(15);
    while (rows.step()) {
        const auto column = [&rows](int index) { return qint32(rows.int64(index)); };
        const qint32 flow = column(kFlow);
        const SearchLink link{column(kRow), column(kFrom), column(kTo), column(kCable)};
        if (!Walkable(flow, link.From, column(kEndA), column(kEndB)))
            continue;
        linksFrom_[link.From].push_back(links_.size());
        linksInto_[link.To].push_back(links_.size());
        links_.push_back(link);
        rowsByFlow[flow].push_back(link.Row);
    }
    for (qint32 flow = 0; flow < 3; ++flow)
        EAL_MarkWalkable(run_.Db, rowsByFlow[flow], flow);
    return !links_.empty();
}

bool PathSearch::MakeNodes()
{
    dao::RecordsetPtr equipment =
        run_.Db.OpenRecordset("select G_TZZPC, TEQGPL2_T from TEQ order by TEQNA asc", dao::dbOpenForwardOnly);
    if (equipment->EOF_())
        return false;
    XPromptPercent(20);
    for (; !equipment->EOF_(); equipment->MoveNext()) {
        if (IntOf(*equipment, "TEQGPL2_T") != 0)
            continue;
        OEqTreeData node;
        node.EquipPC = IntOf(*equipment, "G_TZZPC");
        node.MyIndex = qint32(nodes_.size()) + 1;
        if (node.EquipPC == choice_.StartPC)
            node.SetAllState(1);
        nodeOf_.insert(node.EquipPC, nodes_.size());
        nodes_.push_back(node);
        OEqTreeParent parent;
        parent.ToEquipPC = node.EquipPC;
        parent.MyIndex = node.MyIndex;
        paths_.IBFS_c_equ_parent.push_back(parent);
    }
    return true;
}

bool PathSearch::Pass(qint32 pass)
{
    qint16 progress = 25;
    qint16 shown = -1;
    std::deque<OEqQueue> queue{OEqQueue{choice_.StartPC}};
    while (!queue.empty()) {
        const qint32 n = queue.front().EquPC;
        queue.pop_front();
        const qint32 from = nodes_[nodeOf_.value(n)].MyIndex;
        for (const size_t index : linksFrom_.value(n)) {
            const SearchLink& link = links_[index];
            if (pruned_.contains(link.Cable))
                continue;
            if (progress != shown)
                XPromptPercent(shown = progress);
            if (progress < 95)
                ++progress;
            const auto node = nodeOf_.constFind(link.To);
            if (node == nodeOf_.cend())
                return false;
            OEqTreeData& reached = nodes_[*node];
            if (reached.FoundState(pass) != 0)
                continue;
            OEqTreeParent& parent = paths_.Parent(reached.MyIndex);
            parent.setEqu_Parent(pass, from);
            parent.setCablePCToHere(pass, link.Cable);
            if (link.To == choice_.EndPC) {
                paths_.IBFS_ShowResult = true;
                paths_.IBFS_ToEqu = choice_.EndName;
                paths_.IBFS_FromEqu = choice_.StartName;
                paths_.I_SetBFS_Index(pass, reached.MyIndex);
                return true;
            }
            reached.setFoundState(pass, 1);
            queue.push_back(OEqQueue{link.To});
        }
    }
    return true;
}

bool PathSearch::OtherWay(qint32 cable, qint32 key, bool into) const
{
    for (const size_t index : (into ? linksInto_ : linksFrom_).value(key))
        if (links_[index].Cable != cable && !pruned_.contains(links_[index].Cable))
            return true;
    return false;
}

// Every hop inside the path is pruned.  The last hop stays when it is the end's only way in, and
// the first hop when it is the start's only way out, so that later passes can still leave the
// start and reach the end by other routes; a path that would then keep all its hops loses its
// first hop, so that no pass finds a path that an earlier pass found.
bool PathSearch::Prune_DFSPath(qint32 pass)
{
    try {
        std::vector<qint32> prune;
        const auto pruneCable = [&](qint32 cable) {
            pruned_.insert(cable);
            prune.push_back(cable);
        };
        qint32 firstHop = 0;
        for (qint32 i = paths_.I_GetBFS_Index(pass); i != -1;) {
            const OEqTreeParent& record = paths_.Parent(i);
            const qint32 cable = record.CablePCToHere(pass);
            const qint32 parent = record.Equ_Parent(pass);
            if (parent != -1 && paths_.Parent(parent).ToEquipPC == choice_.StartPC)
                firstHop = cable;
            if (record.ToEquipPC == choice_.EndPC) {
                if (OtherWay(cable, choice_.EndPC, true))
                    pruneCable(cable);
            } else if (parent != -1 && (firstHop != cable || OtherWay(cable, choice_.StartPC, false))) {
                pruneCable(cable);
            }
            i = parent;
        }
        if (prune.empty() && firstHop != 0)
            pruneCable(firstHop);
        EAL_MarkPruned(run_.Db, prune);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " fm_sigflt - Prune_DFSPath");
        return false;
    }
}

}  // namespace

QzfStepResult ShortestPathSearch(QzfRun& run, QString&, QString&)
{
    try {
        return PathSearch(run).Search();
    } catch (const PruneFailed&) {
        return kQzfFailed;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt cmd_action click");
        return kQzfFailed;
    }
}
