/*
 * Packs the display flags of a label element into one 32-bit word and back, and derives the
 * signal-flow text from the arrows of a layout. Two tables, one for yes/no bits and one for small
 * numbers, drive both packing directions, so a flag added to a table is handled in both. For the
 * flow, the arrows of either end are reduced to one of four cases and looked up in a mode table;
 * the text then depends on the mode and the label's direction. The column list is built once at
 * program start.
 */
#include "layouts/M_Layout.h"

#include <QStringList>

#include "core/M_XScreen.h"
#include "layouts/LayoutColumns.h"
#include "platform/vb/VbError.h"

namespace {

// Runs while globals are being initialised, so the functions it calls must not rely on globals of
// other source files, which may not be constructed yet.
QString LayColumnList()
{
    QStringList columns = LayLayoutColumnNames();
    columns.removeFirst();  // the key
    for (const QString& code : LayTableElementOrder())
        columns << LayElementColumns(code);
    return columns.join(u',');
}

// Indexed by LayoutElement, so the order must match that enum; the captions below follow the same
// order with one more entry for 20.
const char* const kElementCodes[LayElementCount] = {"AE", "A",  "AC", "AA", "SD", "FL", "BE", "B",  "BC", "BA",
                                                    "I",  "H1", "H2", "H3", "H4", "H5", "DA", "TI", "CT", "CL"};

const char* const kElementCaptions[LayElementCount + 1] = {
    "END A Equipment", "END A Termination", "END A Connector", "END A Atributes", "Signal",   "Signal Flow",
    "END B Equipment", "END B Termination", "END B Connector", "END B Atributes", "Cable ID", "Comment 1",
    "Comment 2",       "Comment 3",         "Comment 4",       "Comment 5",       "Date",     "Time",
    "Cable Type",      "Cable Length",      "Disabled"};

// Where each flag stands in the flag word: the yes/no flags in a bit each, the others as numbers
// in a group of bits.
struct BooleanItem {
    qint16 LayoutFlags::*flag;
    int bit;
};
constexpr BooleanItem kBooleanItems[] = {{&LayoutFlags::Visible, 0},       {&LayoutFlags::Bold, 1},
                                         {&LayoutFlags::Italic, 2},        {&LayoutFlags::Underline, 3},
                                         {&LayoutFlags::Strikethrough, 4}, {&LayoutFlags::Horizontal, 15},
                                         {&LayoutFlags::LeftArrow, 16},    {&LayoutFlags::RightArrow, 17}};

struct NumberItem {
    qint16 LayoutFlags::*flag;
    int shift;
    quint32 mask;
};
constexpr NumberItem kNumberItems[] = {{&LayoutFlags::Align, 6, 0xC0},
                                       {&LayoutFlags::ShowAs, 8, 0x3F00},
                                       {&LayoutFlags::ToggleWith, 19, 0xF80000},
                                       {&LayoutFlags::ToggleOption, 24, 0x1000000}};

// Exactly -1 sets the bit; a flag holding 1 is packed as False.
quint32 booleanBit(qint16 item, int bit) { return item == -1 ? (1u << bit) : 0u; }

// The item shifted into its bits; only its low bits are kept.  A product beyond 32 bits is the
// overflow the packing reports.
quint32 numberBits(qint16 item, NumberItem where)
{
    // Computed in 64 bits so that overflow can be detected: 20 shifted by 19 gives 0xA00000 and
    // fits, while 4096 shifted by 19 is 2^31 and raises the error.
    const qint64 shifted = qint64(item) * (qint64(1) << where.shift);
    if (shifted > std::numeric_limits<qint32>::max() || shifted < std::numeric_limits<qint32>::min())
        throw VbError(vbErr::Overflow);
    return quint32(shifted) & where.mask;
}

qint16 booleanItem(qint32 word, int bit) { return (quint32(word) >> bit) & 1u ? -1 : 0; }

qint16 numberItem(qint32 word, NumberItem where) { return qint16((quint32(word) & where.mask) >> where.shift); }

// How the arrows of one end of a layout point.
enum ArrowSide { NoArrows, LeftOnly, RightOnly, BothArrows };

// Scans from first to last, both included, so it relies on the elements of one end being
// consecutive in the enum. Hidden elements do not count.
ArrowSide arrowSide(const LayoutLines& lines, LayoutElement first, LayoutElement last)
{
    int left = 0;
    int right = 0;
    for (int element = int(first); element <= int(last); ++element) {
        const LayoutFlags& flags = lines[size_t(element)].Flags;
        if (flags.Visible != -1)
            continue;
        left += flags.LeftArrow == -1;
        right += flags.RightArrow == -1;
    }
    if (left > 0)
        return right > 0 ? BothArrows : LeftOnly;
    return right > 0 ? RightOnly : NoArrows;
}

}  // namespace

const QString gLayColumns = LayColumnList();

QString LayElementCode(int element) { return QString::fromLatin1(kElementCodes[element]); }

QString LayElementCaption(int element) { return QString::fromLatin1(kElementCaptions[element]); }

qint32 LayFlagsPack(const LayoutFlags& flags)
{
    quint32 word = 0;
    for (const BooleanItem& item : kBooleanItems)
        word |= booleanBit(flags.*item.flag, item.bit);
    for (const NumberItem& item : kNumberItems)
        word |= numberBits(flags.*item.flag, item);
    return qint32(word);
}

// Bits outside the two tables, such as 5, 14 and 18, are ignored here, so unpacking a word and
// packing it again clears them.
void LayFlagsUnpack(qint32 word, LayoutFlags& flags)
{
    for (const BooleanItem& item : kBooleanItems)
        flags.*item.flag = booleanItem(word, item.bit);
    for (const NumberItem& item : kNumberItems)
        flags.*item.flag = numberItem(word, item);
}

qint32 LayFlowMode(const LayoutLines& lines)
{
    // Rows: end A; columns: end B; both in the order none, left only, right only, both.
    static constexpr qint32 kModes[4][4] = {{1, 3, 2, 0}, {2, 0, 2, 0}, {3, 3, 0, 0}, {0, 0, 0, 0}};
    // With end A left only and end B without arrows the mode is kModes[1][0] = 2; LayFlowText then
    // gives the right-pointing text for direction 1 and the left-pointing one for direction 2.
    const ArrowSide endA = arrowSide(lines, LayoutElement::AE, LayoutElement::AA);
    const ArrowSide endB = arrowSide(lines, LayoutElement::BE, LayoutElement::BA);
    return kModes[endA][endB];
}

QString LayFlowText(qint32 mode, qint32 direction)
{
    static const QString kBoth = QStringLiteral("<<<--- FLOW --->>>");
    static const QString kRight = QStringLiteral("--->>> FLOW --->>>");
    static const QString kLeft = QStringLiteral("<<<--- FLOW <<<---");
    switch (mode) {
    case 0:
        return kBoth;
    case 1:
        return kRight;
    case 2:
        return direction == 1 ? kRight : direction == 2 ? kLeft : kBoth;
    case 3:
        return direction == 1 ? kLeft : direction == 2 ? kRight : kBoth;
    default:
        return QString();
    }
}
