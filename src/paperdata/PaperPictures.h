#pragma once
#include <QPixmap>

#include "paperdata/PageTypes.h"

// The control's pictures, drawn in the sixteen standard colours at their fixed pixel sizes.
namespace paper {

// What the writing area of a single-label picture shows.
enum class LabelSketch {
    Printed,      // a sketch of printed content on red
    Selected,     // the same sketch on yellow
    AlignTarget,  // a grey cross from corner to corner on yellow
};

// The page picture of `page`: its labels on continuous stock with feed holes, or in the upper
// left of an A4 sheet.  The grey set draws everything in light grey except the sheet's outline.
QPixmap DrawPagePicture(const PageType& page, bool grey);

QPixmap DrawLabelPicture(bool typeB, LabelSketch sketch);

}  // namespace paper
