#include "reports/engine/ReportRenderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "platform/vb/VbError.h"
#include "platform/vb/VbFormat.h"

struct ReportRenderer::PreparedField {
    const ReportField* field;
    ReportExpression expression;
    QRectF box;
    int font = 0;
    int flags = 0;
    QImage picture;
    bool printsText = true;  // neither a picture nor a line
    // A user's own text (or any literal text) wraps within its width and grows to its lines; a
    // value stays on one line, cut at the field's right edge.
    bool grows = false;
    // The height the text last measured needs: a heading is measured once, not on every page.
    mutable QString measured;
    mutable double measuredHeight = 0;
    double neededHeight(const QFontMetricsF& metrics, const QString& text) const
    {
        if (text != measured) {
            measured = text;
            measuredHeight = metrics.boundingRect(QRectF(0, 0, box.width(), 1e9), flags, text).height();
        }
        return measuredHeight;
    }
};

struct ReportRenderer::PreparedSection {
    bool visible = false;
    bool grows = false;  // has a field that grows
    double height = 0;
    std::vector<PreparedField> fields;
};

// Where a page starts: at a record in printing order, after as many of its bands as the page
// before took, and the group keys of the record before it.
struct ReportRenderer::PageStart {
    int record = 0;
    int bandsDone = 0;
    QStringList lastKeys;
};

// The state of one pass over the layout: with no sink it only counts the pages.
class ReportRenderer::Walk {
public:
    explicit Walk(ReportPageSink* sink, bool collect = false) : sink(sink), collect(collect) {}
    ReportPageSink* sink;
    bool collect;
    QPainter* painter = nullptr;
    int page = 0;
    int lastPage = std::numeric_limits<int>::max();
    bool done = false;  // the last page asked for is finished
    double y = 0;
    int currentFont = -1;
    ReportValues values;
    // The record being placed (in printing order), how many of its bands are placed, and the
    // group keys of the record before it.
    int record = 0;
    int bandsDone = 0;
    QStringList lastKeys;
    // A pass that starts at a page of its own passes by the bands the page before took and does
    // not fit its first band again: the page began because that band did not fit.
    int skipBands = 0;
    bool resumed = false;
    std::vector<PageStart>* starts = nullptr;  // noted by the counting pass
    // The band being drawn: its fields' texts, how much taller each grows and how far each moves
    // down, kept from band to band.
    std::vector<QString> texts;
    std::vector<double> growth;
    std::vector<double> shift;
};

namespace {

int TextFlags(int align, bool grows)
{
    static constexpr int horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr int vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const int h = std::clamp(align % 3, 0, 2);
    const int v = std::clamp(align / 3, 0, 2);
    return horizontal[h] | vertical[v] | (grows ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// A font sized in twips, for a painter that draws in twips.
QFont TwipsFont(const ReportFont& font)
{
    QFont result(font.Name);
    result.setPixelSize(std::max(1, int(std::lround(font.Size * 20))));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.Strikethru);
    return result;
}

void ScaleToTwips(QPainter& painter, const QPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
}

}  // namespace

ReportPagedDeviceSink::ReportPagedDeviceSink(QPagedPaintDevice& device) : device_(device) {}

ReportPagedDeviceSink::~ReportPagedDeviceSink()
{
    if (painter_)
        painter_->end();
}

QPainter& ReportPagedDeviceSink::BeginPage(int page, double widthTwips, double heightTwips)
{
    if (page == 1) {
        device_.setPageSize(QPageSize(QSizeF(widthTwips / 20, heightTwips / 20), QPageSize::Point));
        device_.setPageMargins(QMarginsF(0, 0, 0, 0));
        painter_ = std::make_unique<QPainter>(&device_);
        if (!painter_->isActive())
            throw VbError(vbErr::PathFileAccessError, QStringLiteral("The printer could not begin the report"));
        ScaleToTwips(*painter_, device_);
    } else {
        device_.newPage();
    }
    return *painter_;
}

ReportPictureSink::~ReportPictureSink() = default;

QPainter& ReportPictureSink::BeginPage(int, double widthTwips, double heightTwips)
{
    pages_.emplace_back();
    QPicture& picture = pages_.back();
    painter_ = std::make_unique<QPainter>(&picture);
    ScaleToTwips(*painter_, picture);
    picture.setBoundingRect(QRectF(0, 0, widthTwips, heightTwips).toRect());
    return *painter_;
}

void ReportPictureSink::EndPage()
{
    painter_->end();
    painter_.reset();
}

ReportRenderer::ReportRenderer(const ReportDefinition& report, const ReportDataSource& data)
    : report_(report), data_(data), now_(VbGeneralDate(QDateTime::currentDateTime()))
{
    ReportPaperTwips(report.Layout.PaperSize, report.Layout.Orientation, pageWidth_, pageHeight_);
    sections_.resize(ReportSectionCount);
    for (int i = 0; i < ReportSectionCount; ++i)
        prepareSection(report.Sections[size_t(i)], sections_[size_t(i)]);
    auto columnOf = [this](const QString& name) { return data_.ColumnIndex(name); };
    for (const ReportGroup& group : report.Groups) {
        groupHeaders_.emplace_back();
        prepareSection(group.Header, groupHeaders_.back());
        groupKeys_.push_back(ReportExpression::Compile(group.GroupBy, columnOf));
    }
    orderRows();
}

ReportRenderer::~ReportRenderer() = default;

void ReportRenderer::prepareSection(const ReportSection& section, PreparedSection& prepared)
{
    prepared.visible = section.Visible && section.Height > 0;
    prepared.height = section.Height;
    auto columnOf = [this](const QString& name) { return data_.ColumnIndex(name); };
    for (const ReportField& field : section.Fields) {
        if (!field.Visible)
            continue;
        PreparedField out{
            &field,
            field.Calculated ? ReportExpression::Compile(field.Text, columnOf) : ReportExpression::Literal(field.Text),
            QRectF(report_.Layout.MarginLeft + field.Left, field.Top, field.Width, field.Height),
            0,
            0,
            QImage()};
        const QFont font = TwipsFont(field.Font);
        const auto known = std::find(fonts_.begin(), fonts_.end(), font);
        out.font = int(known - fonts_.begin());
        if (known == fonts_.end()) {
            fonts_.push_back(font);
            metrics_.emplace_back(font);
        }
        // A literal left empty prints nothing, so it never grows: a band of values with an unused
        // cell is not measured record by record.
        const bool emptyLiteral = !field.Calculated && field.Text.isEmpty();
        out.grows =
            (!field.Calculated || ReportIsUserText(field)) && !emptyLiteral && !field.Line && field.Picture.isEmpty();
        out.flags = TextFlags(field.Align, out.grows);
        if (!field.Picture.isEmpty())
            out.picture.load(field.Picture);
        out.printsText = out.picture.isNull() && !field.Line;
        // A section grows to hold its visible fields: the column headings placed below a page
        // header's other fields would otherwise print over the first record.
        if (prepared.visible)
            prepared.height = std::max(prepared.height, field.Top + field.Height);
        prepared.grows = prepared.grows || out.grows;
        prepared.fields.push_back(std::move(out));
    }
}

void ReportRenderer::orderRows()
{
    // Without groups the records print in their own order, reached one after another.
    if (report_.Groups.empty())
        return;
    // One pass reads every record's key and group keys: a source that reads its records as they
    // are reached reads them once.
    for (int row = 0; data_.HasRow(row); ++row) {
        rows_.push_back(row);
        keys_.push_back(data_.Key(row));
        groupValues_.push_back(groupKeysOf(row));
    }
    keyed_ = !keys_.empty() && !keys_.front().isEmpty();
    sortRows();
}

QStringList ReportRenderer::groupKeysOf(int row) const
{
    ReportValues values;
    values.Column = [this, row](int column) { return value(row, column); };
    QStringList keys;
    for (const ReportExpression& key : groupKeys_)
        keys << key.Evaluate(values);
    return keys;
}

void ReportRenderer::sortRows()
{
    std::stable_sort(rows_.begin(), rows_.end(), [&](int a, int b) {
        for (size_t g = 0; g < groupKeys_.size(); ++g) {
            const int sort = report_.Groups[g].Sort;
            if (sort != 1 && sort != 2)
                continue;
            const int order = groupValues_[size_t(a)][g].compare(groupValues_[size_t(b)][g], Qt::CaseInsensitive);
            if (order != 0)
                return sort == 1 ? order < 0 : order > 0;
        }
        return false;
    });
}

QString ReportRenderer::value(int row, int column) const
{
    if (!keyed_)
        return data_.Value(row, column);
    return data_.KeyedValue(keys_[size_t(row)], column).value_or(QString());
}

bool ReportRenderer::gone(int row) const { return keyed_ ? !data_.KeyedValue(keys_[size_t(row)], 0) : data_.Gone(row); }

bool ReportRenderer::Refresh()
{
    if (!data_.Reread())
        return false;
    rows_.clear();
    keys_.clear();
    groupValues_.clear();
    keyed_ = false;
    orderRows();
    pages_ = -1;
    pageStarts_.clear();
    return true;
}

// The text a field prints on a row, as the caller may change it.
QString ReportRenderer::fieldText(Walk& walk, const PreparedField& prepared, int sectionIndex) const
{
    QString text = prepared.expression.Evaluate(walk.values);
    if (OnPrintField)
        OnPrintField(sectionIndex, *prepared.field, text);
    if (text.contains(u'\r'))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

double ReportRenderer::drawBand(Walk& walk, const PreparedSection& section, int sectionIndex, double top, int row)
{
    const bool drawing = walk.painter || walk.collect;
    if (!drawing && !section.grows)
        return 0;
    walk.values.Column = [this, row](int column) { return row < 0 ? QString() : value(row, column); };

    // The texts first: a field that grows pushes down the fields below it, and the band with them.
    std::vector<QString>& texts = walk.texts;
    std::vector<double>& growth = walk.growth;
    std::vector<double>& shift = walk.shift;
    texts.clear();
    texts.resize(section.fields.size());
    growth.assign(section.fields.size(), 0.0);
    shift.assign(section.fields.size(), 0.0);
    for (size_t i = 0; i < section.fields.size(); ++i) {
        const PreparedField& prepared = section.fields[i];
        if (!prepared.printsText)
            continue;
        if (!drawing && !prepared.grows)
            continue;
        texts[i] = fieldText(walk, prepared, sectionIndex);
        if (prepared.grows && !texts[i].isEmpty()) {
            const double needed = prepared.neededHeight(metrics_[size_t(prepared.font)], texts[i]);
            growth[i] = std::max(0.0, needed - prepared.box.height());
        }
    }
    const bool grew = std::any_of(growth.begin(), growth.end(), [](double g) { return g > 0; });
    double bandGrowth = 0;
    for (size_t i = 0; i < section.fields.size(); ++i) {
        const QRectF& box = section.fields[i].box;
        for (size_t above = 0; grew && above < section.fields.size(); ++above)
            if (growth[above] > 0 && section.fields[above].box.bottom() <= box.top())
                shift[i] += growth[above];
        bandGrowth = std::max(bandGrowth, box.bottom() + shift[i] + growth[i] - section.height);
    }
    if (!drawing)
        return bandGrowth;

    // A left-aligned value wider than its column runs on over the empty space to its right: up to
    // the next field on its line that prints something, or to the printed area's right edge.  Only
    // what is drawn runs on: the text formats place a text by its left edge.
    auto runOn = [&](size_t i) {
        const PreparedField& prepared = section.fields[i];
        const QRectF& box = prepared.box;
        if (!walk.painter || prepared.grows || texts[i].isEmpty() || !(prepared.flags & Qt::AlignLeft))
            return 0.0;
        const double needed = metrics_[size_t(prepared.font)].horizontalAdvance(texts[i]);
        if (needed <= box.width())
            return 0.0;
        double right = report_.Layout.MarginLeft + report_.Layout.Width;
        for (size_t other = 0; other < section.fields.size(); ++other) {
            const PreparedField& next = section.fields[other];
            const bool prints = !next.printsText || !texts[other].isEmpty();
            if (other != i && prints && next.box.left() >= box.right() && next.box.top() < box.bottom()
                && next.box.bottom() > box.top())
                right = std::min(right, next.box.left());
        }
        return std::clamp(right - box.right(), 0.0, needed - box.width());
    };

    QPainter* painter = walk.painter;
    for (size_t i = 0; i < section.fields.size(); ++i) {
        const PreparedField& prepared = section.fields[i];
        const QString& text = texts[i];
        if (prepared.printsText && text.isEmpty())
            continue;
        const QRectF box = prepared.box.translated(0, top + shift[i]).adjusted(0, 0, runOn(i), growth[i]);
        if (!prepared.picture.isNull()) {
            if (painter)
                painter->drawImage(box, prepared.picture);
            continue;
        }
        if (prepared.field->Line) {
            if (painter)
                painter->drawLine(QLineF(box.left(), box.center().y(), box.right(), box.center().y()));
            continue;
        }
        if (painter) {
            if (walk.currentFont != prepared.font) {
                painter->setFont(fonts_[size_t(prepared.font)]);
                walk.currentFont = prepared.font;
            }
            painter->drawText(box, prepared.flags, text);
        }
        if (OnText)
            OnText(walk.page, box, text);
    }
    return bandGrowth;
}

void ReportRenderer::walk(Walk& walk, int firstPage)
{
    const ReportLayout& layout = report_.Layout;
    const PreparedSection& reportHeader = sections_[rptReportHeader];
    const PreparedSection& reportFooter = sections_[rptReportFooter];
    const PreparedSection& pageHeader = sections_[rptPageHeader];
    const PreparedSection& pageFooter = sections_[rptPageFooter];
    const PreparedSection& detail = sections_[rptDetail];
    const double footerTop = pageHeight_ - layout.MarginBottom - (pageFooter.visible ? pageFooter.height : 0);

    // A group header has no section index.
    auto band = [&](const PreparedSection& section, int row, int sectionIndex = -1) {
        walk.y += section.height + drawBand(walk, section, sectionIndex, walk.y, row);
    };
    auto startPage = [&](bool withReportHeader) {
        ++walk.page;
        if (walk.starts)
            walk.starts->push_back({walk.record, walk.bandsDone, walk.lastKeys});
        walk.values.Page = walk.page;
        walk.currentFont = -1;
        if (walk.sink) {
            walk.painter = &walk.sink->BeginPage(walk.page, pageWidth_, pageHeight_);
        }
        walk.y = layout.MarginTop;
        // Every page carries the page header and footer, those with the report's header or footer
        // too: the column headings and the page number belong on every page.
        if (withReportHeader && reportHeader.visible)
            band(reportHeader, -1, rptReportHeader);
        if (pageHeader.visible)
            band(pageHeader, -1, rptPageHeader);
    };
    // The page footer stands at the foot of the page whatever its height: a pass that draws
    // nothing passes it by.
    auto finishPage = [&]() {
        if (pageFooter.visible && (walk.sink || walk.collect))
            drawBand(walk, pageFooter, rptPageFooter, footerTop, -1);
        if (walk.sink)
            walk.sink->EndPage();
        walk.painter = nullptr;
        walk.done = walk.page >= walk.lastPage;
        if ((walk.sink || walk.collect) && OnPageDone && !OnPageDone(walk.page, walk.values.Pages))
            throw ReportStopped{walk.page, walk.values.Pages};
    };
    auto fit = [&](double height) {
        if (walk.y + height > footerTop && walk.y > layout.MarginTop) {
            finishPage();
            if (!walk.done)
                startPage(false);
        }
    };
    // Places a band where it fits, `height` being what must fit with it.
    auto place = [&](const PreparedSection& section, int row, int sectionIndex, double height) {
        if (walk.skipBands > 0) {
            --walk.skipBands;
            ++walk.bandsDone;
            return;
        }
        if (!walk.resumed)
            fit(height);
        walk.resumed = false;
        if (walk.done)
            return;
        band(section, row, sectionIndex);
        ++walk.bandsDone;
    };

    // A pass that only counts the pages reads no record unless a group or a growing detail needs
    // one: then it only needs to know how many there are.
    const bool counting = !walk.sink && !walk.collect;
    const bool reading = !counting || !groupKeys_.empty() || detail.grows;
    auto record = [&](int row) {
        // A record deleted since the pages were counted is left out.
        if (reading && gone(row))
            return;
        if (!groupKeys_.empty()) {
            const QStringList keys = groupKeysOf(row);
            for (qsizetype g = 0; g < keys.size(); ++g) {
                if (!walk.lastKeys.isEmpty() && walk.lastKeys[g] == keys[g])
                    continue;
                // A changed key prints its header and those of the groups inside it.
                for (size_t inner = size_t(g); inner < groupHeaders_.size(); ++inner) {
                    if (groupHeaders_[inner].visible)
                        place(groupHeaders_[inner], row, -1,
                              groupHeaders_[inner].height + (detail.visible ? detail.height : 0));
                }
                break;
            }
            walk.lastKeys = keys;
        }
        if (detail.visible)
            place(detail, row, rptDetail, detail.height);
    };

    const PageStart start = firstPage > 1 ? pageStarts_[size_t(firstPage - 1)] : PageStart{};
    walk.page = firstPage - 1;
    walk.record = start.record;
    walk.lastKeys = start.lastKeys;
    walk.skipBands = start.bandsDone;
    walk.resumed = firstPage > 1;
    startPage(firstPage == 1);
    const int count = reading ? -1 : data_.RowCount();
    const auto past = [&](int k) {
        if (!groupKeys_.empty())
            return k >= int(rows_.size());
        return count >= 0 ? k >= count : !data_.HasRow(k);
    };
    int k = start.record;
    for (; !walk.done && !past(k); ++k) {
        walk.record = k;
        walk.bandsDone = 0;
        record(groupKeys_.empty() ? k : rows_[size_t(k)]);
        walk.skipBands = 0;
    }
    if (walk.done)
        return;
    walk.record = k;
    walk.bandsDone = 0;
    if (reportFooter.visible)
        place(reportFooter, -1, rptReportFooter, reportFooter.height);
    if (!walk.done)
        finishPage();
}

int ReportRenderer::PageCount()
{
    if (pages_ < 0) {
        Walk counting(nullptr);
        pageStarts_.clear();
        counting.starts = &pageStarts_;
        walk(counting);
        pages_ = counting.page;
    }
    return pages_;
}

void ReportRenderer::Render(ReportPageSink& sink) { Render(sink, 1, PageCount()); }

void ReportRenderer::Render(ReportPageSink& sink, int first, int last)
{
    const int pages = PageCount();
    if (first < 1 || first > last || last > pages)
        throw VbError(vbErr::InvalidProcedureCall);
    Walk drawing(&sink);
    drawing.values.Pages = pages;
    drawing.values.Now = now_;
    drawing.lastPage = last;
    walk(drawing, first);
}

void ReportRenderer::CollectTexts()
{
    Walk collecting(nullptr, true);
    collecting.values.Pages = PageCount();
    collecting.values.Now = now_;
    walk(collecting);
}
