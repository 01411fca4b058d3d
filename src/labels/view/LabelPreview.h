#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

#include "layouts/LayLinePaint.h"
#include "stock/M_CLTypes.h"

namespace dao {
class Recordset;
}

// The label preview of the single-label window: the current label drawn with its own layout on
// the outline of its label stock, optionally with a guide box around each element.  The layout
// is read once per label (readLayout); a paint only draws from the copies kept here.  Positions
// are twips of the preview.
class LabelPreview : public QWidget {
    Q_OBJECT
public:
    explicit LabelPreview(QWidget* parent = nullptr);

    // The text each element shows (the flow element's text is made here from the flow value).
    std::function<QString(int element)> elementText;
    // The label's placed mark or copy number (LZZPS): odd and positive draws the elements that
    // have a toggle partner at the partner's place, odd and negative leaves them out.
    std::function<qint32()> placedMark;
    // The label's signal flow (LZZPDIR).
    std::function<qint32()> flowDirection;

    LabelTypeDim Stock;
    LayoutLines Lines{};
    LayoutGraphic Graphic;
    BandColours Colours{};
    QImage Logo;
    qint32 FlowMode = 0;
    float OriginX = 100;
    float OriginY = 0;
    bool ShowGuides = false;

    // Reads the twenty elements, the layout-wide values, the band colours and the logo from the
    // current row of a layout recordset; false after a logged failure.
    bool readLayout(dao::Recordset& rs);
    // The y of the origin for the stock: the label's lower section ends 100 twips above the
    // preview's bottom edge.
    void placeOrigin();
    float heightTwips() const;
    // Draws the stock, the logo and the elements on `painter` (in twips).
    void paintLabel(QPainter& painter);

signals:
    // A left click on the preview, in twips.
    void clicked(float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
