/*
 * Builds the equipment grid's columns and arranges them from two strings in the slot's record, one
 * with a letter per column for visibility and order, the other with a character per column for
 * width. On a rebuild EQGridInit makes the columns, then adds the second split, and only then
 * applies layout and widths, because both act on the columns and splits that exist by then.
 * EQGridWidthString turns the present widths back into such a string.
 */
#include "equipment/M_EQGrid.h"

#include <algorithm>
#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/m_equipment.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/VbColour.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kFirstHiddenColumn = kEQDataColumnCount;  // colours and key
constexpr int kWidthCodeBase = 48;
constexpr int kWidthCodeMax = 122;  // "z"
constexpr int kWidthUnitTwips = 100;

// The longest text each column takes (0: no limit), following the field sizes of TEQ.
constexpr int kMaxLength[kEQColumnCount] = {30, 30, 30, 255, 30, 255, 0,  0,   30, 0,  30, 0, 30, 30,
                                            30, 30, 30, 30,  30, 30,  30, 255, 30, 30, 30, 0, 0,  0};

void buildColumns(DBGrid& grid)
{
    grid.setAllowAddNew(false);
    grid.setAllowDelete(false);
    grid.setAllowUpdate(false);
    grid.ClearFields();
    // The grid goes back to one split here, since EQGridInit adds the second after each rebuild.
    while (grid.SplitCount() > 1)
        grid.RemoveSplit();
    grid.Columns().Clear();
    QStringList fields;
    for (int i = 0; i < kEQColumnCount; ++i)
        fields << gEQColField[size_t(i)];
    grid.Columns().Append(fields);
    for (int i = 0; i < kEQColumnCount; ++i) {
        DBGridColumn& column = grid.Columns()(i);
        column.setCaption(gEQColCaption[size_t(i)]);
        column.setDataWidth(kMaxLength[i]);
        column.setButton(i <= 1);
        column.setFetchStyle(i == kNameColumn);
        if (i >= 2 && i < kFirstHiddenColumn)
            column.setBackColor(VbColorToQColor(kEQReadOnlyColour));
        column.setVisible(i < kFirstHiddenColumn);
    }
}

// Split 0 shows the name alone; split 1 every shown column but the name in the layout's order.
void applyLayout(DBGrid& grid, const QString& layout)
{
    const int count = grid.Columns().Count();
    const bool twoSplits = grid.SplitCount() > 1;
    // Maps each position to its column, the reverse of what the letters give, so that the orders
    // can be set from left to right; -1 marks a position no letter names.
    std::vector<int> columnAt(size_t(layout.size()), -1);
    for (int i = 0; i < count; ++i) {
        if (twoSplits)
            grid.setSplitColumnVisible(0, i, i == kNameColumn);
        // The name and the hidden columns stay out of the last split whatever their letter says.
        const bool ownColumn = i != kNameColumn && i < kFirstHiddenColumn;
        if (i < layout.size()) {
            bool shown = false;
            qint16 order = 0;
            EQ_ColLetterDecode(layout.mid(i, 1), shown, order);
            // An order outside the layout would index past columnAt, so such a column keeps the
            // order it has.
            if (order >= 0 && order < layout.size())
                columnAt[size_t(order)] = i;
            grid.setSplitColumnVisible(grid.SplitCount() - 1, i, shown && ownColumn);
        } else {
            // Columns beyond the end of a short layout are shown and keep their order.
            grid.setSplitColumnVisible(grid.SplitCount() - 1, i, ownColumn);
        }
    }
    for (size_t position = 0; position < columnAt.size(); ++position)
        if (columnAt[position] >= 0)
            grid.Columns(columnAt[position]).setOrder(int(position));
}

void applyWidths(DBGrid& grid, qint16 slot)
{
    // A reference into the slot's record, so clearing it below drops the stored string too and the
    // failure is not logged again at the next call.
    QString& widths = gDBSlots[slot].EQCORWID;
    if (widths.size() != grid.Columns().Count()) {
        if (!widths.isEmpty())
            ELogFailure(0, "Equipment column widths of the wrong length were dropped: " + widths, "EQGridInit");
        widths.clear();
        return;
    }
    // The character "B" has code 66, which gives 66 - 48 = 18 units or 1800 twips.
    for (int i = 0; i < widths.size(); ++i)
        grid.Columns(i).setWidth((widths[i].unicode() - kWidthCodeBase) * kWidthUnitTwips);
}

}  // namespace

bool EQ_ColLayoutValid(const QString& layout)
{
    if (layout.size() > kEQDataColumnCount)
        return false;
    // Sorted, the letters must equal the start of the default, so each occurs exactly once: if the
    // default began with ABC, "CAB" would pass and "AAB" would not. This relies on the default
    // being in ascending order. A short or empty layout can pass as well.
    QString letters = layout.toUpper();
    std::sort(letters.begin(), letters.end());
    return letters == kEQDefaultColumnLayout.left(layout.size());
}

QString EQ_SlotColLayout(qint16 slot)
{
    QString& layout = gDBSlots[slot].EQCORVIS;
    if (!EQ_ColLayoutValid(layout)) {
        ELogFailure(0, "A damaged equipment column layout was replaced by the default: " + layout, "EQGridInit");
        layout = kEQDefaultColumnLayout;
    }
    return layout;
}

bool EQGridInit(DBGrid& grid, bool rebuild, qint16 slot)
{
    try {
        if (rebuild) {
            buildColumns(grid);
            if (!VItemEQIOMode(grid.Columns(6).valueItems()))
                return false;
            grid.Columns(6).ValueItemsChanged();
            grid.AddSplit();
            grid.setSplitSize(0, kEQNameSplitTwips);
        }
        const QString layout = EQ_SlotColLayout(slot);
        // An empty layout counts as valid and leaves visibility and order as the grid has them.
        if (!layout.isEmpty())
            applyLayout(grid, layout);
        applyWidths(grid, slot);
        grid.HoldFields();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("EQGridInit"));
        return false;
    }
}

bool VItemEQIOMode(ValueItems& column)
{
    column.Clear();
    column.Presentation = ValuePresentation::ComboBox;
    column.Translate = true;
    column.Validate = true;
    column.MaxComboItems = 3;
    column.Add(0, QStringLiteral("Ignore Errors"));
    column.Add(1, QStringLiteral("Warn if Error"));
    column.Add(2, QStringLiteral("Stop on Error"));
    return true;
}

QString EQGridWidthString(DBGrid& grid)
{
    QString widths;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        const double hundreds = double(grid.Columns(i).Width()) / kWidthUnitTwips;
        // Widths are rounded to whole hundreds of twips: 1840 gives 18 and code 66, "B", which
        // reads back as 1800. The clamp caps the stored width at 122 - 48 = 74 units, or 7400
        // twips, so a wider column comes back narrower.
        const int code = int(std::nearbyint(hundreds)) + kWidthCodeBase;
        widths += QChar(std::clamp(code, kWidthCodeBase, kWidthCodeMax));
    }
    return widths;
}
