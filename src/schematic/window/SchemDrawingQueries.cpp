#include "schematic/window/SchemDrawingQueries.h"

#include "core/data/M_ErrorLog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "schematic/model/M_SchemRows.h"

namespace {

// A drawing slot: its stored field and the key and header letter of the visual column that shows
// it.
struct DrawnSlot {
    int dataCol;
    const char* visualKey;
};

// The cable slots in the order a cable is looked for.
constexpr DrawnSlot kCableSlots[] = {
    {kColE2E1, "E2E1_A2"}, {kColE1E3, "E1E3_E1E0_A2"},     {kColE1E0, "E1E0_A4"},
    {kColE0E4, "E0E4_A1"}, {kColE5E4, "E0E4_A3__E5E4_A1"}, {kColE4E6, "E4E6_A1"},
};
// The equipment slots in the order an equipment's first box is looked for.
constexpr DrawnSlot kEquipFindSlots[] = {
    {kColE0, "E0_EQ"}, {kColE1, "E1_EQ"}, {kColE2, "E2_EQ"},         {kColE3, "E1E0_A3__E3EQ"},
    {kColE4, "E4_EQ"}, {kColE6, "E6_EQ"}, {kColE5, "E0E4_A2__E5EQ"},
};
// A test of a drawing's rows for a key.
using RowsHold = bool (*)(const dao::RecordsetPtr& rows, qint32 key, qint16& found);

// Whether some drawing row of the slot's schematic holds the key in one of the slots.
bool IsInSchem(qint16 slot, qint32 key, RowsHold holds, qint16& found, const char* source)
{
    found = 0;
    if (key <= 0)
        return false;
    try {
        dao::RecordsetPtr rows;
        if (!IsSchemLoaded(slot, rows))
            return true;
        return holds(rows, key, found);
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

// Whether a row of the window's drawing holds the key in one of the slots; false after a failure
// logged with `source`.
bool ShownIn(const SchemDrawingView& window, qint32 key, RowsHold holds, bool& shown, const char* source)
{
    qint16 found = 0;
    try {
        const dao::RecordsetPtr drawing = window.drawingRows();
        const bool answered = holds(drawing ? drawing->Clone() : nullptr, key, found);
        shown = found != 0;
        return answered;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

bool HasDataCell(const FlexGrid& grid) { return grid.FixedRows() < grid.Rows() && grid.FixedCols() < grid.Cols(); }

// The first visual column with the key, -1 when the layout has none.
int VisualColumn(const FlexGrid& grid, const char* key)
{
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        if (grid.ColKey(col) == QLatin1String(key))
            return col;
    return -1;
}

// The first slot, in the given order, whose data column holds the key on some row and whose
// visual column the layout shows; `found` gives that row and column.
template <size_t N>
bool FindDrawn(const FlexGrid& grid, qint32 key, const DrawnSlot (&order)[N], int& row, int& col)
{
    const QString text = QString::number(key);
    for (const DrawnSlot& slot : order) {
        row = grid.FindRow(text, grid.FixedRows(), slot.dataCol);
        if (row < 0)
            continue;
        col = VisualColumn(grid, slot.visualKey);
        if (col >= 0)
            return true;
    }
    return false;
}

}  // namespace

SchemDrawingView* SchemWindowOfSlot(qint16 slot)
{
    if (slot < 0 || slot > 4)
        return nullptr;
    return dynamic_cast<SchemDrawingView*>(gSlotForms[slot].Schematic.data());
}

bool IsSchemLoaded(qint16 slot, dao::RecordsetPtr& rows)
{
    rows.reset();
    try {
        if (slot < 0 || slot > 4)
            throw VbError(9, "Subscript out of range");
        const SchemDrawingView* window = SchemWindowOfSlot(slot);
        if (!window)
            return true;
        if (const dao::RecordsetPtr drawing = window->drawingRows())
            rows = drawing->Clone();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Schematic IsSchemLoaded");
        return false;
    }
}

bool IsCableInSchem(qint16 slot, qint32 cable, qint16& found)
{
    return IsInSchem(slot, cable, SchemRowsHoldCable, found, "M_Schematic IsCableInSchem");
}

bool IsEquipInSchem(qint16 slot, qint32 equipment, qint16& found)
{
    return IsInSchem(slot, equipment, SchemRowsHoldEquip, found, "M_Schematic IsEquipInSchem");
}

bool SchemDrawingView::showsEquipment(qint32 equipment, bool& shown) const
{
    return ShownIn(*this, equipment, SchemRowsHoldEquip, shown, "M_Schematic IsEquipInSchem");
}

bool SchemDrawingView::showsCable(qint32 cable, bool& shown) const
{
    return ShownIn(*this, cable, SchemRowsHoldCable, shown, "M_Schematic IsCableInSchem");
}

bool GotoCableInSchem(qint32 cable, FlexGrid& grid, qint32 select, QString& reference)
{
    try {
        if (cable <= 0 || !HasDataCell(grid))
            return false;
        int row = -1, col = -1;
        if (!FindDrawn(grid, cable, kCableSlots, row, col))
            return true;
        if (select == -1)
            grid.Select(row, col);
        reference = grid.TextMatrix(0, col) + ":" + QString::number(row);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Schematic GotoCableInSchem");
        return false;
    }
}

bool FindEquipInSchem(qint32 equipment, FlexGrid& grid)
{
    try {
        if (equipment <= 0 || !HasDataCell(grid))
            return false;
        int row = -1, col = -1;
        if (FindDrawn(grid, equipment, kEquipFindSlots, row, col))
            grid.Select(row, col);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Schematic FindEquipInSchem");
        return false;
    }
}

SchemCableReference SchemGridCableReference(FlexGrid& grid)
{
    if (!HasDataCell(grid))
        return {};
    return [&grid](qint32 cable, QString& reference) { return GotoCableInSchem(cable, grid, 0, reference); };
}
