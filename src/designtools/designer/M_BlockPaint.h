#pragma once
#include <QFont>

#include "designtools/blocks/M_BlockStore.h"

class QPainter;

// The drawing of a block page, shared by the screen page and the printout.  Both paint with a
// painter whose units are twips of the page at the zoom in force (a printout at zoom 1), so that
// fonts are sized in twips too.

// The size of a label or title-block font at `points` in a painter working in twips.
QFont TwipsFont(const QFont& font, double points);
// The user-label font of a block at `zoom`, by the font rule.
QFont LabelFont(const BlockElement& element, double zoom, const QFont& windowFont);
QFont TitleBlockFont(const BlockDrawing& drawing, double zoom, const QFont& windowFont);

// Lays out every placed block with a picture at `zoom`: its scaled rectangle and, when its label
// is shown, its scaled font size, the label's size and its top-left corner (a position outside
// 0 to 8 becomes 2 in the slot).  Blocks without a picture keep what they had.
void BlockLayout(BlockDrawing& drawing, double zoom, const QFont& windowFont);

// The page's width and height in twips at zoom 1, by its orientation: 0 by 0 for an unknown paper
// size or orientation.
QSizeF PageSizeTwips(const BlockDrawing& drawing);

struct BlockPaintOptions {
    double zoom = 1;
    double pageHeight = 0;  // twips, at the zoom
    bool outline = false;   // the page's outline (screen)
    QSizeF pageSize;        // twips, at the zoom, for the outline
    bool andBlend = false;  // blocks darken what lies under them (screen)
    qint16 selected = -1;   // the slot whose selection frame is drawn
};

// Paints the laid-out blocks that have pictures, their shown labels, the selection frame and,
// when the drawing shows it, the title block, whose last line ends 15 mm (scaled) above the page's
// bottom edge and whose lines start 15 mm in from its left.
void PaintBlockDrawing(QPainter& painter, const BlockDrawing& drawing, const QFont& windowFont,
                       const BlockPaintOptions& options);
