#include "schematic/model/M_SchemQueries.h"

#include <QStringList>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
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
// The equipment slots in the order their references are given, with their header letters.
struct RefSlot {
    int dataCol;
    char letter;
};
constexpr RefSlot kEquipRefSlots[] = {{kColE2, 'A'}, {kColE1, 'G'}, {kColE3, 'M'}, {kColE0, 'O'},
                                      {kColE5, 'Q'}, {kColE4, 'W'}, {kColE6, 'c'}};
constexpr int kCableCols[] = {kColE2E1, kColE1E3, kColE1E0, kColE0E4, kColE5E4, kColE4E6};
constexpr int kEquipCols[] = {kColE2, kColE1, kColE3, kColE0, kColE4, kColE5, kColE6};

QString SlotField(int dataCol)
{
    return kSchemSlotFields[dataCol - kColE2];
}

// "(F1 = n) or (F2 = n) ..." over the given slots.
template <size_t N>
QString AnySlotHolds(const int (&cols)[N], qint32 key)
{
    QStringList terms;
    for (int col : cols)
        terms << "(" + SlotField(col) + " = " + QString::number(key) + ")";
    return terms.join(" or ");
}

// Whether some row of a drawing (a clone of its rows, nullptr before there is one) holds the
// key in one of the slots.
template <size_t N>
bool IsInDrawing(const dao::RecordsetPtr& rows, qint32 key, const int (&cols)[N], qint16& found)
{
    found = 0;
    if (key <= 0)
        return false;
    if (!rows || (rows->BOF() && rows->EOF_()))
        return true;
    rows->FindFirst(AnySlotHolds(cols, key));
    found = rows->NoMatch() ? 0 : -1;
    return true;
}

// Whether some drawing row of the slot's schematic holds the key in one of the slots.
template <size_t N>
bool IsInSchem(qint16 slot, qint32 key, const int (&cols)[N], qint16& found, const char* source)
{
    found = 0;
    if (key <= 0)
        return false;
    try {
        dao::RecordsetPtr rows;
        if (!IsSchemLoaded(slot, rows))
            return true;
        return IsInDrawing(rows, key, cols, found);
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

// Whether a row of the window's drawing holds the key in one of the slots; false after a failure
// logged with `source`.
template <size_t N>
bool ShownIn(const SchemDrawingView& window, qint32 key, const int (&cols)[N], bool& shown, const char* source)
{
    qint16 found = 0;
    try {
        const dao::RecordsetPtr drawing = window.drawingRows();
        const bool answered = IsInDrawing(drawing ? drawing->Clone() : nullptr, key, cols, found);
        shown = found != 0;
        return answered;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

bool HasDataCell(const FlexGrid& grid)
{
    return grid.FixedRows() < grid.Rows() && grid.FixedCols() < grid.Cols();
}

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
    return IsInSchem(slot, cable, kCableCols, found, "M_Schematic IsCableInSchem");
}

bool IsEquipInSchem(qint16 slot, qint32 equipment, qint16& found)
{
    return IsInSchem(slot, equipment, kEquipCols, found, "M_Schematic IsEquipInSchem");
}

bool SchemDrawingView::showsEquipment(qint32 equipment, bool& shown) const
{
    return ShownIn(*this, equipment, kEquipCols, shown, "M_Schematic IsEquipInSchem");
}

bool SchemDrawingView::showsCable(qint32 cable, bool& shown) const
{
    return ShownIn(*this, cable, kCableCols, shown, "M_Schematic IsCableInSchem");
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

bool SchemGetEquipGridRefs(dao::Recordset* rows, qint32 equipment, QString& references, qint32& count)
{
    references.clear();
    count = 0;
    try {
        if (!rows)
            return true;
        const dao::RecordsetPtr clone = rows->Clone();
        if (clone->BOF() && clone->EOF_())
            return true;
        // Read once: the row numbers and the equipment slots of every row.
        struct Row {
            QVariant number;
            std::array<qint32, std::size(kEquipRefSlots)> held;
        };
        std::vector<Row> read;
        for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext()) {
            Row row{clone->Fields(kSchemRowNumberField).Value(), {}};
            for (size_t s = 0; s < std::size(kEquipRefSlots); ++s) {
                const QVariant value = clone->Fields(SlotField(kEquipRefSlots[s].dataCol)).Value();
                row.held[s] = value.isNull() ? 0 : value.toInt();
            }
            read.push_back(row);
        }
        for (size_t s = 0; s < std::size(kEquipRefSlots); ++s) {
            qint32 run = 0;
            for (const Row& row : read) {
                const qint32 inSlot = row.held[s];
                if (inSlot <= 0) {
                    run = -1;
                } else if (inSlot == equipment && run != equipment) {
                    if (!references.isEmpty())
                        references += ",  ";
                    references += QChar(kEquipRefSlots[s].letter) + QString(":") + row.number.toString();
                    ++count;
                    run = equipment;
                }
            }
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemGetEquipGridRefs");
        return false;
    }
}
