/*
 * Paints a label on screen and tells which element or logo lies under a point. Painting stores
 * each drawn box in the layout records and the hit tests read those boxes, so a label must be
 * painted before it is tested, and painted again after something moves. LayLabelPaint runs the
 * whole sequence of stock, logo and elements, while LayElementDraw does the drawing of an element.
 * Exceptions from the logo and the elements are logged here and come back as false.
 */
#include "layouts/LayLinePaint.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "core/data/M_ErrorLog.h"
#include "layouts/LayElementDraw.h"
#include "stock/M_CLTypes.h"

QTransform LayTwipsTransform(const QPaintDevice& device)
{
    // A twip is 1/1440 inch, so at 96 dpi 1440 twips become 96 device units.
    return QTransform::fromScale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
}

bool LayGraphicPaint(float originX, float originY, QPainter& pictureBox, const QImage& logo, LayoutGraphic& graphic)
{
    try {
        if (graphic.LogoSize == 0)
            return true;
        // Qt only warns when an inactive painter is used; throwing makes it a logged failure.
        if (!pictureBox.isActive())
            throw VbError(vbErr::ObjectVariableNotSet);
        graphic.DrawLeft = graphic.LogoLeft + originX;
        graphic.DrawTop = graphic.LogoTop + originY;
        pictureBox.drawImage(QRectF(graphic.DrawLeft, graphic.DrawTop, graphic.LogoWidth, graphic.LogoHeight), logo);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayGraphicPaint");
        return false;
    }
}

bool LayLinePaint(float originX, float originY, float labelWidth, QPainter& pictureBox, const QString& text,
                  LayoutLine& line, const BandColours& colours, bool leftArrow, bool rightArrow, bool showGuides,
                  qint16 guideDrawMode)
{
    try {
        const LayElementSurface screen{.originX = originX,
                                       .originY = originY,
                                       .labelWidth = labelWidth,
                                       .showGuides = showGuides,
                                       .guideDrawMode = guideDrawMode};
        // The result is not used, so only an exception makes this function return false.
        LayElementDraw(pictureBox, screen, text, line, colours, leftArrow, rightArrow);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLinePaint - " + text);
        return false;
    }
}

bool LayHitTest(float x, float y, qint16& element, const LayoutLines& lines)
{
    // The first match wins, so where boxes overlap the lower index is hit; on a miss `element`
    // keeps its old value.
    for (int index = 0; index < LayElementCount; ++index) {
        const LayoutLine& line = lines[index];
        if (line.Flags.Visible != -1)
            continue;
        const float right = line.DrawLeft + line.DrawWidth;
        const float bottom = line.DrawTop + line.DrawHeight;
        if (line.DrawLeft <= x && line.DrawTop <= y && x <= right && y <= bottom) {
            element = qint16(index);
            return true;
        }
    }
    return false;
}

bool LayLogoHitTest(float x, float y, const LayoutGraphic& graphic)
{
    if (graphic.LogoSize == 0)
        return false;
    const float right = graphic.DrawLeft + graphic.LogoWidth;
    const float bottom = graphic.DrawTop + graphic.LogoHeight;
    return graphic.DrawLeft <= x && x <= right && graphic.DrawTop <= y && y <= bottom;
}

void LayDragRect(QPainter& pictureBox, float left, float top, float width, float height)
{
    pictureBox.save();
    LaySetDrawMode(pictureBox, 7);
    // Width 0 is a cosmetic pen: the line stays one device pixel wide whatever the twips scale.
    pictureBox.setPen(QPen(QColor(0, 255, 255), 0));
    pictureBox.setBrush(Qt::NoBrush);
    pictureBox.drawRect(QRectF(left, top, width, height));
    pictureBox.restore();
}

LayDrawnElement LayToggledElement(LayoutLines& lines, int element, bool toggled)
{
    LayoutLine& own = lines[element];
    const qint16 partner = own.Flags.ToggleWith;
    // A partner outside the element range means there is none, and the element keeps its own
    // record and arrows.
    if (!toggled || partner < 0 || partner >= LayElementCount)
        return {&own, own.Flags.LeftArrow != 0, own.Flags.RightArrow != 0};
    LayoutLine& other = lines[partner];
    const LayoutFlags& arrows = own.Flags.ToggleOption == 0 ? own.Flags : other.Flags;
    // The pointer leads into `lines`, so the drawn box lands in the partner's record and a hit on
    // it gives the partner's index.
    return {&other, arrows.LeftArrow != 0, arrows.RightArrow != 0};
}

bool LayLabelPaint(float originX, float originY, const LabelTypeDim& stock, QPainter& pictureBox, LayLabel& label,
                   bool showGuides)
{
    if (!CLTypePaint(originX, originY, true, stock, pictureBox)
        || !LayGraphicPaint(originX, originY, pictureBox, label.logo, label.graphic))
        return false;
    for (int element = 0; element < LayElementCount; ++element) {
        const LayDrawnElement drawn = LayToggledElement(label.lines, element, label.toggled);
        // The text is always the element's own, while the record may be the partner's: toggling
        // moves a text to the other place and style.
        LayLinePaint(originX, originY, stock.Dim[3], pictureBox, label.texts[element], *drawn.line, label.colours,
                     drawn.leftArrow, drawn.rightArrow, showGuides, 13);
    }
    return true;
}
