/*
 * Holds the fixed tables of the drawing grid and the lookups on them. A view type comes from the
 * two display flags; it then picks the string of header letters to show and the column count, and
 * each letter leads to its slot index. Those three tables must be changed together.
 */
#include "schematic/model/M_SchemGrid.h"

#include "core/data/StatusLine.h"

// The index in this table is the slot number, so the order matters. Letters are case-sensitive:
// 'A' is slot 0, 'a' is slot 26.
const std::array<SchemVisualSlot, kSchemSlotCount> kSchemVisualSlots{{
    {"E2_EQ", 'A', true},         {"E2E1_A1", 'B', false},
    {"E2E1_T1", 'C', false},      {"E2E1_CID", 'D', false},
    {"E2E1_T2", 'E', false},      {"E2E1_A2", 'F', false},
    {"E1_EQ", 'G', true},         {"E1E3_E1E0_A1", 'H', false},
    {"E1E3_E1E0_T1", 'I', false}, {"E1E3_E1E0_CID", 'J', false},
    {"E1E3_E1E0_T2", 'K', false}, {"E1E3_E1E0_A2", 'L', false},
    {"E1E0_A3__E3EQ", 'M', true}, {"E1E0_A4", 'N', false},
    {"E0_EQ", 'O', true},         {"E0E4_A1", 'P', false},
    {"E0E4_A2__E5EQ", 'Q', true}, {"E0E4_A3__E5E4_A1", 'R', false},
    {"E0E4_E5E4_T1", 'S', false}, {"E0E4_E5E4_CID", 'T', false},
    {"E0E4_E5E4_T2", 'U', false}, {"E0E4_A4__E5E4_A2", 'V', false},
    {"E4_EQ", 'W', true},         {"E4E6_A1", 'X', false},
    {"E4E6_T1", 'Y', false},      {"E4E6_CID", 'Z', false},
    {"E4E6_T2", 'a', false},      {"E4E6_A2", 'b', false},
    {"E6_EQ", 'c', true},
}};

namespace {

// The visual slots each view type shows, left to right.
const char* const kLayouts[] = {"GNOPW", "AFGLMNOPQRWXc", "GHIJKNOPSTUVW", "ABCDEFGHIJKLMNOPQRSTUVWXYZabc"};

bool KnownViewType(qint32 viewType) { return viewType >= 0 && viewType <= 3; }

}  // namespace

int SchemSlotOfLetter(char letter)
{
    for (int slot = 0; slot < kSchemSlotCount; ++slot)
        if (kSchemVisualSlots[size_t(slot)].header == letter)
            return slot;
    return -1;
}

bool SchemIsLineSlot(char letter) { return QByteArrayView("BFHLNPRVXb").contains(letter); }

// The flags are -1 for true and 0 for false. Any other closeUp gives view type 0, whatever
// cableData says.
qint32 SchemGetViewType(qint16 closeUp, qint16 cableData)
{
    XPromptPercent(0);
    qint32 viewType = 0;
    if (closeUp == -1)
        viewType = cableData == -1 ? 2 : 0;
    else if (closeUp == 0)
        viewType = cableData == -1 ? 3 : 1;
    XPromptPercent(100);
    return viewType;
}

QByteArray SchemViewLetters(qint32 viewType) { return kLayouts[KnownViewType(viewType) ? viewType : 0]; }

int SchemViewColumnCount(qint32 viewType)
{
    // Each count is kSchemDataCols plus the letters of the layout: 19 + 5, 19 + 13, 19 + 13 and 19
    // + 29.
    static constexpr int columnsOfView[] = {24, 32, 32, 48};
    return columnsOfView[KnownViewType(viewType) ? viewType : 0];
}
