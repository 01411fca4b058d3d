#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

// The records of the shortest-path search between two equipment, one per included equipment,
// with one entry per search pass (0 to 19).  An entry outside those passes raises run-time
// error 9.

inline constexpr qint32 kBFSPassCount = 20;

// A search node: whether its equipment has been reached in each pass.
class OEqTreeData {
public:
    qint32 EquipPC = 0;
    qint32 MyIndex = 0;  // 1-based position in the node table

    qint32 FoundState(qint32 pass) const;
    void setFoundState(qint32 pass, qint32 state);
    void SetAllState(qint32 state);

private:
    std::array<qint32, kBFSPassCount> found_{};
};

// A parent record: from which record, and by which cable, its equipment was reached in each
// pass.  Equ_Parent is -1 and CablePCToHere 0 where it was not reached.
class OEqTreeParent {
public:
    OEqTreeParent();

    qint32 ToEquipPC = 0;
    qint32 MyIndex = 0;  // 1-based position in the parent table

    qint32 Equ_Parent(qint32 pass) const;
    void setEqu_Parent(qint32 pass, qint32 position);
    qint32 CablePCToHere(qint32 pass) const;
    void setCablePCToHere(qint32 pass, qint32 cable);

private:
    std::array<qint32, kBFSPassCount> parent_;
    std::array<qint32, kBFSPassCount> cable_{};
};

// An element of the search queue.
struct OEqQueue {
    qint32 EquPC = 0;
};

// The paths a search found, kept by the schematic window that shows them until the next search:
// the parent records by position, the position of the end's record per pass (-1 where a pass
// found none), the last pass run, whether any pass found a path, and the names of the two ends.
class BFSPathResults {
public:
    BFSPathResults();

    std::vector<OEqTreeParent> IBFS_c_equ_parent;
    qint32 IBFS_Curr_BFSDepth = 0;
    bool IBFS_ShowResult = false;
    QString IBFS_FromEqu;
    QString IBFS_ToEqu;

    void I_SetBFS_Index(qint32 pass, qint32 index);
    qint32 I_GetBFS_Index(qint32 pass) const;
    // The parent record at 1-based `position`; error 9 outside the table.
    const OEqTreeParent& Parent(qint32 position) const;
    OEqTreeParent& Parent(qint32 position);
    // The number of passes whose path index names a path: the paths, which always run from pass 0.
    qint32 PathCount() const;

private:
    std::array<qint32, kBFSPassCount> index_{};
};
