#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// A report of a thousand A4 pages that tells which pages it was asked to draw.
class CountedPages {
public:
    ReportPreview::Pages pages(bool fails = false)
    {
        return {1000, QSizeF(11906, 16838), [this, fails](ReportPageSink& sink, int first, int last) {
                    asked.emplace_back(first, last);
                    for (int page = first; page <= last && !fails; ++page) {
                        sink.BeginPage(page, 11906, 16838).drawText(QPointF(720, 720), QString::number(page));
                        sink.EndPage();
                    }
                }};
    }
    std::vector<std::pair<int, int>> asked;
};

}  // namespace

// The preview draws the pages that come into view, once while they stay there, and draws a page
// again once it has left the view and comes back.
TEST(ReportPreviewTest, DrawsOnlyThePagesInView)
{
    CountedPages report;
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    preview.setPages(report.pages());
    QApplication::processEvents();
    EXPECT_EQ(preview.pageCount(), 1000);
    EXPECT_EQ(preview.currentPage(), 1);
    using Asked = std::vector<std::pair<int, int>>;
    EXPECT_EQ(report.asked, (Asked{{1, 1}}));

    preview.setCurrentPage(1000);
    preview.repaint();
    EXPECT_EQ(preview.currentPage(), 1000);
    preview.setCurrentPage(1);
    EXPECT_EQ(report.asked, (Asked{{1, 1}, {1000, 1000}, {1, 1}}));

    // Scrolled by hand into the second page: only that page is new.
    QScrollBar* bar = preview.verticalScrollBar();
    bar->setValue(bar->value() + 1000);
    EXPECT_EQ(report.asked.back(), std::make_pair(2, 2));

    // Zoomed out, the pages in view are drawn in one pass.
    report.asked.clear();
    preview.setZoomFactor(0.1);
    ASSERT_EQ(report.asked.size(), 1u);
    EXPECT_GT(report.asked[0].second, report.asked[0].first);
    EXPECT_LT(report.asked[0].second - report.asked[0].first, 10);
}

// A page that could not be drawn is not asked for again while it stays in view.
TEST(ReportPreviewTest, APageThatFailsIsNotDrawnAgainAtEveryRepaint)
{
    CountedPages report;
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    preview.setPages(report.pages(true));
    preview.repaint();
    preview.resize(620, 520);
    QApplication::processEvents();
    EXPECT_EQ(report.asked.size(), 1u);
}
