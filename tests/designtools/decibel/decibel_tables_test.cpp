/*
 * Checks the decibel tables, from filling to user input. DBTableFill writes the two fixed columns
 * and a row index for a table kind, range and step; DBTableRecalcRows then derives the two
 * calculated columns from one known value, so it needs a filled table. Other tests cover the lists
 * that offer ranges, steps and references, and the filters for typed keys. Values that cannot be
 * read or calculated raise VbError.
 */
#include <gmock/gmock.h>

#include "designtools/decibel/M_DBTables.h"
#include "platform/vb/VbError.h"

namespace {

// The cell verdict depends on the key, the text and its selected part, the parameter verdict on
// the key alone.
struct DecibelTableCase {
    int key;
    QString text;
    QString selected;
    bool cell;
    bool param;
};

struct FillCase {
    int kind;
    // For the decibel kinds the table runs from plus to minus this many dB. For the ratio kinds it
    // runs from the range down to 1, or, if negative, from 1 down to its reciprocal: -100 ends at
    // 0.01.
    int range;
    // Hundredths of a dB for the decibel kinds, so 200 is 2 dB. For the ratio kinds it divides the
    // range: 1000 with 10 gives steps of 100.
    int step;
    int rows;
    QString firstCell0;
    QString firstCell1;
    QString lastCell0;
    QString lastCell1;
};

TEST(DecibelTable, RowsRunFromTheTopOfTheRangeDownward)
{
    // The row count is the span divided by the step size, rounded, plus one. 100 dB with 2 dB
    // steps: 200 / 2 + 1 = 101. Ratio 1000 in 10 steps: 999 / 100 = 9.99, rounded to 10, gives 11
    // rows. Ratio 10 in 100 steps: 9 / 0.1 + 1 = 91.
    const FillCase cases[] = {
        {dbKind::DecibelsToPower, 100, 200, 101, "+100.000", "1.000000000E+010", "-100.000", "1.000000000E-010"},
        {dbKind::DecibelsToPower, 20, 2000, 3, "+20.000", "1.000000000E+002", "-20.000", "1.000000000E-002"},
        // 40 / 16 = 2.5 rounds to the even 2: the same three rows.
        {dbKind::DecibelsToPower, 20, 1600, 3, "+20.000", "1.000000000E+002", "-20.000", "1.000000000E-002"},
        {dbKind::DecibelsToPower, 150, 25, 1201, "+150.000", "1.000000000E+015", "-150.000", "1.000000000E-015"},
        {dbKind::DecibelsToVoltage, 20, 200, 21, "+20.000", "1.000000000E+001", "-20.000", "1.000000000E-001"},
        {dbKind::PowerToDecibels, 1000, 10, 11, "0001000.00", "+30.000", "0000001.00", "+00.000"},
        {dbKind::PowerToDecibels, 10, 10, 10, "0000010.00", "+10.000", "0000001.00", "+00.000"},
        {dbKind::PowerToDecibels, 10, 100, 91, "0000010.00", "+10.000", "0000001.00", "+00.000"},
        {dbKind::VoltageToDecibels, 1000000, 1000, 1001, "1000000.00", "+120.000", "0000001.00", "+00.000"},
        {dbKind::PowerToDecibels, -100, 10, 11, "1.000000000", "+00.000", "0.010000000", "-20.000"},
        {dbKind::VoltageToDecibels, -10, 10, 10, "1.000000000", "00.000", "0.100000000", "-20.000"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.range << " " << c.step);
        DBTableArray data;
        DBTableFill(data, c.kind, c.range, c.step);
        ASSERT_EQ(data.Count(), c.rows);
        EXPECT_EQ(data.Value(0, 0).toString(), c.firstCell0);
        EXPECT_EQ(data.Value(0, 1).toString(), c.firstCell1);
        EXPECT_EQ(data.Value(c.rows - 1, 0).toString(), c.lastCell0);
        EXPECT_EQ(data.Value(c.rows - 1, 1).toString(), c.lastCell1);
        EXPECT_EQ(data.Value(c.rows - 1, IndexCol).toInt(), c.rows - 1);
        // Filling leaves the calculated columns without a value; they get one only from
        // DBTableRecalcRows.
        EXPECT_FALSE(data.Value(0, CalcColA).isValid());
    }
}

TEST(DecibelTable, MiddleRowsShowTheirValuesWithoutDrift)
{
    DBTableArray data;
    DBTableFill(data, dbKind::DecibelsToPower, 100, 200);
    EXPECT_EQ(data.Value(50, 0).toString(), "00.000");
    EXPECT_EQ(data.Value(50, 1).toString(), "1.000000000E+000");
    EXPECT_EQ(data.Value(49, 0).toString(), "+02.000");
    // Two dB as a power ratio: 10 to the power of 2 / 10 is 1.584893192.
    EXPECT_EQ(data.Value(49, 1).toString(), "1.584893192E+000");
    EXPECT_EQ(data.Value(51, 0).toString(), "-02.000");

    // The same array is filled again and again here, so each fill has to replace the earlier rows.
    // In this table the middle rows show one digit before the point, "+2.000" against "+02.000"
    // above.
    DBTableFill(data, dbKind::DecibelsToVoltage, 100, 200);
    EXPECT_EQ(data.Value(49, 0).toString(), "+2.000");
    EXPECT_EQ(data.Value(50, 0).toString(), "0.000");

    // 300 dB in 33 rows of 9.0909 dB: no row falls on 0 dB.
    DBTableFill(data, dbKind::DecibelsToPower, 150, 900);
    ASSERT_EQ(data.Count(), 34);
    EXPECT_EQ(data.Value(16, 0).toString(), "+04.545");
    EXPECT_EQ(data.Value(17, 0).toString(), "-04.545");

    // A range the step does not divide: every row from the top, none near zero showing "-00.000".
    DBTableFill(data, dbKind::DecibelsToPower, 80, 900);
    for (int row = 0; row < data.Count(); ++row)
        EXPECT_NE(data.Value(row, 0).toString(), "-00.000") << row;

    DBTableFill(data, dbKind::PowerToDecibels, -100, 10);
    // Fits steps of 0.1 counted up from the lowest ratio: 0.01 + 9 * 0.1 = 0.91, with the top row
    // held at 1.
    EXPECT_EQ(data.Value(1, 0).toString(), "0.910000000");
    EXPECT_EQ(data.Value(1, 1).toString(), "-00.410");
}

TEST(DecibelTable, ListsFollowTheTableKind)
{
    const DBList power = DBRangeList(dbKind::PowerToDecibels);
    // Default is a position in Entries, not an item data value.
    EXPECT_EQ(power.Entries[size_t(power.Default)].Text, "Power Ratio: 1 to 1,000");
    EXPECT_EQ(power.Entries.back().ItemData, -1000);
    const DBList voltage = DBRangeList(dbKind::VoltageToDecibels);
    EXPECT_EQ(voltage.Entries.front().Text, "V & I Ratio: 1 to 1,000,000");
    const DBList decibels = DBRangeList(dbKind::DecibelsToVoltage);
    EXPECT_EQ(decibels.Entries[size_t(decibels.Default)].Text, "dB Range: -100 to +100");
    const DBList steps = DBStepList(dbKind::DecibelsToPower);
    ASSERT_EQ(steps.Entries.size(), 15u);
    EXPECT_EQ(steps.Entries[size_t(steps.Default)].Text, "Step Size: 2.0 dB");
    EXPECT_EQ(steps.Entries[5].Text, "Step Size: 4.0dB");
    EXPECT_EQ(DBStepList(dbKind::PowerToDecibels).Entries[1].Text, "Steps: 100");

    const DBList powerRefs = DBReferenceList(dbKind::DecibelsToPower);
    ASSERT_EQ(powerRefs.Entries.size(), 3u);
    EXPECT_EQ(powerRefs.Entries[1].Text, "Reference: dBm");
    const DBList voltageRefs = DBReferenceList(dbKind::VoltageToDecibels);
    ASSERT_EQ(voltageRefs.Entries.size(), 4u);
    EXPECT_EQ(voltageRefs.Entries[3].Text, "Reference: dBu");
    // The item data differs from the position, 5 against 3. It is the number to hand to
    // DBReferenceValue, as the recalculation tests do.
    EXPECT_EQ(voltageRefs.Entries[3].ItemData, 5);
    EXPECT_EQ(DBColumnCaptions(dbKind::VoltageToDecibels),
              QStringList({"V or I Ratio", "Decibels (dB)", "Calculated Voltage (V)", "Calculated Power (Watts)"}));
}

// The opening table (+100 to -100 dB in 2 dB steps): row 45 is +10 dB, 49 +2 dB, 50 0 dB, 51 -2 dB.
DBTableArray OpeningTable(int kind)
{
    DBTableArray data;
    DBTableFill(data, kind, 100, 200);
    return data;
}

TEST(DecibelTable, AReferenceScalesBothCalculatedColumns)
{
    DBTableArray power = OpeningTable(dbKind::DecibelsToPower);
    // The values are the table kind, the calculated column that is given (1 or 2), its value, the
    // ratio of the row it belongs to, the resistance and that row. A reference belongs to 0 dB,
    // hence ratio 1. Here 0.001 W at 50 ohms gives sqrt(0.001 * 50) = 0.2236 V, and +10 dB gives
    // ten times the power.
    DBTableRecalcRows(power, {dbKind::DecibelsToPower, 1, DBReferenceValue(1), 1, 50, 0});
    EXPECT_NEAR(power.Number(50, CalcColA), 0.001, 1e-12);
    EXPECT_NEAR(power.Number(50, CalcColB), 0.2236068, 1e-6);
    EXPECT_NEAR(power.Number(45, CalcColA), 0.01, 1e-11);

    DBTableArray voltage = OpeningTable(dbKind::DecibelsToVoltage);
    // In the voltage table the first calculated column is the voltage and the second the power:
    // 0.7746² / 600 = 0.001 W.
    DBTableRecalcRows(voltage, {dbKind::DecibelsToVoltage, 1, DBReferenceValue(5), 1, 600, 0});
    EXPECT_NEAR(voltage.Number(50, CalcColA), 0.7745967, 1e-6);
    EXPECT_NEAR(voltage.Number(50, CalcColB), 0.001, 1e-9);
    // Without a resistance the power column is 0.
    DBTableRecalcRows(voltage, {dbKind::DecibelsToVoltage, 1, DBReferenceValue(5), 1, 0, 0});
    EXPECT_EQ(voltage.Number(50, CalcColB), 0);
}

TEST(DecibelTable, AUserValueScalesEveryRowByItsRatio)
{
    DBTableArray data = OpeningTable(dbKind::DecibelsToPower);
    const double rr = data.Number(49, 1);
    // The given 2 belongs to the +2 dB row, so each row gets 2 / rr times its own ratio: 2 /
    // 1.5849 = 1.2619 at 0 dB, and once more divided by 1.5849 it is 0.7962 at -2 dB.
    DBTableRecalcRows(data, {dbKind::DecibelsToPower, 1, 2, rr, 0, 49});
    EXPECT_NEAR(data.Number(50, CalcColA), 1.2619, 1e-4);
    EXPECT_NEAR(data.Number(51, CalcColA), 0.7962, 1e-4);
    EXPECT_EQ(data.Number(50, CalcColB), 0);

    // A voltage typed into the power table's voltage column at 50 ohms: the row's power is
    // V² / R, and the other rows follow the power ratio.
    DBTableRecalcRows(data, {dbKind::DecibelsToPower, 2, 10, rr, 50, 49});
    EXPECT_NEAR(data.Number(49, CalcColA), 2, 1e-9);
    EXPECT_NEAR(data.Number(49, CalcColB), 10, 1e-9);
    EXPECT_NEAR(data.Number(50, CalcColA), 2 / rr, 1e-9);

    DBTableArray voltage = OpeningTable(dbKind::DecibelsToVoltage);
    const double vr = voltage.Number(49, 1);
    // The other way round: 0.5 W at 50 ohms is sqrt(0.5 * 50) = 5 V. The voltage scales by the row
    // ratio, the power by its square.
    DBTableRecalcRows(voltage, {dbKind::DecibelsToVoltage, 2, 0.5, vr, 50, 49});
    EXPECT_NEAR(voltage.Number(49, CalcColA), 5, 1e-9);
    EXPECT_NEAR(voltage.Number(50, CalcColA), 5 / vr, 1e-9);
    EXPECT_NEAR(voltage.Number(50, CalcColB), 25 / vr / vr / 50, 1e-9);
}

TEST(DecibelTable, AnEditedSecondColumnWithoutResistanceClearsTheColumnsAndKeepsTheValue)
{
    for (int kind : {dbKind::DecibelsToPower, dbKind::DecibelsToVoltage}) {
        DBTableArray data = OpeningTable(kind);
        // This first run fills both columns with numbers, so that the zeros checked below can only
        // come from the second run.
        DBTableRecalcRows(data, {kind, 1, 3, 1, 50, 0});
        // Without a resistance volts and watts cannot be converted into each other, so nothing can
        // be scaled from the typed 7. It alone survives, in its own cell.
        DBTableRecalcRows(data, {kind, 2, 7, data.Number(10, 1), 0, 10});
        EXPECT_EQ(data.Number(0, CalcColA), 0);
        EXPECT_EQ(data.Number(11, CalcColB), 0);
        EXPECT_EQ(data.Number(10, CalcColA), 0);
        EXPECT_EQ(data.Number(10, CalcColB), 7);
    }
}

TEST(DecibelTable, KeyFiltersTakeNumbersOnly)
{
    const QString longText(21, u'1');
    // Selected text counts as replaced: a dot is refused in "1.2", but accepted when "1." is
    // selected, since only "2" would remain. A digit is still taken after 20 characters and
    // refused after 21.
    const DecibelTableCase cases[] = {
        {'7', "", "", true, true},        {8, "12", "", true, true},
        {22, "12", "", true, true},       {'a', "", "", false, false},
        {'-', "", "", false, false},      {'.', "", "", true, false},
        {'.', "12", "", true, false},     {'.', "1.2", "", false, false},
        {'.', "1.2", "1.", true, false},  {'5', QString(20, u'1'), "", true, true},
        {'5', longText, "", false, true}, {8, longText, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.text.toStdString());
        EXPECT_EQ(DBCellKeyAccepted(c.key, c.text, c.selected), c.cell);
        EXPECT_EQ(DBParamKeyAccepted(c.key), c.param);
    }
}

TEST(DecibelTable, CellsOutsideTheTableOrNotNumericRaise)
{
    DBTableArray data = OpeningTable(dbKind::DecibelsToPower);
    // The opening table has rows 0 to 100, so 101 is the first one outside.
    EXPECT_THROW(data.Number(101, 0), VbError);
    data.setValue(3, CalcColA, "abc");
    EXPECT_THROW(data.Number(3, CalcColA), VbError);
    // A negative power has no voltage: the recalculation stops where it stands.
    EXPECT_THROW(DBTableRecalcRows(data, {dbKind::DecibelsToPower, 1, -4, 1, 50, 0}), VbError);
    EXPECT_LT(data.Number(0, CalcColA), 0);
    EXPECT_FALSE(data.Value(1, CalcColA).isValid());
}

}  // namespace
