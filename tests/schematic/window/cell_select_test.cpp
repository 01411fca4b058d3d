/*
 * Checks SchemDecodeCell against a table of cases, each giving a column key, the slots filled in a
 * row, a close-up flag and the expected selection as text. Row turns the slot names into the array
 * the decoder takes, and Described turns the decoder's answer back into one line of text that can
 * be compared whole. Both go through kSlotNames, so a name means the same slot in the input and in
 * the expected text. The codes met on the way are collected and counted at the end.
 */
#include "schematic/window/SchemSelect.h"

#include <QStringList>
#include <gmock/gmock.h>

#include "schematic/model/M_SchemRows.h"

namespace {

// The row's slots by name: equipment E2 ... E6 and cables c21 (E2-E1), c13, c10, c04, c54, c46.
const std::pair<const char*, int> kSlotNames[] = {{"E2", kColE2}, {"c21", kColE2E1}, {"E1", kColE1}, {"c13", kColE1E3},
                                                  {"E3", kColE3}, {"c10", kColE1E0}, {"E0", kColE0}, {"c04", kColE0E4},
                                                  {"E5", kColE5}, {"c54", kColE5E4}, {"E4", kColE4}, {"c46", kColE4E6},
                                                  {"E6", kColE6}};

// Reverse lookup in kSlotNames. A number listed there under no name comes back as "0", which is
// how an absent cable end appears in the expected texts, as in "Cable(0,c21,E1,off)".
QString SlotName(int slot)
{
    for (const auto& [name, col] : kSlotNames)
        if (col == slot)
            return name;
    return "0";
}

// A row holding the named slots (key 100 + slot), the others empty.
std::array<qint32, 20> Row(const QString& present)
{
    // The braces zero all 20 elements, and zero is what marks a slot as empty here.
    std::array<qint32, 20> values{};
    // The order of the names does not matter, since each goes to its own slot. A name must match
    // kSlotNames exactly, case included; otherwise it fills nothing.
    for (const QString& name : present.split(' ', Qt::SkipEmptyParts))
        for (const auto& [slotName, col] : kSlotNames)
            if (name == slotName)
                values[size_t(col)] = 100 + col;
    return values;
}

// "code step object" as the selection table writes them, e.g. "B0 Cable(E2,c21,E1,on) c21".
QString Described(const SchemCellSelection& s)
{
    // An empty code means nothing is selected, so the other fields are not compared in that case.
    if (s.code.isEmpty())
        return "none";
    // The dash remains when the step is neither Equip nor Cable, as in "B2 - E1".
    QString step = "-";
    if (s.step == SchemSelectStep::Equip)
        step = "Equip(" + SlotName(s.equip) + ")";
    else if (s.step == SchemSelectStep::Cable)
        step = QString("Cable(%1,%2,%3,%4)")
                   .arg(SlotName(s.left), SlotName(s.cable), SlotName(s.right), s.show ? "on" : "off");
    // The star comes from isEquip and not from the object's slot, so the flag is tested separately
    // from the slot.
    return s.code + " " + step + " " + SlotName(s.object) + (s.isEquip ? "" : "*");
}

struct Case {
    // One key can lead to several codes depending on the row: "E2_EQ" gives A0 for "E2 E1" but A1
    // for "c21 E1".
    const char* key;
    const char* present;
    // Changes the code for an otherwise equal row: "E1_EQ" with "E2 E1 E3" gives C4 when true and
    // C0 when false.
    bool closeUp;
    const char* expected;  // a cable object is marked with *
};

// Every code of the table, and the cells that select nothing, with the rows that lead to them.
const Case kCases[] = {
    {"E2_EQ", "E2 c21", false, "none"},
    {"E2_EQ", "E2 E1", false, "A0 Equip(E2) E2"},
    {"E2_EQ", "c21 E1", false, "A1 Cable(0,c21,E1,off) c21*"},
    {"E2_EQ", "E1", false, "none"},
    {"E2E1_CID", "c21", false, "none"},
    {"E2E1_A1", "E2 c21 E1", false, "B0 Cable(E2,c21,E1,on) c21*"},
    {"E2E1_T2", "c21 E1", false, "B1 Cable(E2,c21,E1,on) c21*"},
    {"E2E1_A2", "E2 E1", false, "B2 - E1"},
    {"E2E1_T1", "E1", false, "B3 - E1"},
    {"E1_EQ", "c10 E0", false, "C5 Cable(0,c10,E0,off) c10*"},
    {"E1_EQ", "E0", false, "none"},
    {"E1_EQ", "E2 E1 E3", true, "C4 Equip(E1) E1"},
    {"E1_EQ", "E2 E1 E3", false, "C0 Equip(E1) E1"},
    {"E1_EQ", "E2 E1", false, "C1 Equip(E1) E1"},
    {"E1_EQ", "E1 E3", false, "C2 Equip(E1) E1"},
    {"E1_EQ", "E1", false, "C3 Equip(E1) E1"},
    {"E1E3_E1E0_CID", "c10 E0", false, "F8 Cable(E1,c10,E0,on) c10*"},
    {"E1E3_E1E0_CID", "E0", false, "F9 - E0"},
    {"E1E0_A4", "E1 c10 E0", false, "F6 Cable(E1,c10,E0,on) c10*"},
    {"E1E0_A4", "E1 E0", false, "F7 - E1"},
    {"E1E0_A3__E3EQ", "E1 c13 E0", false, "F4 Cable(E1,c13,0,off) c13*"},
    {"E1E0_A4", "E1 c13 E0", false, "none"},
    {"E1E3_E1E0_T1", "E1 c13 E0", false, "F5 Cable(E1,c13,E3,on) c13*"},
    {"E1E0_A3__E3EQ", "E1 E3 E0", false, "F2 Equip(E3) E3"},
    {"E1E0_A4", "E1 E3 E0", false, "none"},
    {"E1E3_E1E0_A1", "E1 E3 E0", false, "F3 - E1"},
    {"E1E0_A3__E3EQ", "E1 c13 E3 E0", false, "F0 Equip(E3) E3"},
    {"E1E0_A4", "E1 c13 E3 E0", false, "none"},
    {"E1E3_E1E0_A2", "E1 c13 E3 E0", false, "F1 Cable(E1,c13,E3,on) c13*"},
    {"E0_EQ", "E1 E4", false, "none"},
    {"E0_EQ", "E1 E0 E4", false, "M0 Equip(E0) E0"},
    {"E0_EQ", "E1 E0", false, "M1 Equip(E0) E0"},
    {"E0_EQ", "E0 E4", false, "M2 Equip(E0) E0"},
    {"E0_EQ", "E0", false, "M3 Equip(E0) E0"},
    {"E0E4_E5E4_CID", "E0 c04", false, "W8 Cable(E0,c04,E4,on) c04*"},
    {"E0E4_E5E4_CID", "E0", false, "W9 - E0"},
    {"E0E4_A1", "E0 c04 E4", false, "W6 Cable(E0,c04,E4,on) c04*"},
    {"E0E4_A1", "E0 E4", false, "W7 - E4"},
    {"E0E4_A2__E5EQ", "E0 c54 E4", false, "W4 Cable(0,c54,E4,off) c54*"},
    {"E0E4_A1", "E0 c54 E4", false, "none"},
    {"E0E4_E5E4_T2", "E0 c54 E4", false, "W5 Cable(0,c54,E4,on) c54*"},
    {"E0E4_A2__E5EQ", "E0 E5 E4", false, "W2 Equip(E5) E5"},
    {"E0E4_A1", "E0 E5 E4", false, "none"},
    {"E0E4_A3__E5E4_A1", "E0 E5 E4", false, "W3 - E4"},
    {"E0E4_A2__E5EQ", "E0 E5 c54 E4", false, "W0 Equip(E5) E5"},
    {"E0E4_A1", "E0 E5 c54 E4", false, "none"},
    {"E0E4_A4__E5E4_A2", "E0 E5 c54 E4", false, "W1 Cable(E5,c54,E4,on) c54*"},
    {"E4_EQ", "E0 c04", false, "X5 Cable(E0,c04,0,off) c04*"},
    {"E4_EQ", "E0", false, "none"},
    {"E4_EQ", "E4 E5 E6", true, "X4 Equip(E4) E4"},
    {"E4_EQ", "E4 E5 E6", false, "X0 Equip(E4) E4"},
    {"E4_EQ", "E4 E6", false, "X1 Equip(E4) E4"},
    {"E4_EQ", "E4 E5", false, "X2 Equip(E4) E4"},
    {"E4_EQ", "E4", false, "X3 Equip(E4) E4"},
    {"E4E6_CID", "c46 E6", false, "none"},
    {"E4E6_A1", "E4 c46 E6", false, "Y0 Cable(E4,c46,E6,on) c46*"},
    {"E4E6_T1", "E4 c46", false, "Y1 Cable(E4,c46,E6,on) c46*"},
    {"E4E6_T2", "E4 E6", false, "Y2 - E4"},
    {"E4E6_A2", "E4", false, "Y3 - E4"},
    {"E6_EQ", "E6", false, "none"},
    {"E6_EQ", "E4 E6 c46", false, "Z0 Equip(E6) E6"},
    {"E6_EQ", "E4 c46", false, "Z1 Cable(E4,c46,0,off) c46*"},
    {"E6_EQ", "E4", false, "none"},
    {"E2E1_A1__unknown", "E1 E2 c21", false, "none"},
};

TEST(SchemCellSelect, EveryCodeOfTheDecisionTable)
{
    QStringList codes;
    for (const Case& c : kCases) {
        const QString got = Described(SchemDecodeCell(c.key, Row(c.present), c.closeUp));
        // A mismatch does not stop the loop, so one run reports every failing case with its key
        // and row.
        EXPECT_EQ(got.toStdString(), std::string(c.expected)) << c.key << " / " << c.present;
        // Takes the text before the first space, "B0" for example, from the actual result and not
        // from the expected one.
        if (got != "none")
            codes << got.section(' ', 0, 0);
    }
    codes.removeDuplicates();
    // By letter: A 2, B 4, C 6, F 10, M 4, W 10, X 6, Y 4 and Z 2. A new code in the table needs
    // this total raised.
    EXPECT_EQ(codes.size(), 48);
}

}  // namespace
