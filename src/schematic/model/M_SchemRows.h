#pragma once
#include <QtGlobal>
#include <vector>

#include "schematic/model/SchemRowStore.h"

namespace dao {
class Database;
}

// Columns of the row store and of the drawing's data columns.
enum SchemDataCol : int {
    kColRowNumber = 0,
    kColE2 = 6,
    kColE2E1 = 7,
    kColE1 = 8,
    kColE1E3 = 9,
    kColE3 = 10,
    kColE1E0 = 11,
    kColE0 = 12,
    kColE0E4 = 13,
    kColE5 = 14,
    kColE5E4 = 15,
    kColE4 = 16,
    kColE4E6 = 17,
    kColE6 = 18,
};

// The S_C_H_ field that stores each row-store column 6 to 18, in column order.
inline constexpr const char* kSchemSlotFields[] = {"DCI_E2_EQU_", "DCI_E2_E1_CAB_", "DCI_E1_EQU_", "DCI_E1_E3_CAB_",
                                                   "DCI_E3_EQU_", "DCI_E1_E0_CAB_", "DCI_E0_EQU_", "DCI_E0_E4_CAB_",
                                                   "DCI_E5_EQU_", "DCI_E5_E4_CAB_", "DCI_E4_EQU_", "DCI_E4_E6_CAB_",
                                                   "DCI_E6_EQU_"};
inline constexpr const char* kSchemRowNumberField = "DCI_RI_";

// The stored drawing's rows (S_C_H_) in their order: the row number and data columns 6 to 18,
// empty values as 0.
std::vector<SchemRowStore::Row> SchemReadStoredRows(dao::Database& db);

// The row of the block of rows holding `key` in `keyCol` where the next entry of `targetCol`
// goes: the block's first row for its first entry, else `step` rows below the last filled one
// (the block grows downward when that passes the last row).  False when no row holds the key.
bool SchemFindRowSlot(SchemRowStore& store, int keyCol, qint32 key, int targetCol, int step, int& row);

// Lays out the drawing around the equipment `centre` and stores it in S_C_H_: the sources (E1)
// with what feeds them (E2) and their branches (E3, unless `noBranches`) on the left, the
// destinations (E4) with their branches (E5) and what they feed (E6) on the right; the
// close-up view (`closeUp` true) lays out E1, E0 and E4 only.  Every cable is first unmarked
// (A.LZZPS = 0), the drawn ones are marked.  A centre of 0 or less stores nothing.  False after
// a logged failure, with the database as it was.  `rowsChanged`, when given, tells whether the
// stored rows were replaced (they are left alone when they hold the new layout already).
bool SchemCreateDataStructX_1(qint16 closeUp, qint16 noBranches, dao::Database& db, qint32 centre,
                              bool* rowsChanged = nullptr);
