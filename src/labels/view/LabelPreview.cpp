/*
 * Draws one label in twips and reports left clicks in the same units. readLayout fills the member
 * copies from a recordset row, placeOrigin sets OriginY from the stock and the widget height, and
 * a paint hands those copies to the layout painters. The callbacks are asked again at each paint,
 * but OriginY keeps its value until placeOrigin runs again.
 */
#include "labels/view/LabelPreview.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Twips.h"

LabelPreview::LabelPreview(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

bool LabelPreview::readLayout(dao::Recordset& rs)
{
    // A failure midway leaves the elements before it already replaced.
    for (qint16 element = 0; element < LayElementCount; ++element)
        if (!LayLineGet(rs, element, Lines[element]))
            return false;
    if (!LayGraphicGet(rs, Graphic, Colours))
        return false;
    FlowMode = LayFlowMode(Lines);
    // Cleared first, so a logo that cannot be read leaves none instead of the previous label's;
    // the result is still true.
    Logo = QImage();
    try {
        Logo = QImage::fromData(rs.Fields("YZZGD").Value().toByteArray());
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelPreview readLayout");
    }
    return true;
}

float LabelPreview::heightTwips() const { return float(PixelsToTwipsY(height())); }

// With a height of 3000 and Dim[9] - Dim[7] of 1200, OriginY becomes 1700.
void LabelPreview::placeOrigin() { OriginY = heightTwips() - (Stock.Dim[9] - Stock.Dim[7]) - 100; }

void LabelPreview::paintLabel(QPainter& painter)
{
    CLTypePaint(OriginX, OriginY, true, Stock, painter);
    LayGraphicPaint(OriginX, OriginY, painter, Logo, Graphic);
    const qint32 placed = placedMark ? placedMark() : 0;
    // Compared with 0, not 1, because -3 % 2 is -1 in C++.
    const bool odd = placed % 2 != 0;
    for (int element = 0; element < LayElementCount; ++element) {
        const qint16 partner = Lines[element].Flags.ToggleWith;
        const bool hasPartner = partner >= 0 && partner < LayElementCount;
        if (hasPartner && odd && placed < 0)
            continue;
        const QString text = element == int(LayoutElement::FL)
                                 ? LayFlowText(FlowMode, flowDirection ? flowDirection() : 0)
                                 : (elementText ? elementText(element) : QString());
        const LayDrawnElement drawn = LayToggledElement(Lines, element, hasPartner && odd && placed > 0);
        LayLinePaint(OriginX, OriginY, Stock.Dim[3], painter, text, *drawn.line, Colours, drawn.leftArrow,
                     drawn.rightArrow, ShowGuides, 13);
    }
}

void LabelPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setTransform(LayTwipsTransform(*this));
    paintLabel(painter);
}

void LabelPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF twips = LayTwipsTransform(*this).inverted().map(event->position());
    emit clicked(float(twips.x()), float(twips.y()));
}
