/*
 * Checks the layout model: the packed 32-bit flag word, the flow mode and text that follow from
 * the arrows, and the constant tables of columns and elements. Words go through LayFlagsUnpack
 * into a LayoutFlags and back through LayFlagsPack, which fixes the place of the items from both
 * sides. The flow tests fill all lines from one word, then overwrite the arrows of single elements
 * in copies of that base.
 */
#include <gtest/gtest.h>

#include "layouts/M_Layout.h"
#include "platform/vb/VbError.h"

namespace {

struct OverflowCase {
    qint16 toggleWith;
    qint16 toggleOption;
    bool overflows;
};

struct DirectionCase {
    qint32 mode;
    QString direction0, direction1, direction2;
};

LayoutFlags unpacked(qint32 word)
{
    LayoutFlags flags;
    LayFlagsUnpack(word, flags);
    return flags;
}

// A layout whose elements all carry `word`.
LayoutLines linesWith(qint32 word)
{
    LayoutLines lines;
    for (LayoutLine& line : lines)
        LayFlagsUnpack(word, line.Flags);
    return lines;
}

// Overwrites all three flags, so an arrow the element had before is lost when its argument is
// false. True is stored as -1, the value that survives packing.
void setArrows(LayoutLines& lines, LayoutElement element, bool visible, bool left, bool right)
{
    LayoutFlags& flags = lines[size_t(element)].Flags;
    flags.Visible = visible ? -1 : 0;
    flags.LeftArrow = left ? -1 : 0;
    flags.RightArrow = right ? -1 : 0;
}

}  // namespace

TEST(LayoutFlagWord, UnpacksItemsAndPacksBackUnchanged)
{
    // 0xA28001 is bits 0, 15 and 17 plus the partner's number, 20 << 19 (0xA00000).
    const LayoutFlags flags = unpacked(0xA28001);
    EXPECT_EQ(flags.Visible, -1);
    EXPECT_EQ(flags.Horizontal, -1);
    EXPECT_EQ(flags.RightArrow, -1);
    EXPECT_EQ(flags.ToggleWith, 20);
    for (qint16 other : {flags.Bold, flags.Italic, flags.Underline, flags.Strikethrough, flags.Align, flags.ShowAs,
                         flags.LeftArrow, flags.ToggleOption})
        EXPECT_EQ(other, 0);

    // Words whose items all fit come back whole: numbers beyond 20 and unused ShowAs values too.
    for (qint32 word : {0xA28001, 0xA18001, 0x1CBBFDF, 0x3F00, 0x1800 | 0xC80000})
        EXPECT_EQ(LayFlagsPack(unpacked(word)), word) << std::hex << word;
}

TEST(LayoutFlagWord, UnusedBitsAndNonTrueBooleansAreDropped)
{
    // Bits 5, 14, 18 and 25 to 31 belong to no item. The cast is needed because the literal is
    // above the largest qint32.
    constexpr qint32 unusedBits = qint32(0xFE044020);
    const LayoutFlags nothing = unpacked(unusedBits);
    EXPECT_EQ(LayFlagsPack(nothing), 0);
    EXPECT_EQ(nothing.Visible, 0);
    EXPECT_EQ(nothing.ToggleWith, 0);

    // Visible adds nothing and Align keeps its two low bits, 3 << 6 = 0xC0, so the items left at
    // their defaults must pack to zero as well.
    LayoutFlags flags;
    flags.Visible = 1;  // only -1 is True
    flags.Align = -1;   // keeps its low bits
    EXPECT_EQ(LayFlagsPack(flags), 0xC0);
}

TEST(LayoutFlagWord, ItemsBeyondThirtyTwoBitsOverflow)
{
    // ToggleWith is scaled by 2^19 and ToggleOption by 2^24. 4096 * 2^19 and 128 * 2^24 are both
    // 2^31, one past the largest qint32, while -4096 and -128 land exactly on the smallest, -2^31,
    // and still fit.
    const OverflowCase cases[] = {{4095, 0, false}, {4096, 0, true}, {-4096, 0, false}, {-4097, 0, true},
                                  {0, 127, false},  {0, 128, true},  {0, -128, false},  {0, -129, true}};
    for (const auto& c : cases) {
        LayoutFlags flags;
        flags.ToggleWith = c.toggleWith;
        flags.ToggleOption = c.toggleOption;
        try {
            LayFlagsPack(flags);
            EXPECT_FALSE(c.overflows) << c.toggleWith << "/" << c.toggleOption;
        } catch (const VbError& error) {
            EXPECT_TRUE(c.overflows) << c.toggleWith << "/" << c.toggleOption;
            EXPECT_EQ(error.Number, vbErr::Overflow);
        }
    }
}

TEST(LayoutFlow, ModeFollowsTheArrowsOfVisibleEndElements)
{
    // All elements are visible here and none has an arrow, which gives mode 1.
    LayoutLines plain = linesWith(0xA08001);
    EXPECT_EQ(LayFlowMode(plain), 1);

    LayoutLines classic = plain;
    setArrows(classic, LayoutElement::A, true, false, true);
    setArrows(classic, LayoutElement::B, true, true, false);
    EXPECT_EQ(LayFlowMode(classic), 3);

    LayoutLines ignored = classic;
    setArrows(ignored, LayoutElement::AE, false, true, false);  // hidden
    setArrows(ignored, LayoutElement::I, true, true, true);     // not an end element
    setArrows(ignored, LayoutElement::SD, true, true, false);
    EXPECT_EQ(LayFlowMode(ignored), 3);

    LayoutLines endAOnly = plain;
    setArrows(endAOnly, LayoutElement::AC, true, true, false);
    EXPECT_EQ(LayFlowMode(endAOnly), 2);

    // A still points right from classic, so the left arrow on AA contradicts it and the mode falls
    // to 0.
    LayoutLines bothOnEndA = classic;
    setArrows(bothOnEndA, LayoutElement::AA, true, true, false);
    EXPECT_EQ(LayFlowMode(bothOnEndA), 0);

    LayoutLines pointingRight = plain;
    setArrows(pointingRight, LayoutElement::AE, true, false, true);
    setArrows(pointingRight, LayoutElement::BA, true, false, true);
    EXPECT_EQ(LayFlowMode(pointingRight), 0);
}

TEST(LayoutFlow, TextsByModeAndDirection)
{
    const QString both = "<<<--- FLOW --->>>";
    const QString right = "--->>> FLOW --->>>";
    const QString left = "<<<--- FLOW <<<---";
    // Modes 2 and 3 mirror each other in directions 1 and 2, mode 1 ignores the direction, and
    // modes outside 0 to 3 give an empty text. Direction 7 is an unlisted value, which reads as 0.
    const DirectionCase cases[] = {{0, both, both, both},  {1, right, right, right}, {2, both, right, left},
                                   {3, both, left, right}, {4, "", "", ""},          {-1, "", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayFlowText(c.mode, 0), c.direction0) << c.mode;
        EXPECT_EQ(LayFlowText(c.mode, 1), c.direction1) << c.mode;
        EXPECT_EQ(LayFlowText(c.mode, 2), c.direction2) << c.mode;
        EXPECT_EQ(LayFlowText(c.mode, 7), c.direction0) << c.mode;
    }
}

TEST(LayoutTables, ColumnListAndMaps)
{
    const QStringList columns = gLayColumns.split(',');
    EXPECT_EQ(columns.size(), 172);
    EXPECT_TRUE(gLayColumns.startsWith("G_TZZSD,G_TZZV,YZZLI,YZZNA"));
    EXPECT_FALSE(columns.contains("G_TZZPC"));
    // Eight columns from index 12 share one prefix; the ninth name, at index 20, begins the next
    // run.
    EXPECT_EQ(columns.mid(12, 9), QStringList({"YZZACBT", "YZZACPL", "YZZACPT", "YZZACEW", "YZZACEH", "YZZACFN",
                                               "YZZACFS", "YZZACFC", "YZZABT"}));
    EXPECT_TRUE(gLayColumns.endsWith("YZZSDFS,YZZSDFC"));
    EXPECT_FLOAT_EQ(gLayUnitX, 28.346457f);
    EXPECT_FLOAT_EQ(gLayUnitY, 28.346457f);

    for (int box : {4, 11, 22, 23, 24, 25, 26, 27})
        EXPECT_EQ(gLayElemMap[size_t(box)], LayNoElement) << box;
    // Every element that has a field box maps back to itself.
    for (int element = 0; element < LayElementCount; ++element) {
        // FL is left out because it has no field box to map back from.
        if (element != int(LayoutElement::FL)) {
            EXPECT_EQ(gLayElemMap[size_t(gLayFieldMap[size_t(element)])], element) << element;
        }
    }
}
