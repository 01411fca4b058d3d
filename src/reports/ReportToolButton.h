#pragma once
#include <QLabel>
#include <functional>

// A picture used as a toolbar button over the preview: it shows a raised frame, and a sunken one
// while the left button went down on it and the pointer is inside.  Its tag is the pressed state:
// "*" pressed, "" not.
class ReportToolButton : public QLabel {
    Q_OBJECT
public:
    explicit ReportToolButton(QWidget* parent = nullptr);

    QString Tag;
    // The button's action: run on a release inside after a press; a double-click runs it once.
    std::function<void()> Action;

    // Draws the frame raised or pressed.
    void FrameCustTBarBtn(bool pressed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};
