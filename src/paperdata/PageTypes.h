#pragma once
#include <QSize>

// The eight page types of label stock and the geometry of their page pictures, in pixels.
// Every page has two labels side by side per row; a type B label is twice as tall as type A.
namespace paper {

struct PageType {
    const char* description;
    const char* dimension;
    int rows;
    bool typeB;
    bool a4Sheet;  // the labels stand in the upper left of a simulated A4 sheet
};

// The page type `index`, or nullptr for a value outside 0 to 7.
const PageType* FindPageType(int index);

inline constexpr int kPageTypeCount = 8;
inline constexpr int kLabelWidth = 27;
inline constexpr int kLeftColumnX = 9;
inline constexpr int kRightColumnX = kLeftColumnX + kLabelWidth;
inline constexpr int kFirstRowY = 1;
inline constexpr int kStripWidth = 70;
inline constexpr QSize kA4SheetSize{133, 191};

// The distance between two rows of labels, which is also the height of a label picture.
constexpr int RowPitch(bool typeB) { return typeB ? 82 : 41; }

inline QSize LabelPictureSize(bool typeB) { return {kLabelWidth, RowPitch(typeB)}; }

QSize PagePictureSize(const PageType& page);

}  // namespace paper
