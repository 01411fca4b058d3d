/*
 * Holds the per-pass records of a path search and the table of its results. The accessors that
 * take a pass go through PassSlot, so a bad pass raises an error instead of touching memory
 * outside the arrays.
 */
#include "faultfind/OEqTree.h"

#include "platform/vb/VbError.h"

namespace {

size_t PassSlot(qint32 pass)
{
    if (pass < 0 || pass >= kBFSPassCount)
        throw VbError(vbErr::SubscriptOutOfRange);
    return size_t(pass);
}

}  // namespace

qint32 OEqTreeData::FoundState(qint32 pass) const { return found_[PassSlot(pass)]; }

void OEqTreeData::setFoundState(qint32 pass, qint32 state) { found_[PassSlot(pass)] = state; }

void OEqTreeData::SetAllState(qint32 state) { found_.fill(state); }

// parent_ has no initialiser in the class, and 0 would not read as "not reached", so it is filled
// with -1.
OEqTreeParent::OEqTreeParent() { parent_.fill(-1); }

qint32 OEqTreeParent::Equ_Parent(qint32 pass) const { return parent_[PassSlot(pass)]; }

void OEqTreeParent::setEqu_Parent(qint32 pass, qint32 position) { parent_[PassSlot(pass)] = position; }

qint32 OEqTreeParent::CablePCToHere(qint32 pass) const { return cable_[PassSlot(pass)]; }

void OEqTreeParent::setCablePCToHere(qint32 pass, qint32 cable) { cable_[PassSlot(pass)] = cable; }

BFSPathResults::BFSPathResults() = default;

void BFSPathResults::I_SetBFS_Index(qint32 pass, qint32 index) { index_[PassSlot(pass)] = index; }

qint32 BFSPathResults::I_GetBFS_Index(qint32 pass) const { return index_[PassSlot(pass)]; }

const OEqTreeParent& BFSPathResults::Parent(qint32 position) const
{
    // Positions count from 1: with three records, 1 to 3 pass and 3 reads element 2. An empty
    // table refuses every position.
    if (position < 1 || position > qint32(IBFS_c_equ_parent.size()))
        throw VbError(vbErr::SubscriptOutOfRange);
    return IBFS_c_equ_parent[size_t(position - 1)];
}

OEqTreeParent& BFSPathResults::Parent(qint32 position)
{
    return const_cast<OEqTreeParent&>(std::as_const(*this).Parent(position));
}

qint32 BFSPathResults::PathCount() const
{
    if (!IBFS_ShowResult)
        return 0;
    // Later passes are left out because index_ starts at 0, which would count as a path.
    qint32 count = 0;
    for (qint32 pass = 0; pass <= IBFS_Curr_BFSDepth && pass < kBFSPassCount; ++pass)
        if (index_[size_t(pass)] >= 0)
            ++count;
    return count;
}
