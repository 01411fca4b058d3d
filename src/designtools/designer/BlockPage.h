#pragma once
#include <QAbstractScrollArea>

#include "designtools/blocks/M_BlockStore.h"

// The page of the block designer: the drawing painted at the window's zoom, scrolled in pixels.
class BlockPage : public QAbstractScrollArea {
    Q_OBJECT
public:
    BlockPage(const BlockDrawing& drawing, QWidget* parent);

    double zoom = 1;
    QSizeF pageSize;  // twips, at the zoom

    // The scroll offset in twips.
    float PageScrollX() const;
    float PageScrollY() const;
    // The scroll ranges follow the page's size and the room the page has; then a repaint.
    void updateScrolling();

signals:
    // Positions in twips of the page at the zoom, scroll offset included.
    void pressed(Qt::MouseButton button, QPointF at);
    void moved(QPointF at);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QPointF pageAt(const QPointF& pixels) const;
    const BlockDrawing& drawing_;
};
