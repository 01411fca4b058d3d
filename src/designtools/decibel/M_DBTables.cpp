/*
 * Turns a table kind, a range and a step into the rows of a decibel conversion table, and derives
 * power and voltage columns from one known value and a resistance. The list builders supply item
 * data that DBTableFill takes as its range and step. The fill must run before DBTableRecalcRows,
 * because a recalculation reads each ratio back from the text the fill stored. The same kind must
 * be passed to both, since it decides which cell holds the ratio and whether cell 2 is power or
 * voltage. No state is kept here between calls; results live in the caller's DBTableArray.
 */
#include "designtools/decibel/M_DBTables.h"

#include <cmath>

#include "platform/vb/VbError.h"
#include "platform/vb/VbFormat.h"

namespace {

// The range list of a ratio table: a negative item data -M stands for the range 1/M to 1.
constexpr int kRatioRanges[] = {1000000, 100000, 10000, 1000, 100, 10, -10, -100, -1000};
// Paired by index with kRatioRanges, so an entry added, removed or moved in one array needs the
// same change in the other.
const char* const kRatioRangeTexts[] = {"1 to 1,000,000", "1 to 100,000", "1 to 10,000", "1 to 1,000", "1 to 100",
                                        "1 to 10",        "0.1 to 1",     "0.01 to 1",   "0.001 to 1"};
constexpr int kDecibelRanges[] = {150, 120, 100, 80, 60, 40, 20};
// Steps of a decibel table in hundredths of a decibel, and their texts.
constexpr int kDecibelSteps[] = {25, 50, 100, 200, 300, 400, 500, 600, 900, 1000, 1200, 1400, 1600, 1800, 2000};
// Paired by index with kDecibelSteps; both arrays must keep the same length and order.
const char* const kDecibelStepTexts[] = {"0.25 dB", "0.5 dB",  "1.0 dB",  "2.0 dB",  "3.0 dB",
                                         "4.0dB",   "5.0 dB",  "6.0 dB",  "9.0 dB",  "10.0 dB",
                                         "12.0 dB", "14.0 dB", "16.0 dB", "18.0 dB", "20.0 dB"};
// Numbers of intervals the range is divided into, not step sizes as in the decibel lists.
constexpr int kRatioSteps[] = {1000, 100, 10};

const QString kDecibels = QStringLiteral("Decibels (dB)");
const QString kPower = QStringLiteral("Calculated Power (Watts)");
const QString kVoltage = QStringLiteral("Calculated Voltage (V)");
const QString kPowerPrompt = QStringLiteral("Enter Power value, Voltage will be calculated using: V = sqrt(P x R)");
const QString kVoltagePrompt = QStringLiteral("Enter Voltage value, Power will be calculated using: P = V² / R");
const QString kResistanceForVoltage =
    QStringLiteral("Enter Resistance value, Voltage will be calculated using: V = sqrt(P x R)");
const QString kResistanceForPower =
    QStringLiteral("Enter Resistance value, Power will be calculated using: P = V² / R");

bool DecibelsFirst(int kind) { return kind == dbKind::DecibelsToPower || kind == dbKind::DecibelsToVoltage; }

// Decibels per decade of the ratio.
double DecibelsPerDecade(int kind) { return DBIsPowerKind(kind) ? 10 : 20; }

QString RangePrefix(int kind)
{
    if (DecibelsFirst(kind))
        return QStringLiteral("dB ");
    return kind == dbKind::PowerToDecibels ? QStringLiteral("Power ") : QStringLiteral("V & I ");
}

// A root that refuses a negative argument, as the run-time's does.
double Sqr(double value)
{
    // std::sqrt would return NaN here and the calculated columns would fill with it; throwing
    // stops the recalculation instead.
    if (value < 0)
        throw VbError(vbErr::InvalidProcedureCall);
    return std::sqrt(value);
}

// Rounds to the nearest whole number, a half to the even one.
int RoundEven(double value) { return int(std::nearbyint(value)); }

// Runs from +halfRange down to -halfRange. The step is only a wish: the number of intervals is
// rounded to a whole number and the interval recomputed, so that the last row lands on the lower
// limit. Range 20 with a 9 dB step gives 40 / 9 = 4.44, hence 4 intervals of 10 dB and 5 rows.
void FillDecibelRows(DBTableArray& data, int kind, double halfRange, double step)
{
    const int last = RoundEven(2 * halfRange / step);
    const double interval = 2 * halfRange / last;
    const bool power = kind == dbKind::DecibelsToPower;
    // ReDim takes the highest row index, so this makes last + 1 rows.
    data.ReDim(last);
    for (int row = 0; row <= last; ++row) {
        // Each row from the top, so that no rounding gathers on the way down.
        const double decibels = halfRange - row * interval;
        const QString pattern = decibels > 0 ? (power ? "+#00.000" : "+##0.000") : (power ? "#00.000" : "##0.000");
        data.setValue(row, 0, Format(decibels, pattern));
        data.setValue(row, 1, Format(std::pow(10.0, decibels / DecibelsPerDecade(kind)), "#.000000000E+000"));
        data.setValue(row, IndexCol, row);
    }
}

// Runs from top down to a ratio of 1 in equal intervals, with a row count that depends on the
// interval. 1000 in 100 steps has interval 10 and 101 rows, the last computed as 0 and shown as 1.
// 100 in 100 steps has interval 1 and 100 rows, ending at 1. 10 in 100 steps has interval 0.1 and
// 100 - 10 + 1 = 91 rows, as 10 - 90 x 0.1 = 1.
void FillRatioRowsUpward(DBTableArray& data, int kind, double top, int steps)
{
    const double interval = top / steps;
    int rowCount = steps;
    if (interval > 1)
        rowCount = steps + 1;
    else if (interval < 1)
        rowCount = RoundEven(steps - 1 / interval + 1);
    data.ReDim(rowCount - 1);
    for (int row = 0; row < rowCount; ++row) {
        const double ratio = top - row * interval;
        // Ratios at or below 1 are shown as exactly 1 and 0 dB, which also keeps the computed 0 of
        // the last row away from the logarithm.
        const bool aboveOne = ratio > 1;
        data.setValue(row, 0, Format(aboveOne ? ratio : 1, "0000000.00########"));
        data.setValue(row, 1, Format(aboveOne ? DecibelsPerDecade(kind) * std::log10(ratio) : 0, "+#00.000"));
        data.setValue(row, IndexCol, row);
    }
}

// Runs from 1 down to 1/divisor in intervals of 1/steps, counted up from the low end so that the
// last row is exactly 1/divisor.
void FillRatioRowsBelowOne(DBTableArray& data, int kind, int divisor, int steps)
{
    const double start = 1.0 / divisor;
    const double interval = 1.0 / steps;
    // Integer division drops the intervals lying below 1/divisor. Divisor 10 with 100 steps leaves
    // 90 intervals, from 1 to 0.1; divisor 1000 with 10 steps drops none.
    const int last = steps - steps / divisor;
    data.ReDim(last);
    for (int row = 0; row <= last; ++row) {
        const double ratio = start + (last - row) * interval;
        // With divisor 1000 and 10 steps the top row computes to 0.001 + 1 = 1.001, so it is held
        // at 1 and 0 dB.
        if (ratio > 1) {
            data.setValue(row, 0, Format(1, "#0.000000000"));
            data.setValue(row, 1, Format(0, "+#00.000"));
        } else {
            data.setValue(row, 0, Format(ratio, "#0.000000000"));
            data.setValue(row, 1, Format(DecibelsPerDecade(kind) * std::log10(ratio), "#00.000"));
        }
        data.setValue(row, IndexCol, row);
    }
}

// The ratio a row stands for, read back from its formatted text.
double RowRatio(const DBTableArray& data, int kind, int row) { return data.Number(row, DBRatioCol(kind)); }

// Cell 2 is power and cell 3 voltage. Direction 1 scales the given power by each row's ratio over
// rr and takes the voltage from it. Direction 2 first turns the given voltage into power: 10 V
// across 50 ohms at rr 2 is 2 W, so the row of ratio 1 gets sqrt(0.5 x 2 x 50) = 7.07 V and 1 W.
void RecalcPower(DBTableArray& data, const DBRecalc& in)
{
    if (in.d == 1 && in.rr != 0) {
        for (int row = 0; row < data.Count(); ++row) {
            const double power = RowRatio(data, in.kind, row) / in.rr * in.v;
            data.setValue(row, CalcColA, power);
            data.setValue(row, CalcColB, Sqr(in.ohms * power));
        }
    } else if (in.d == 2 && in.rr != 0 && in.ohms != 0) {
        const double editedPower = in.v * in.v / in.ohms;
        data.setValue(in.editRow, CalcColA, editedPower);
        for (int row = 0; row < data.Count(); ++row) {
            const double voltage = Sqr(RowRatio(data, in.kind, row) / in.rr * editedPower * in.ohms);
            data.setValue(row, CalcColB, voltage);
            data.setValue(row, CalcColA, voltage * voltage / in.ohms);
        }
    } else {
        // Without a usable ratio or resistance nothing can be scaled, so both columns go to 0; a
        // value given for cell 3 is put back afterwards so that it survives the clearing.
        DBCalcClear(data);
        if (in.d == 2)
            data.setValue(in.editRow, CalcColB, in.v);
    }
}

// The mirror of RecalcPower: cell 2 is voltage and cell 3 power. The ratio scales the voltage
// directly, so power follows its square: 2 W in 50 ohms is 10 V, and a row at half that ratio gets
// 5 V and 0.5 W.
void RecalcVoltage(DBTableArray& data, const DBRecalc& in)
{
    if (in.d == 1 && in.rr != 0) {
        for (int row = 0; row < data.Count(); ++row) {
            const double voltage = RowRatio(data, in.kind, row) / in.rr * in.v;
            data.setValue(row, CalcColA, voltage);
            // A resistance of 0 gives a power of 0 here instead of a division by zero, while the
            // voltage column is still filled.
            data.setValue(row, CalcColB, in.ohms != 0 ? voltage * voltage / in.ohms : 0.0);
        }
    } else if (in.d == 2 && in.rr != 0 && in.ohms != 0) {
        const double editedVoltage = Sqr(in.ohms * in.v);
        data.setValue(in.editRow, CalcColA, editedVoltage);
        for (int row = 0; row < data.Count(); ++row) {
            const double voltage = editedVoltage * (RowRatio(data, in.kind, row) / in.rr);
            data.setValue(row, CalcColA, voltage);
            data.setValue(row, CalcColB, voltage * voltage / in.ohms);
        }
    } else {
        DBCalcClear(data);
        if (in.d == 2)
            data.setValue(in.editRow, CalcColB, in.v);
    }
}

}  // namespace

DBList DBTableKinds()
{
    return {{{"Decibels to Power Ratio", dbKind::DecibelsToPower},
             {"Power Ratio to Decibels", dbKind::PowerToDecibels},
             {"Decibels to Voltage/Current Ratio", dbKind::DecibelsToVoltage},
             {"Voltage/Current Ratio to Decibels", dbKind::VoltageToDecibels}},
            0};
}

DBList DBRangeList(int kind)
{
    DBList list;
    const QString prefix = RangePrefix(kind);
    if (DecibelsFirst(kind)) {
        // QString::arg replaces both occurrences of %1, so a single argument fills in both limits.
        for (int range : kDecibelRanges)
            list.Entries.push_back({prefix + QStringLiteral("Range: -%1 to +%1").arg(range), range});
        // Index 2 is the range of 100 dB either way.
        list.Default = 2;
    } else {
        for (size_t i = 0; i < std::size(kRatioRanges); ++i)
            list.Entries.push_back({prefix + "Ratio: " + kRatioRangeTexts[i], kRatioRanges[i]});
        // Index 3 is the ratio range 1 to 1,000.
        list.Default = 3;
    }
    return list;
}

DBList DBStepList(int kind)
{
    DBList list;
    if (DecibelsFirst(kind)) {
        for (size_t i = 0; i < std::size(kDecibelSteps); ++i)
            list.Entries.push_back({QStringLiteral("Step Size: ") + kDecibelStepTexts[i], kDecibelSteps[i]});
        // Index 3 is the 2.0 dB step; with the default range it gives 101 rows.
        list.Default = 3;
    } else {
        for (int steps : kRatioSteps)
            list.Entries.push_back({QStringLiteral("Steps: %1").arg(steps), steps});
        list.Default = 1;
    }
    return list;
}

// The item data are the codes DBReferenceValue expects and differ from the list positions: for
// voltage kinds, position 1 carries code 3. The default stays at 0, the user entry.
DBList DBReferenceList(int kind)
{
    DBList list;
    list.Entries.push_back({"Reference: User", kReferenceUser});
    if (DBIsPowerKind(kind))
        list.Entries.insert(list.Entries.end(), {{"Reference: dBm", 1}, {"Reference: dBW", 2}});
    else
        list.Entries.insert(list.Entries.end(), {{"Reference: dBmV", 3}, {"Reference: dBV", 4}, {"Reference: dBu", 5}});
    return list;
}

bool DBIsPowerKind(int kind) { return kind == dbKind::DecibelsToPower || kind == dbKind::PowerToDecibels; }

int DBRatioCol(int kind) { return DecibelsFirst(kind) ? 1 : 0; }

double DBReferenceValue(int code)
{
    switch (code) {
    case 1:
    case 3:
        // One milliwatt for code 1 and one millivolt for code 3; the number is shared, the unit is
        // not.
        return 0.001;
    case 2:
    case 4:
        return 1;
    case 5:
        // The voltage of 1 mW in 600 ohms.
        return std::sqrt(0.6);
    default:
        // A user reference has no fixed value, so it yields 0.
        return 0;
    }
}

QStringList DBColumnCaptions(int kind)
{
    const QString ratio = DBIsPowerKind(kind) ? QStringLiteral("Power Ratio") : QStringLiteral("V or I Ratio");
    QStringList captions = DecibelsFirst(kind) ? QStringList{kDecibels, ratio} : QStringList{ratio, kDecibels};
    if (DBIsPowerKind(kind))
        captions << kPower << kVoltage;
    else
        captions << kVoltage << kPower;
    return captions;
}

// Each resistance prompt names the quantity that follows from the current column: beside a power
// value it gives the voltage formula, beside a voltage value the power formula.
DBPrompts DBFamilyPrompts(int kind)
{
    if (DBIsPowerKind(kind))
        return {kPowerPrompt, kResistanceForVoltage, kVoltagePrompt, kResistanceForPower};
    return {kVoltagePrompt, kResistanceForPower, kPowerPrompt, kResistanceForVoltage};
}

// The meaning of step depends on the kind: hundredths of a decibel (25 becomes 0.25) or a number
// of intervals. A negative range -M is passed on as the divisor M. Neither range nor step may be
// 0, since the fills divide by values derived from them.
void DBTableFill(DBTableArray& data, int kind, int range, int step)
{
    if (DecibelsFirst(kind))
        FillDecibelRows(data, kind, range, step / 100.0);
    else if (range >= 1)
        FillRatioRowsUpward(data, kind, range, step);
    else
        FillRatioRowsBelowOne(data, kind, -range, step);
}

void DBTableRecalcRows(DBTableArray& data, const DBRecalc& recalc)
{
    // Direction 0 leaves the calculated cells as they are; emptying them to zeros is the work of
    // DBCalcClear.
    if (recalc.d == 0)
        return;
    if (DBIsPowerKind(recalc.kind))
        RecalcPower(data, recalc);
    else
        RecalcVoltage(data, recalc);
}

void DBCalcClear(DBTableArray& data)
{
    for (int row = 0; row < data.Count(); ++row) {
        data.setValue(row, CalcColA, 0.0);
        data.setValue(row, CalcColB, 0.0);
    }
}

// Neither a decimal point nor a minus sign passes, which keeps typed resistances to whole,
// non-negative numbers.
bool DBParamKeyAccepted(int keyAscii)
{
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 3 || keyAscii == 22 || keyAscii == 24
           || keyAscii == 26;
}

bool DBCellKeyAccepted(int keyAscii, const QString& cellText, const QString& selectedText)
{
    // The length is measured before the key takes effect, so a text of 20 characters still accepts
    // one more and ends at 21.
    if (cellText.trimmed().size() > 20)
        return false;
    // Typing replaces the selection, so a second point is accepted when the existing one is about
    // to go: in 1.5 with .5 selected, the key passes.
    if (keyAscii == '.')
        return cellText.isEmpty() || !cellText.contains(u'.') || selectedText.contains(u'.');
    return DBParamKeyAccepted(keyAscii);
}
