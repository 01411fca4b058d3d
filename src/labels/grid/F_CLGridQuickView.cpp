/*
 * Gives the quick view its rules for the label grid as two stateless callbacks, one naming the
 * columns that go with a given column and one turning a column's value into the text shown.
 */
#include "labels/grid/F_CLGridQuickView.h"

#include "platform/ui/DBGrid.h"

namespace {

constexpr int kColFlow = 5;
constexpr int kColFirstMark = 27;  // Printed, Reported, Deleted, Tagged
constexpr int kColLastMark = 30;

std::vector<int> refreshGroup(int colIndex)
{
    switch (colIndex) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 8:
    case 9:
    case 10:
        return {8, 1, 9, 2, 10, 3, 0, 7, 5};
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        return {12, 13, 14, 15, 16, 17};
    default:
        // A column outside both groups stands alone: column 20 gives {20}.
        return {colIndex};
    }
}

QString flowText(const QVariant& value)
{
    switch (value.toInt()) {
    case 1:
        return QStringLiteral("A to B");
    case 2:
        return QStringLiteral("B to A");
    default:
        return QStringLiteral("A To/From B");
    }
}

QString yesNoText(const QVariant& value)
{
    // A mark counts as set when stored as -1 or as 1; an empty value converts to 0 and reads "No".
    return value.toInt() == -1 || value.toInt() == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString boxText(const DBGridColumn& column, int col)
{
    if (col == kColFlow)
        return flowText(column.Value());
    if (col >= kColFirstMark && col <= kColLastMark)
        return yesNoText(column.Value());
    return column.Text();
}

}  // namespace

QuickViewRules CLQuickViewRules() { return {refreshGroup, boxText, QStringLiteral("f_clgrid - ")}; }
