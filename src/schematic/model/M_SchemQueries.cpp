/*
 * Finds where a cable or an equipment stands in a drawing's rows. The two yes/no lookups share one
 * template that joins the slot columns into a single search condition and lets the recordset find
 * the first match. SchemGetEquipGridRefs needs every appearance instead, so it copies the rows
 * into memory once and goes through them slot by slot.
 */
#include "schematic/model/M_SchemQueries.h"

#include <QStringList>
#include <array>
#include <vector>

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_SchemRows.h"

namespace {

// The equipment slots in the order their references are given, with their header letters.
struct RefSlot {
    int dataCol;
    char letter;
};
// This order decides the order of the references; in kEquipCols below it has no effect, since its
// terms are joined by "or".
constexpr RefSlot kEquipRefSlots[] = {{kColE2, 'A'}, {kColE1, 'G'}, {kColE3, 'M'}, {kColE0, 'O'},
                                      {kColE5, 'Q'}, {kColE4, 'W'}, {kColE6, 'c'}};
constexpr int kCableCols[] = {kColE2E1, kColE1E3, kColE1E0, kColE0E4, kColE5E4, kColE4E6};
constexpr int kEquipCols[] = {kColE2, kColE1, kColE3, kColE0, kColE4, kColE5, kColE6};

// Valid for the slot columns kColE2 to kColE6; the field table starts at kColE2.
QString SlotField(int dataCol) { return kSchemSlotFields[dataCol - kColE2]; }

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
    // A 0 in a slot stands for a free end or an empty cell, so searching for it would match rows
    // that hold nothing.
    if (key <= 0)
        return false;
    if (!rows || (rows->BOF() && rows->EOF_()))
        return true;
    // Moves the current row of the recordset passed in, which is why callers hand over a clone.
    rows->FindFirst(AnySlotHolds(cols, key));
    found = rows->NoMatch() ? 0 : -1;
    return true;
}

}  // namespace

bool SchemRowsHoldCable(const dao::RecordsetPtr& rows, qint32 cable, qint16& found)
{
    return IsInDrawing(rows, cable, kCableCols, found);
}

bool SchemRowsHoldEquip(const dao::RecordsetPtr& rows, qint32 equipment, qint16& found)
{
    return IsInDrawing(rows, equipment, kEquipCols, found);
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
        // All reading is done before the first reference is written, so a failure while reading
        // leaves references empty and count 0.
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
                // An empty cell ends the box, and the next cell with the equipment starts a new
                // reference. For equipment 7 with 7, 7, 0, 7 in column G of rows 1 to 4 the result
                // is "G:1,  G:4" and count 2.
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
