/*
 * Carries a grid layout between three places: the row of table C, the slot's entry in gSlotGridCfg
 * and the grid itself. The Loaded flag links the steps: a layout is applied to a grid or written
 * back to the row only once it is set. The column strings hold one character per column, so a
 * layout with fewer columns has to be widened before it is applied. Most failures are logged here
 * and returned as false, but those of TDBG_DBStatSave go to the caller.
 */
#include "labels/grid/M_GridSettings.h"

#include <QVariant>
#include <algorithm>
#include <iterator>

#include "core/data/M_ErrorLog.h"
#include "core/M_XRecSet.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"
#include "recwin/GridLayout.h"

namespace {

// The smallest font size a loaded layout gives the grid.
constexpr qint16 kMinFontSize = 5;

// Negative and too large slots both throw, so no caller gets a reference outside the array.
GridSettings& slotSettings(qint16 slot)
{
    if (slot < 0 || slot >= qint16(std::size(gSlotGridCfg)))
        throw VbError(vbErr::SubscriptOutOfRange);
    return gSlotGridCfg[slot];
}

// A number or flag column; a Null, or a value that is no 16-bit whole number, reads as 0 and is
// logged, so that the database still opens and gets a sound value back at its close.
qint16 integerValue(const dao::Recordset& rs, const QString& column)
{
    const QVariant value = rs.Fields(column).Value();
    bool whole = false;
    const int number = value.toInt(&whole);
    // The cast back to 16 bits finds numbers that do not fit: 40000 would become -25536, which
    // differs, so it is logged as an overflow and read as 0.
    if (!value.isNull() && whole && number == qint16(number))
        return qint16(number);
    const qint32 error = value.isNull() ? vbErr::InvalidUseOfNull : whole ? vbErr::Overflow : vbErr::TypeMismatch;
    ELogErrorQuiet({error, VbErrorText(error) + ": " + column + " read as 0", " TDBG_DBStatLoad"});
    return 0;
}

bool flagValue(const dao::Recordset& rs, const QString& column) { return integerValue(rs, column) != 0; }

// A text column; Null reads as the empty text.
QString textValue(const dao::Recordset& rs, const QString& column) { return rs.Fields(column).Value().toString(); }

// True is stored as -1, the Basic and Jet form of a yes value; flagValue takes any nonzero number
// as true.
void setFlag(dao::Recordset& rs, const QString& column, bool flag)
{
    rs.Fields(column).setValue(qint16(flag ? -1 : 0));
}

constexpr int kLegacyColumnCount = 37;

// 39 characters from 37: the first six, x, the next thirty, y, the last one.
QString widened(const QString& layout, QChar x, QChar y)
{
    // Old columns 0 to 5 keep their place, 6 to 35 move up by one, and 36 becomes 38. That leaves
    // index 6 for x and index 37 for y.
    return layout.left(6) + x + layout.mid(6, 30) + y + layout.mid(36, 1);
}

}  // namespace

bool ShuffleColumns(GridSettings& s)
{
    try {
        const qsizetype length = s.ColVisibility.size();
        // A widened layout has 39 characters and leaves here, so calling this again does no harm.
        // Nothing to widen counts as success.
        if (length != kLegacyColumnCount || s.ColOrder.size() != length || s.ColWidthTens.size() != length
            || s.ColWidthUnits.size() != length)
            return true;
        s.ColVisibility = widened(s.ColVisibility, '+', '-');
        // A character's code is the column's position, counted from 0: 37 and 38 put the two new
        // columns behind the 37 old ones.
        s.ColOrder = widened(s.ColOrder, QChar(37), QChar(38));
        s.ColWidthTens = widened(s.ColWidthTens, s.ColWidthTens.at(1), s.ColWidthTens.at(1));
        s.ColWidthUnits = widened(s.ColWidthUnits, s.ColWidthUnits.at(1), s.ColWidthUnits.at(1));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " ShuffleColumns");
        return false;
    }
}

bool TDBG_ConfigLoad(DBGrid& grid, GridSettings& s)
{
    if (!s.Loaded)
        return false;
    try {
        // Widens the settings themselves and not a copy, so a later save stores the 39-column
        // strings.
        ShuffleColumns(s);
        GridLayoutApply(grid, s);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " TDBG_ConfigLoad");
        return false;
    }
}

bool TDBG_ConfigSave(DBGrid& grid, GridSettings& s)
{
    try {
        GridLayoutTake(grid, s);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " TDBG_ConfigSave");
        return false;
    }
}

bool TDBG_DBStatLoad(dao::Recordset& rs, qint16 slot)
{
    try {
        GridSettings& settings = slotSettings(slot);
        // Cleared first and set again only after the last column is read. If a read throws in
        // between, the slot stays unloaded and TDBG_DBStatSave leaves the stored layout alone.
        settings.Loaded = false;
        settings.FontName = textValue(rs, "SZZGSFN");
        // A size that was unreadable arrives as 0 and becomes 5 here.
        settings.FontSize = std::max(integerValue(rs, "SZZGFS"), kMinFontSize);
        settings.FontBold = flagValue(rs, "SZZGFB");
        settings.FontItalic = flagValue(rs, "SZZGFI");
        settings.FontStrikethrough = flagValue(rs, "SZZGFST");
        settings.FontUnderline = flagValue(rs, "SZZGFU");
        settings.ColVisibility = textValue(rs, "SZZGCV");
        settings.ColOrder = textValue(rs, "SZZGCO");
        settings.ColWidthTens = textValue(rs, "SZZGCWT");
        settings.ColWidthUnits = textValue(rs, "SZZGCWM");
        settings.LeftCol = integerValue(rs, "SZZGCLT");
        settings.Loaded = true;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " TDBG_DBStatLoad");
        return false;
    }
}

bool TDBG_DBStatSave(dao::Recordset& rs, qint16 slot)
{
    // This runs outside any try block, so a bad slot number throws to the caller, while
    // TDBG_DBStatLoad logs it and returns false.
    const GridSettings& settings = slotSettings(slot);
    if (!settings.Loaded)
        return true;
    XSetTextCut(rs, "SZZGSFN", settings.FontName);
    rs.Fields("SZZGFS").setValue(settings.FontSize);
    setFlag(rs, "SZZGFB", settings.FontBold);
    setFlag(rs, "SZZGFI", settings.FontItalic);
    setFlag(rs, "SZZGFST", settings.FontStrikethrough);
    setFlag(rs, "SZZGFU", settings.FontUnderline);
    XSetTextCut(rs, "SZZGCV", settings.ColVisibility);
    XSetTextCut(rs, "SZZGCO", settings.ColOrder);
    XSetTextCut(rs, "SZZGCWT", settings.ColWidthTens);
    XSetTextCut(rs, "SZZGCWM", settings.ColWidthUnits);
    rs.Fields("SZZGCLT").setValue(settings.LeftCol);
    return true;
}
