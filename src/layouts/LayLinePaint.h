#pragma once
#include <QImage>
#include <QTransform>

#include "layouts/M_Layout.h"

struct LabelTypeDim;
class QPaintDevice;
class QPainter;

// Drawing a layout on screen: the logo, one element with its text, and the hit tests and drag box
// of the interactive views.  The painter's coordinates are twips (LayTwipsTransform); positions
// are twips on the surface, the label's origin included.  The printer renderer (LayLinePrint.h)
// draws every element by the same code.

// The transform that makes a painter on `device` draw in twips.
QTransform LayTwipsTransform(const QPaintDevice& device);

// Paints the layout's logo stretched into its box at the origin and stores where it was drawn.
// Nothing is drawn for a layout without a logo.  False after a logged error.
bool LayGraphicPaint(float originX, float originY, QPainter& pictureBox, const QImage& logo, LayoutGraphic& graphic);

// Draws one element with its text at the label's origin and stores the box it was drawn in
// (DrawLeft ... DrawHeight).  With showGuides the box is outlined in cyan, by copy (13) or XOR
// (7) as guideDrawMode says.  True when drawn or when there was nothing to draw; false after a
// logged error, with what was drawn before the error left in place.
bool LayLinePaint(float originX, float originY, float labelWidth, QPainter& pictureBox, const QString& text,
                  LayoutLine& line, const BandColours& colours, bool leftArrow, bool rightArrow, bool showGuides,
                  qint16 guideDrawMode);

// The lowest visible element whose last drawn box holds the point, edges included.
bool LayHitTest(float x, float y, qint16& element, const LayoutLines& lines);
// True when the layout has a logo and the point lies on it as last drawn, edges included.
bool LayLogoHitTest(float x, float y, const LayoutGraphic& graphic);
// The rubber-band box of a drag, drawn by XOR: drawing the same box twice restores the picture.
void LayDragRect(QPainter& pictureBox, float left, float top, float width, float height);

// The record and arrows element `element` is drawn with: its own, or on a toggled drawing the
// partner's record with the partner's arrows (toggle option 1) or its own (option 0).
struct LayDrawnElement {
    LayoutLine* line;
    bool leftArrow;
    bool rightArrow;
};
LayDrawnElement LayToggledElement(LayoutLines& lines, int element, bool toggled);

// One label as it is drawn: its layout, logo and colour band, the text of each element, and
// whether the toggled elements stand at their partners' places.
struct LayLabel {
    LayoutLines lines;
    LayoutGraphic graphic;
    BandColours colours{};
    QImage logo;
    std::array<QString, LayElementCount> texts;
    bool toggled = false;
};

// The label preview: the stock at the origin with the label's head outlined above its writing
// area, the logo, then the twenty elements in index order.
// False when the stock or the logo could not be painted (logged); an element that fails is
// logged and the others are still drawn.
bool LayLabelPaint(float originX, float originY, const LabelTypeDim& stock, QPainter& pictureBox, LayLabel& label,
                   bool showGuides);
