/*
 * Turns a drawing and the recordset of its equipment or cables into a flat list of text items, and
 * reads such items back. SchemGetEqCabList copies the drawing into memory, then has one lister
 * clear the old marks, add items for the places found in the grid, mark the keys it found and
 * append the undrawn rest without a place. SchemFinderItemPlace and SchemFinderSearch work on the
 * item text alone, so the layout made by Padded and Place is a contract between both halves.
 */
#include "schematic/model/M_SchemFinder.h"

#include <QSet>
#include <array>
#include <unordered_map>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_KeyStatements.h"
#include "labelrows/M_LabelMarks.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbString.h"
#include "schematic/model/M_Schematic.h"

namespace {

// The longest suffix of an item without a place is "  CID", five characters, so a name within this
// width gives at most 35, the limit kFinderPlainItemMax. The shortest item with a place has 30 + 2
// + 11 = 43. Changing the width means changing that limit too.
constexpr int kNameWidth = 30;

struct EquipmentSlot {
    const char* column;
    char letter;
};
// In the order the equipment is listed: E2, E1, E3, E0, E5, E4, E6.
constexpr std::array<EquipmentSlot, 7> kEquipmentSlots{{{"DCI_E2_EQU_", 'A'},
                                                        {"DCI_E1_EQU_", 'G'},
                                                        {"DCI_E3_EQU_", 'M'},
                                                        {"DCI_E0_EQU_", 'O'},
                                                        {"DCI_E5_EQU_", 'Q'},
                                                        {"DCI_E4_EQU_", 'W'},
                                                        {"DCI_E6_EQU_", 'c'}}};

// A cable column with the equipment at its inner end and the letters it is shown under in each
// view type, from that equipment outwards (empty: not shown in that view).
struct CableSlot {
    const char* column;
    const char* near;
    // Indexed by view type. One letter serves all three texts of the cable; three letters are the
    // places of the termination at the near equipment, the ID and the termination at the far end,
    // in that order.
    std::array<const char*, 4> letters;
};
constexpr std::array<CableSlot, 6> kCableSlots{{
    {"DCI_E2_E1_CAB_", "DCI_E1_EQU_", {"", "F", "", "EDC"}},
    {"DCI_E1_E3_CAB_", "DCI_E1_EQU_", {"", "L", "", "IJK"}},
    {"DCI_E1_E0_CAB_", "DCI_E0_EQU_", {"N", "NML", "KJI", "KJI"}},
    {"DCI_E0_E4_CAB_", "DCI_E0_EQU_", {"P", "PQR", "STU", "STU"}},
    {"DCI_E5_E4_CAB_", "DCI_E4_EQU_", {"", "R", "", "UTS"}},
    {"DCI_E4_E6_CAB_", "DCI_E4_EQU_", {"", "X", "", "YZa"}},
}};

// A Null text counts as an empty one.
QString Padded(const QVariant& name) { return name.toString().leftJustified(kNameWidth, QLatin1Char(' ')); }

// The caller picks what Null stands for: 1 for TEQGPL2, so Null there hides the equipment, and -1
// for LZZAPPI, which matches no near end in ListCables.
qint32 LongOf(const QVariant& value, qint32 nullValue = 0) { return value.isNull() ? nullValue : value.toInt(); }

QString Place(QChar letter, qint32 row)
{
    return QStringLiteral("(Grid: ") + letter + QLatin1Char(':') + QString::number(row) + QLatin1Char(')');
}

// The drawing's rows as stored: each column's values, row by row.
struct DrawingRows {
    // Entry i of each column vector belongs to rowNumbers[i]; all are filled in the same pass and
    // stay equally long.
    std::vector<qint32> rowNumbers;
    std::unordered_map<QString, std::vector<QVariant>> columns;
};

DrawingRows ReadDrawing(dao::Recordset& drawing)
{
    DrawingRows rows;
    // The clone has a current row of its own, so the caller's recordset stays where it was.
    const dao::RecordsetPtr clone = drawing.Clone();
    if (clone->EOF_() && clone->BOF())
        return rows;
    for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext()) {
        rows.rowNumbers.push_back(LongOf(clone->Fields("DCI_RI_").Value()));
        for (const EquipmentSlot& slot : kEquipmentSlots)
            rows.columns[slot.column].push_back(clone->Fields(slot.column).Value());
        for (const CableSlot& slot : kCableSlots)
            rows.columns[slot.column].push_back(clone->Fields(slot.column).Value());
    }
    return rows;
}

std::vector<qint32> KeysOf(const QSet<qint32>& keys) { return {keys.begin(), keys.end()}; }

// Goes down one equipment column after another and adds an item where a box starts. Afterwards it
// marks the equipment found and lists the others that are not hidden.
void ListEquipment(dao::Database& db, const DrawingRows& drawing, dao::Recordset& equipment, SchemFinderItems& items)
{
    db.Execute(QStringLiteral("UPDATE TEQ SET TEQGPL = 0 WHERE TEQGPL <> 0 Or TEQGPL Is Null"), dao::dbFailOnError);
    const dao::RecordsetPtr clone = equipment.Clone();
    if (clone->EOF_() && clone->BOF())
        return;
    struct Named {
        QVariant name;
        bool hidden = false;
    };
    std::unordered_map<qint32, Named> byKey;
    // The hash has no order of its own; this list keeps the recordset's order for the undrawn
    // equipment.
    std::vector<qint32> order;
    for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext()) {
        const qint32 key = LongOf(clone->Fields("G_TZZPC").Value());
        byKey[key] = {clone->Fields("TEQNA").Value(), LongOf(clone->Fields("TEQGPL2").Value(), 1) != 0};
        order.push_back(key);
    }
    QSet<qint32> drawn;
    for (const EquipmentSlot& slot : kEquipmentSlots) {
        const std::vector<QVariant>& values = drawing.columns.at(slot.column);
        qint32 run = 0;
        for (size_t row = 0; row < values.size(); ++row) {
            const qint32 value = LongOf(values[row]);
            if (value <= 0) {
                run = -1;
                continue;
            }
            // Equal cells below each other are one box and get one item, at its top row. With 5,
            // 5, 0, 5 in rows 1 to 4 the items name rows 1 and 4, because the gap sets run to -1.
            if (value == run)
                continue;
            run = value;
            const auto found = byKey.find(value);
            if (found == byKey.end())
                continue;
            items.push_back(
                {Padded(found->second.name) + "  " + Place(QLatin1Char(slot.letter), drawing.rowNumbers[row]), value});
            drawn.insert(value);
        }
    }
    DBExecuteForKeys(db, QStringLiteral("UPDATE TEQ SET TEQGPL = 1 WHERE G_TZZPC In (%1)"), KeysOf(drawn));
    for (const qint32 key : order) {
        const Named& named = byKey[key];
        if (!drawn.contains(key) && !named.hidden)
            items.push_back({Padded(named.name), key});
    }
}

struct CableTexts {
    QVariant termA, id, termB;
    qint32 endA = -1;
    bool excluded = false;
};

void AddCableItems(SchemFinderItems& items, qint32 key, const CableTexts& cable, const QString& placeA,
                   const QString& placeId, const QString& placeB)
{
    // The blanks before the place differ so that "(Grid" lines up in all three: "  A" with three
    // and "  CID" with one both make six characters after the padded name.
    items.push_back({Padded(cable.termA) + "  A" + placeA, key});
    items.push_back({Padded(cable.id) + "  CID" + placeId, key});
    items.push_back({Padded(cable.termB) + "  B" + placeB, key});
}

void ListCables(dao::Database& db, const DrawingRows& drawing, dao::Recordset& cables, qint32 viewType,
                SchemFinderItems& items)
{
    // Clearing comes before the test for an empty recordset, so old marks go even when there is no
    // cable to list.
    SchemClearPlacedMarks(db);
    const dao::RecordsetPtr clone = cables.Clone();
    if (clone->EOF_() && clone->BOF())
        return;
    std::unordered_map<qint32, CableTexts> byKey;
    std::vector<qint32> order;
    for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext()) {
        const qint32 key = LongOf(clone->Fields("G_TZZPC").Value());
        byKey[key] = {clone->Fields("LZZAD").Value(), clone->Fields("LZZIC").Value(), clone->Fields("LZZBD").Value(),
                      LongOf(clone->Fields("LZZAPPI").Value(), -1), LongOf(clone->Fields("LZZEXCL").Value()) != 0};
        order.push_back(key);
    }
    const int view = qBound(0, int(viewType), 3);
    QSet<qint32> drawn;
    for (const CableSlot& slot : kCableSlots) {
        const QString letters = QString::fromLatin1(slot.letters[size_t(view)]);
        // A column this view leaves out does not count as drawn: a cable found in no other column
        // is listed without a place and gets no mark.
        if (letters.isEmpty())
            continue;
        const std::vector<QVariant>& values = drawing.columns.at(slot.column);
        const std::vector<QVariant>& nearValues = drawing.columns.at(slot.near);
        for (size_t row = 0; row < values.size(); ++row) {
            const qint32 key = LongOf(values[row]);
            if (key < 1)
                continue;
            const qint32 nearValue = LongOf(nearValues[row]);
            // -2 for a missing near equipment can't equal the -1 that endA gets below, so such a
            // cable takes the branch for a far A end.
            const qint32 near = nearValue > 0 ? nearValue : -2;
            const auto found = byKey.find(key);
            if (found == byKey.end())
                continue;
            drawn.insert(key);
            const qint32 endA = near >= 1 ? found->second.endA : -1;
            QChar a = letters[0], id = letters[0], b = letters[0];
            // In view 3 the E1-E3 column has "IJK". If the E1 equipment is the cable's A end,
            // termination A is placed at I, the ID at J and termination B at K; otherwise A and B
            // change places.
            if (letters.size() == 3) {
                id = letters[1];
                a = near == endA ? letters[0] : letters[2];
                b = near == endA ? letters[2] : letters[0];
            }
            const qint32 rowNumber = drawing.rowNumbers[row];
            AddCableItems(items, key, found->second, "   " + Place(a, rowNumber), " " + Place(id, rowNumber),
                          "   " + Place(b, rowNumber));
        }
    }
    LabelsMarkKeys(db, LabelMark::Placed, 1, KeysOf(drawn));
    for (const qint32 key : order) {
        const CableTexts& cable = byKey[key];
        // Exclusion is tested here and not in the loop over the grid, so an excluded cable that is
        // drawn still gets its items.
        if (key >= 1 && !drawn.contains(key) && !cable.excluded)
            AddCableItems(items, key, cable, QString(), QString(), QString());
    }
}

}  // namespace

bool SchemGetEqCabList(dao::Database& db, qint32 mode, dao::Recordset& drawing, dao::Recordset& equipment,
                       dao::Recordset& cables, SchemFinderItems& items, qint32 viewType)
{
    items.clear();
    try {
        const DrawingRows rows = ReadDrawing(drawing);
        // Must come before the listers: without rows the column map is empty and their
        // columns.at() would throw.
        if (rows.rowNumbers.empty())
            return true;
        db.atomically([&](dao::Connection&) {
            if (mode == kFinderEquipment)
                ListEquipment(db, rows, equipment, items);
            else
                ListCables(db, rows, cables, viewType, items);
        });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemGetEqCabList");
        return false;
    }
}

bool SchemFinderItemPlace(const QString& item, QChar& letter, qint32& row)
{
    const QString text = RTrim(item);
    if (text.size() <= kFinderPlainItemMax)
        return false;
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close < 0)
        return false;
    // Searching from the end skips the colon of "(Grid:" and whatever the name contains: "(Grid:
    // G:12)" gives the colon before 12, hence letter G and row 12. The test below keeps text[colon
    // - 1] inside the string.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'), close);
    if (colon < 1)
        return false;
    bool number = false;
    // A text that is no number leaves row at 0, and row and letter are written even when the
    // result is false, so callers must check it first.
    row = text.mid(colon + 1, close - colon - 1).toInt(&number);
    letter = text[colon - 1];
    return number && letter.isLetter();
}

FinderStep SchemFinderSearch(const QStringList& items, const QString& text, bool forward, qint32& position)
{
    FinderStep step;
    const qint32 count = qint32(items.size());
    if (count < 1)
        return step;
    // Both ends of the range lie outside the list on purpose: from -1 a forward step reaches item
    // 0, and from count a backward step reaches the last item.
    position = qBound(-1, position, count);
    const QString wanted = Trim(text);
    if (wanted.isEmpty()) {
        step.emptySelect = 0;
        position = 0;
    }
    const auto advance = [&] {
        position = forward ? (position + 1 >= count ? 0 : position + 1) : (position - 1 < 0 ? count - 1 : position - 1);
    };
    advance();
    // The start item is tried last, so a sole match finds itself again. With three items and a
    // forward search from 1 the order is 2, 0, 1; without a hit position ends at 2.
    for (qint32 tried = 0; tried < count; ++tried) {
        if (items[position].contains(wanted, Qt::CaseInsensitive)) {
            step.found = position;
            return step;
        }
        advance();
    }
    return step;
}
