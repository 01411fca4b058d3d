#pragma once
#include <QImage>
#include <QRectF>
#include <QWidget>
#include <functional>

class QPainter;

// The layout editor's canvas "Pic_Layout": a picture box that keeps what was drawn on it in a
// back buffer, so that the drag box can be drawn by XOR and removed by drawing it again, and
// that reports the mouse in twips.
class LayoutCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LayoutCanvas(QWidget* parent);

    // Draws the whole picture again through `draw` on a painter in twips, at once.
    void redraw();
    // Draws a box in twips by XOR onto the picture.
    void xorBox(const QRectF& box);
    // The canvas's background.
    void setBackground(const QColor& colour);

    std::function<void(QPainter&)> draw;
    std::function<void(QPointF)> pressed;
    std::function<void(QPointF)> moved;
    std::function<void()> released;
    std::function<void()> focusLost;

    // The point in twips of a point in pixels.
    QPointF toTwips(QPointF pixels) const;
    // The picture as last drawn.
    const QImage& picture() const { return buffer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage buffer_;
    QColor background_ = Qt::white;
};
