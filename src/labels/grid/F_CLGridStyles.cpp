/*
 * Turns label marks and stored keys into grid colours. The row pass reads the marks by bookmark
 * and lays the result of LabelRowStyle over the style it was given; the cell pass colours three
 * columns by keys held in other columns of the same row.
 */
#include "labels/grid/F_CLGridStyles.h"

DBGridStyle LabelRowStyle(const LabelRowMarks& marks)
{
    DBGridStyle style;
    if (marks.current) {
        style.setBackColor(kLabelCurrentBack);
        style.setForeColor(kLabelCurrentFore);
        return style;
    }
    // Deleted wins over printed because both set the text colour; the tag sets only the
    // background, so a deleted and tagged row shows both.
    if (marks.deleted)
        style.setForeColor(kLabelDeletedFore);
    else if (marks.printed)
        style.setForeColor(kLabelPrintedFore);
    if (marks.tagged)
        style.setBackColor(kLabelTaggedBack);
    return style;
}

CLGridStyler::CLGridStyler(DBGrid* grid, std::function<qint16()> slot)
    : GridStyler(grid, std::move(slot), [](const char* handler) { return QString("f_clgrid - TDbG_MLabs_") + handler; })
{
}

void CLGridStyler::rowStyle(const QByteArray& bookmark, DBGridStyle& style)
{
    LabelRowMarks marks;
    marks.current = isCurrentRow(bookmark);
    // The marks of the current row are not read, since LabelRowStyle ignores them there.
    if (!marks.current) {
        marks.deleted = cellFlag(kColDeleted, bookmark);
        marks.printed = cellFlag(kColPrinted, bookmark);
        marks.tagged = cellFlag(kColTagged, bookmark);
    }
    style.overlay(LabelRowStyle(marks));
}

void CLGridStyler::cellStyle(const QByteArray& bookmark, int col, DBGridStyle& style)
{
    if (col == kColEquipA || col == kColEquipB)
        colours().equipmentStyle(cellKey(col == kColEquipA ? kColEquipAKey : kColEquipBKey, bookmark), style);
    else if (col == kColSignalType)
        colours().signalStyle(cellKey(kColSignalKey, bookmark), style);
}
