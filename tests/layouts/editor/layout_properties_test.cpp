/*
 * Checks the rules the layout editor applies when an element's partner, alignment, kind or name
 * changes. The pairing test runs one set of lines through a chain of calls, so each step starts
 * from the links left by the step before. The other tests hand small inputs to the layout
 * functions and compare what comes back; an empty optional there means that there is no new anchor
 * or set of rows to apply.
 */
#include <gtest/gtest.h>

#include "layouts/M_Barcode.h"
#include "layouts/editor/LayoutCommands.h"
#include "layouts/editor/LayoutProperties.h"

namespace {

struct AlignChangeCase {
    qint16 from, to;
    qint16 pl;
    float width;
    qint16 expected;
};

constexpr qint16 A = 0, B = 6, C = 10, None = LayNoElement;

LayoutLines unpaired()
{
    LayoutLines lines{};
    // 0 is a valid index here (A is 0), so a zeroed record would read as paired with the first
    // element; None has to be set in each line.
    for (LayoutLine& line : lines)
        line.Flags.ToggleWith = None;
    return lines;
}

TEST(TogglePairing, StaysSymmetricAndUnpairsWhoeverLostAPartner)
{
    LayoutLines lines = unpaired();
    LayTogglePair(lines, A, B);
    EXPECT_EQ(lines[A].Flags.ToggleWith, B);
    EXPECT_EQ(lines[B].Flags.ToggleWith, A);

    LayTogglePair(lines, B, C);
    EXPECT_EQ(lines[A].Flags.ToggleWith, None) << "A lost B";
    EXPECT_EQ(lines[B].Flags.ToggleWith, C);
    EXPECT_EQ(lines[C].Flags.ToggleWith, B);

    LayTogglePair(lines, A, C);  // C leaves B for A
    EXPECT_EQ(lines[A].Flags.ToggleWith, C);
    EXPECT_EQ(lines[C].Flags.ToggleWith, A);
    EXPECT_EQ(lines[B].Flags.ToggleWith, None);

    LayTogglePair(lines, C, C);
    EXPECT_EQ(lines[C].Flags.ToggleWith, None) << "an element is never its own partner";
    EXPECT_EQ(lines[A].Flags.ToggleWith, None);

    LayTogglePair(lines, B, A);
    LayTogglePair(lines, B, None);
    EXPECT_EQ(lines[A].Flags.ToggleWith, None);
    EXPECT_EQ(lines[B].Flags.ToggleWith, None);
}

TEST(AlignmentChange, KeepsTheElementWhereItWasDrawn)
{
    // The half width is subtracted first and the result is rounded: 801 - 150.5 is 650.5 and gives
    // 650, and 650 - 150.5 is 499.5 and gives 500. Rounding 150.5 on its own would turn the first
    // into 651.
    const AlignChangeCase cases[] = {
        {0, 1, 500, 301, 801},  // the anchor moves to the right edge
        {1, 2, 801, 301, 650},  // right edge to centre: back by half the width (150.5 rounds to even)
        {2, 0, 650, 301, 500},  // centre to the left edge
        {0, 0, 500, 301, 500}, {1, 0, 0, 10, -10}, {0, 2, 0, 3, 2},  // 1.5 rounds to even
        {0, 2, 0, 5, 2},                                             // 2.5 rounds to even
    };
    for (const AlignChangeCase& c : cases) {
        LayoutLine line;
        line.PL = c.pl;
        line.Flags.Align = c.from;
        line.DrawWidth = c.width;
        EXPECT_EQ(LayAlignedAnchor(line, c.to), c.expected) << c.from << "->" << c.to << " width " << c.width;
    }
    // 32000 + 2000 is 34000, above the 32767 that a qint16 holds.
    LayoutLine far;
    far.PL = 32000;
    far.DrawWidth = 2000;
    EXPECT_EQ(LayAlignedAnchor(far, 1), std::nullopt) << "past 16 bits the anchor is not moved";
}

TEST(PropertyRows, FollowTheKindOfElement)
{
    BCodeInit();
    LayoutFlags flags;
    flags.Horizontal = -1;
    flags.ShowAs = LayShowAsFontBand;
    LayPropertyRows rows = *LayPropertyRowsFor(flags);
    EXPECT_TRUE(rows.repeatDown);
    EXPECT_FALSE(rows.repeatAcross);
    EXPECT_TRUE(rows.arrows);
    flags.Horizontal = 0;
    rows = *LayPropertyRowsFor(flags);
    EXPECT_TRUE(rows.repeatAcross) << "a vertical font band repeats across";
    EXPECT_FALSE(rows.repeatDown);
    EXPECT_FALSE(rows.arrows);

    flags.ShowAs = 12;  // a barcode
    rows = *LayPropertyRowsFor(flags);
    EXPECT_FALSE(rows.font);
    EXPECT_TRUE(rows.orientationAndAlign && rows.toggle && rows.repeatAcross && rows.repeatDown);

    // 25 lies just past 24, the highest kind with a caption below.
    flags.ShowAs = 25;
    EXPECT_FALSE(LayPropertyRowsFor(flags)) << "an unknown kind keeps the rows shown";
    EXPECT_EQ(LayShowAsCaption(25), "");
    EXPECT_EQ(LayShowAsCaption(3), "B: Code 2 of 5");
    EXPECT_EQ(LayShowAsCaption(24), "Font + Font Inverted");
    EXPECT_EQ(LayShowAsChoices().size(), 25);
    EXPECT_EQ(LayShowAsChoices()[1].second, LayShowAsFontInverted);
}

TEST(CopyName, IsCutSoThatItFitsTheNameColumn)
{
    EXPECT_EQ(LayCopyName("CLASSIC", 17), "CLASSIC :17");
    const QString name = LayCopyName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 99999);
    // 22 letters are kept; with the seven characters of " :99999" they make 29, within the limit
    // of 30.
    EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRSTUV :99999");
    EXPECT_LE(name.size(), 30);
}

}  // namespace
