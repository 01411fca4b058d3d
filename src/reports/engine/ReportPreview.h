#pragma once
#include <QAbstractScrollArea>
#include <QPicture>
#include <QSizeF>
#include <functional>
#include <map>

class ReportPageSink;

// The pages of a report one under another, each drawn when it comes into view and forgotten
// when it leaves it, so that a report of any length holds only the pages on the screen.
class ReportPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    // What the preview shows: how many pages, their paper in twips, and how to draw the pages
    // `first` to `last` (from 1) into a sink.
    struct Pages {
        int count = 0;
        QSizeF paperTwips;
        std::function<void(ReportPageSink& sink, int first, int last)> draw;
    };

    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows `pages` from the first; no pages shows none.
    void setPages(Pages pages);
    int pageCount() const { return pages_.count; }
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    // 1 shows the paper at its own size.
    qreal zoomFactor() const { return zoom_; }
    void setZoomFactor(qreal zoom);
    void zoomIn(qreal step = 1.125) { setZoomFactor(zoom_ * step); }
    void zoomOut(qreal step = 1.125) { setZoomFactor(zoom_ / step); }

signals:
    // The pages or the current page changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSize() const;  // in pixels at the zoom
    double pageStep() const;  // from the top of one page to the next's
    QRectF pageRect(int page) const;
    void layoutPages();
    // Draws the pages in view that are not drawn yet and forgets those out of view.
    void drawPagesInView();
    void followScroll();

    Pages pages_;
    int current_ = 0;
    qreal zoom_ = 1.0;
    bool scrollingToPage_ = false;
    std::map<int, QPicture> drawn_;  // the pages in view, by number
};
