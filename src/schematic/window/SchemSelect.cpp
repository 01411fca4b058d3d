#include "schematic/window/SchemSelect.h"

#include <QHash>

#include "schematic/model/M_SchemRows.h"

namespace {

enum class Group { None, A, B, C, F, M, W, X, Y, Z };

Group GroupOf(const QString& key)
{
    static const QHash<QString, Group> groups = {
        {"E2_EQ", Group::A},         {"E2E1_A1", Group::B},
        {"E2E1_T1", Group::B},       {"E2E1_CID", Group::B},
        {"E2E1_T2", Group::B},       {"E2E1_A2", Group::B},
        {"E1_EQ", Group::C},         {"E1E3_E1E0_A1", Group::F},
        {"E1E3_E1E0_T1", Group::F},  {"E1E3_E1E0_CID", Group::F},
        {"E1E3_E1E0_T2", Group::F},  {"E1E3_E1E0_A2", Group::F},
        {"E1E0_A3__E3EQ", Group::F}, {"E1E0_A4", Group::F},
        {"E0_EQ", Group::M},         {"E0E4_A1", Group::W},
        {"E0E4_A2__E5EQ", Group::W}, {"E0E4_A3__E5E4_A1", Group::W},
        {"E0E4_E5E4_T1", Group::W},  {"E0E4_E5E4_CID", Group::W},
        {"E0E4_E5E4_T2", Group::W},  {"E0E4_A4__E5E4_A2", Group::W},
        {"E4_EQ", Group::X},         {"E4E6_A1", Group::Y},
        {"E4E6_T1", Group::Y},       {"E4E6_CID", Group::Y},
        {"E4E6_T2", Group::Y},       {"E4E6_A2", Group::Y},
        {"E6_EQ", Group::Z},
    };
    return groups.value(key, Group::None);
}

SchemCellSelection Equip(const char* code, int equip)
{
    return {code, SchemSelectStep::Equip, equip, kNoSlot, kNoSlot, kNoSlot, false, equip, true};
}

SchemCellSelection Cable(const char* code, int left, int cable, int right, bool show)
{
    return {code, SchemSelectStep::Cable, kNoSlot, left, cable, right, show, cable, false};
}

// A code without a selection step that stands for an equipment.
SchemCellSelection Run(const char* code, int equip)
{
    return {code, SchemSelectStep::None, kNoSlot, kNoSlot, kNoSlot, kNoSlot, false, equip, true};
}

// Column groups F and W: the run from a side equipment (E1, E4) towards the centre, with the
// branch (E3, E5) and its cable that the run's cells may also stand for.
struct BranchRun {
    char letter;
    int near, run, centre, branch, branchCable;
    const char* branchKey;  // the cell that shows the branch equipment
    const char* centreKey;  // the cell next to the centre, part of the run alone
};

// A row's stored values as a column group sees them: which slots hold something, and the codes of
// the group's cells (its letter and a digit).
struct GroupCells {
    char letter;
    const std::array<qint32, 20>& v;
    bool has(int slot) const { return v[size_t(slot)] > 0; }
    QByteArray code(int digit) const { return QByteArray(1, letter) + QByteArray::number(digit); }
};

SchemCellSelection DecodeBranchRun(const BranchRun& g, const QString& key, const std::array<qint32, 20>& v)
{
    const GroupCells cells{g.letter, v};
    const auto equip = [&](int digit, int slot) { return Equip(cells.code(digit).constData(), slot); };
    const auto run = [&](int digit, int slot) { return Run(cells.code(digit).constData(), slot); };
    const auto cable = [&](int digit, int left, int c, int right, bool show) {
        return Cable(cells.code(digit).constData(), left, c, right, show);
    };
    const bool onF = g.letter == 'F';
    // The run's cable is drawn from E1 to E0 (F) or from E0 to E4 (W).
    const auto runCable = [&](int digit) {
        return onF ? cable(digit, g.near, g.run, g.centre, true) : cable(digit, g.centre, g.run, g.near, true);
    };
    if (!cells.has(g.near))
        return cells.has(g.run) ? runCable(8) : run(9, g.centre);
    const bool branchCell = key == QLatin1String(g.branchKey), centreCell = key == QLatin1String(g.centreKey);
    // The branch cable's ends as drawn: from E1 to E3 (F), from E5 to E4 (W).
    const auto branchCable = [&](int digit, int branchEnd, bool show) {
        return onF ? cable(digit, g.near, g.branchCable, branchEnd, show)
                   : cable(digit, branchEnd, g.branchCable, g.near, show);
    };
    if (!cells.has(g.branch)) {
        if (!cells.has(g.branchCable))
            return cells.has(g.run) ? runCable(6) : run(7, g.near);
        if (branchCell)
            return branchCable(4, kNoSlot, false);
        if (centreCell)
            return {};
        return branchCable(5, onF ? g.branch : kNoSlot, true);
    }
    if (centreCell)
        return {};
    if (!cells.has(g.branchCable))
        return branchCell ? equip(2, g.branch) : run(3, g.near);
    return branchCell ? equip(0, g.branch) : branchCable(1, g.branch, true);
}

// Column groups C and X: a side equipment (E1, E4) with its outer (E2, E6) and branch (E3, E5)
// neighbours; without it, the free end of the cable from the centre.
SchemCellSelection DecodeSide(char letter, int side, int outer, int branch, int runCable, bool fromCentre,
                              const std::array<qint32, 20>& v, bool closeUp)
{
    const GroupCells cells{letter, v};
    if (!cells.has(side)) {
        if (!cells.has(runCable))
            return {};
        return fromCentre ? Cable(cells.code(5).constData(), kColE0, runCable, kNoSlot, false)
                          : Cable(cells.code(5).constData(), kNoSlot, runCable, kColE0, false);
    }
    const bool withOuter = cells.has(outer), withBranch = cells.has(branch);
    const int digit = closeUp ? 4 : withOuter && withBranch ? 0 : withOuter ? 1 : withBranch ? 2 : 3;
    return Equip(cells.code(digit).constData(), side);
}

// Column groups B and Y: the run between a side equipment and its outer equipment.
SchemCellSelection DecodeOuterRun(char letter, int side, int runCable, int outer, bool outerLeft,
                                  const std::array<qint32, 20>& v)
{
    const GroupCells cells{letter, v};
    if (!cells.has(side))
        return {};
    if (cells.has(runCable)) {
        const int digit = cells.has(outer) ? 0 : 1;
        return outerLeft ? Cable(cells.code(digit).constData(), outer, runCable, side, true)
                         : Cable(cells.code(digit).constData(), side, runCable, outer, true);
    }
    return Run(cells.code(cells.has(outer) ? 2 : 3).constData(), side);
}

// Column groups A and Z: the outer equipment, or the free end of the cable towards it.
SchemCellSelection DecodeOuter(char letter, int side, int runCable, int outer, bool outerLeft,
                               const std::array<qint32, 20>& v)
{
    const GroupCells cells{letter, v};
    if (!cells.has(side))
        return {};
    if (cells.has(outer))
        return Equip(cells.code(0).constData(), outer);
    if (cells.has(runCable))
        return outerLeft ? Cable(cells.code(1).constData(), kNoSlot, runCable, side, false)
                         : Cable(cells.code(1).constData(), side, runCable, kNoSlot, false);
    return {};
}

}  // namespace

SchemCellSelection SchemDecodeCell(const QString& colKey, const std::array<qint32, 20>& v, bool closeUp)
{
    switch (GroupOf(colKey)) {
    case Group::A:
        return DecodeOuter('A', kColE1, kColE2E1, kColE2, true, v);
    case Group::B:
        return DecodeOuterRun('B', kColE1, kColE2E1, kColE2, true, v);
    case Group::C:
        return DecodeSide('C', kColE1, kColE2, kColE3, kColE1E0, false, v, closeUp);
    case Group::F:
        return DecodeBranchRun({'F', kColE1, kColE1E0, kColE0, kColE3, kColE1E3, "E1E0_A3__E3EQ", "E1E0_A4"}, colKey,
                               v);
    case Group::M: {
        if (v[kColE0] <= 0)
            return {};
        const bool e1 = v[kColE1] > 0, e4 = v[kColE4] > 0;
        return Equip(e1 && e4 ? "M0" : e1 ? "M1" : e4 ? "M2" : "M3", kColE0);
    }
    case Group::W:
        return DecodeBranchRun({'W', kColE4, kColE0E4, kColE0, kColE5, kColE5E4, "E0E4_A2__E5EQ", "E0E4_A1"}, colKey,
                               v);
    case Group::X:
        return DecodeSide('X', kColE4, kColE6, kColE5, kColE0E4, true, v, closeUp);
    case Group::Y:
        return DecodeOuterRun('Y', kColE4, kColE4E6, kColE6, false, v);
    case Group::Z:
        return DecodeOuter('Z', kColE4, kColE4E6, kColE6, false, v);
    case Group::None:
        break;
    }
    return {};
}
