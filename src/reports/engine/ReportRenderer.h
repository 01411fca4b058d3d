#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <functional>
#include <vector>

#include "reports/engine/ReportData.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportExpression.h"

class QPainter;
class QPagedPaintDevice;

// Raised out of a pass over a report's pages that the one watching it stopped: the page it
// finished last and the report's page count.
struct ReportStopped {
    int page = 0;
    int pages = 0;
};

// Where rendered pages go.  The renderer draws each page in twips from the paper's top-left
// corner; a sink gives it a painter already scaled to twips.
class ReportPageSink {
public:
    virtual ~ReportPageSink() = default;
    virtual QPainter& BeginPage(int page, double widthTwips, double heightTwips) = 0;
    virtual void EndPage() = 0;
};

// A printer or a PDF writer: one document, a new page for every page after the first.  A device
// that cannot begin the document (a file that cannot be written) raises a VbError 75.
class ReportPagedDeviceSink : public ReportPageSink {
public:
    explicit ReportPagedDeviceSink(QPagedPaintDevice& device);
    ~ReportPagedDeviceSink() override;
    QPainter& BeginPage(int page, double widthTwips, double heightTwips) override;
    void EndPage() override {}

private:
    QPagedPaintDevice& device_;
    std::unique_ptr<QPainter> painter_;
};

// Pages recorded as pictures, for a preview that draws them at any zoom.
class ReportPictureSink : public ReportPageSink {
public:
    ~ReportPictureSink() override;
    QPainter& BeginPage(int page, double widthTwips, double heightTwips) override;
    void EndPage() override;
    const std::vector<QPicture>& Pages() const { return pages_; }

private:
    std::vector<QPicture> pages_;
    std::unique_ptr<QPainter> painter_;
};

// Lays a report out over its records and draws it page by page.  Every section has its own
// height, which grows with the user texts (literal fields) that need more lines than their
// boxes hold; a band that does not fit above the page footer starts a new page.  The page header
// and footer print on every page.
class ReportRenderer {
public:
    // Compiles the fields' expressions against the source's columns; raises a VbError on an
    // expression that does not compile.  Both must outlive the renderer.
    ReportRenderer(const ReportDefinition& report, const ReportDataSource& data);
    ~ReportRenderer();

    // The number of pages, from a layout pass that draws nothing and notes where each page
    // starts, so that any page can be drawn on its own.
    int PageCount();
    // Draws every page into the sink.
    void Render(ReportPageSink& sink);
    // Draws the pages `first` to `last` (from 1, within PageCount) into the sink, reading only
    // the records they print.
    void Render(ReportPageSink& sink, int first, int last);
    // The paper's size in twips.
    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    // Reads the records again when the file changed since they were read: those deleted since
    // are left out, those added come in, those whose group keys changed take their new places,
    // and the pages are counted again.  True when they were read again (the page count may have
    // changed), false when the file holds them as read or the source cannot read them again.
    bool Refresh();
    // Goes through every page as Render does, drawing nothing: only OnText hears the texts, each
    // in its field's box (a value wider than its box runs on only where it is drawn).
    void CollectTexts();

    // Told of every text drawn: its page (from 1), its box in twips on the page and the text.
    std::function<void(int page, const QRectF& box, const QString& text)> OnText;
    // Told of every field about to print, with the index of its section (a group header has
    // none: -1); it may change the text the field prints.
    std::function<void(int section, const ReportField& field, QString& text)> OnPrintField;
    // Told of every page Render drew or CollectTexts went through, with the page count; an answer
    // of false ends the pass there by raising ReportStopped.
    std::function<bool(int page, int pages)> OnPageDone;

private:
    struct PreparedField;
    struct PreparedSection;
    struct PageStart;
    class Walk;

    void prepareSection(const ReportSection& section, PreparedSection& prepared);
    void orderRows();
    void sortRows();
    QStringList groupKeysOf(int row) const;
    // The value of `column` in record `row` (its place when the records were first read); an
    // empty text for a record gone since.
    QString value(int row, int column) const;
    bool gone(int row) const;
    void walk(Walk& walk, int firstPage = 1);
    QString fieldText(Walk& walk, const PreparedField& field, int sectionIndex) const;
    // Draws a band at `top` (or, passing no painter, only measures it) and gives how much taller
    // than its section it is.
    double drawBand(Walk& walk, const PreparedSection& section, int sectionIndex, double top, int row);

    const ReportDefinition& report_;
    const ReportDataSource& data_;
    std::vector<PreparedSection> sections_;  // by section index
    std::vector<PreparedSection> groupHeaders_;
    std::vector<ReportExpression> groupKeys_;
    std::vector<int> rows_;  // detail rows in printing order, when there are groups
    // By row, when there are groups: each record's key (when the source gives keys, the records are
    // reached by them) and its group keys.
    std::vector<QByteArray> keys_;
    std::vector<QStringList> groupValues_;
    bool keyed_ = false;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;  // of fonts_, font for font
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    int pages_ = -1;
    std::vector<PageStart> pageStarts_;  // by page, from the counting pass
    QString now_;                        // the date and time the report prints
};
