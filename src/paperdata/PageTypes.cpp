/*
 * Holds the page types in a fixed table whose order is the index callers pass, so moving an entry
 * would change what stored indexes mean and which ones CLPaperData5 takes for type B.
 */
#include "paperdata/PageTypes.h"

namespace paper {

namespace {

constexpr const char* kA4Dimension = "252 x 120 mm\r\nSimulates A4 297 x 210";

constexpr PageType kPageTypes[kPageTypeCount] = {
    {"1 Row  of Type A Vosta Labels (2 Vosta Labels)", "63 x 120 mm", 1, false, false},
    {"2 Rows of Type A Vosta Labels (4 Vosta Labels)", "126 x 120 mm", 2, false, false},
    {"3 Rows of Type A Vosta Labels (6 Vosta Labels)", "189 x 120 mm", 3, false, false},
    {"4 Rows of Type A Vosta Labels (8 Vosta Labels)", "252 x 120 mm", 4, false, false},
    {"A4 Sheet of Type A (8 Vosta Labels)", kA4Dimension, 4, false, true},
    {"1 Row  of Type B Vosta Labels (2 Vosta Labels)", "126 x 120 mm", 1, true, false},
    {"2 Rows of Type B Vosta Labels (4 Vosta Labels)", "252 x 120 mm", 2, true, false},
    {"A4 Sheet of Type B (4 Vosta Labels)", kA4Dimension, 2, true, true},
};

}  // namespace

const PageType* FindPageType(int index) { return index >= 0 && index < kPageTypeCount ? &kPageTypes[index] : nullptr; }

QSize PagePictureSize(const PageType& page)
{
    // A strip's height follows from its rows: four of type A and two of type B both give 164
    // pixels. A sheet keeps its size whatever its rows.
    return page.a4Sheet ? kA4SheetSize : QSize(kStripWidth, page.rows * RowPitch(page.typeB));
}

}  // namespace paper
