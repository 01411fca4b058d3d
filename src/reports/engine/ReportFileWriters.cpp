#include "reports/engine/ReportFileWriters.h"

#include <QSaveFile>
#include <QStringBuilder>
#include <QPdfWriter>
#include <QRectF>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <span>

#include "core/data/M_XFilePrt.h"
#include "platform/vb/VbError.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// A printed text and where it stands on its page (twips), and its place among the page's texts
// as they were printed.
struct PlacedText {
    double top;
    double left;
    QString text;
    int order;
};
// The texts of a line, from the left.
using PrintedLine = std::span<const PlacedText>;

// The text formats: they hear the report page by page, each page as its lines from the top,
// each line's texts from the left.
class TextPageWriter {
public:
    explicit TextPageWriter(QTextStream& out) : out(out) {}
    virtual ~TextPageWriter() = default;
    virtual void Begin(const QString& title) = 0;
    virtual void Page(int page, const std::vector<PrintedLine>& lines) = 0;
    virtual void End() = 0;

protected:
    QTextStream& out;
};

// The left edges of a page's table columns: those of its fullest lines (the column headings and
// the records), so that a value left empty (and so not printed) keeps the values after it under
// their headings, and a text at another edge (a date at the right of a header) takes the column
// it starts in rather than one of its own.
std::vector<double> TableColumns(const std::vector<PrintedLine>& lines)
{
    size_t widest = 0;
    for (const PrintedLine& line : lines)
        widest = std::max(widest, line.size());
    std::vector<double> lefts;
    for (const PrintedLine& line : lines)
        if (line.size() == widest)
            for (const PlacedText& cell : line)
                lefts.push_back(cell.left);
    std::sort(lefts.begin(), lefts.end());
    lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    return lefts;
}

class HtmlWriter : public TextPageWriter {
public:
    HtmlWriter(QTextStream& out, int format) : TextPageWriter(out), format_(format) {}
    void Begin(const QString& title) override
    {
        out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << title.toHtmlEscaped()
            << "</title>\n<style>\ntable { border-collapse: collapse; }\n"
               "td { padding: 0 8px 0 0; vertical-align: top; white-space: pre-wrap; }\n"
               ".page { page-break-after: always; }\n</style>\n</head>\n<body>\n";
        if (format_ == rptFileHtml)
            out << "<table>\n";
    }
    void Page(int page, const std::vector<PrintedLine>& lines) override
    {
        if (format_ == rptFileHtmlPaged)
            out << "<div class=\"page\">\n<table>\n";
        else if (format_ == rptFileHtmlDrillDown)
            out << (page == 1 ? "<details open>" : "<details>") << "<summary>Page " << page << "</summary>\n<table>\n";
        // The page's rows go to the stream as one text.
        const std::vector<double> lefts = TableColumns(lines);
        rows_.resize(0);
        for (const PrintedLine& line : lines) {
            rows_ += QStringView(u"<tr>");
            size_t column = 0;
            for (const PlacedText& cell : line) {
                for (; column + 1 < lefts.size() && lefts[column + 1] <= cell.left; ++column)
                    rows_ += QStringView(u"<td></td>");
                AppendCell(cell.text);
                ++column;
            }
            rows_ += QStringView(u"</tr>\n");
        }
        out << rows_;
        if (format_ == rptFileHtmlPaged)
            out << "</table>\n</div>\n<hr>\n";
        else if (format_ == rptFileHtmlDrillDown)
            out << "</table>\n</details>\n";
    }
    void End() override
    {
        if (format_ == rptFileHtml)
            out << "</table>\n";
        out << "</body>\n</html>\n";
    }

private:
    // A cell of the text escaped, its line breaks as breaks of the cell, appended at once.
    void AppendCell(const QString& text)
    {
        // The characters that need an escape or a break, all below 64, as bits.
        constexpr quint64 kMarked = 1ull << '<' | 1ull << '>' | 1ull << '&' | 1ull << '"' | 1ull << '\n';
        const bool plain = std::none_of(text.begin(), text.end(),
                                        [](QChar ch) { return ch.unicode() < 64 && (kMarked >> ch.unicode() & 1); });
        if (plain)
            rows_ += QStringView(u"<td>") % text % QStringView(u"</td>");
        else
            rows_ += QStringView(u"<td>") % text.toHtmlEscaped().replace(u'\n', QLatin1String("<br>"))
                     % QStringView(u"</td>");
    }

    int format_;
    QString rows_;  // of the page being written, its room kept for the next
};

// Plain text: a text starts at the character column of its left edge (or one space after the
// text before it); pages are separated by form feeds.
class PlainTextWriter : public TextPageWriter {
public:
    using TextPageWriter::TextPageWriter;
    void Begin(const QString&) override {}
    void Page(int page, const std::vector<PrintedLine>& lines) override
    {
        if (page > 1)
            out << '\f';
        for (const PrintedLine& line : lines) {
            QString text;
            for (const PlacedText& cell : line) {
                const qsizetype column = qsizetype(cell.left / kTwipsPerCharacter);
                if (!text.isEmpty())
                    text += QString(std::max<qsizetype>(1, column - text.size()), u' ');
                text += QString(cell.text).replace(u'\n', u' ');
            }
            out << text << "\r\n";
        }
    }
    void End() override {}

private:
    static constexpr double kTwipsPerCharacter = 120;
};

// Rich text: a paragraph per line with a tab stop at every text's left edge.
class RtfWriter : public TextPageWriter {
public:
    using TextPageWriter::TextPageWriter;
    void Begin(const QString&) override { out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n"; }
    void Page(int page, const std::vector<PrintedLine>& lines) override
    {
        if (page > 1)
            out << "\\page\n";
        for (const PrintedLine& line : lines) {
            out << "\\pard";
            for (size_t i = 1; i < line.size(); ++i)
                out << "\\tx" << qint64(line[i].left - line.front().left);
            out << ' ';
            for (size_t i = 0; i < line.size(); ++i)
                out << (i ? "\\tab " : "") << Escaped(line[i].text);
            out << "\\par\n";
        }
    }
    void End() override { out << "}\n"; }

private:
    static QString Escaped(const QString& text)
    {
        QString result;
        result.reserve(text.size());
        for (const QChar ch : text) {
            if (ch == u'\\' || ch == u'{' || ch == u'}')
                result += u'\\', result += ch;
            else if (ch == u'\n')
                result += QLatin1String("\\line ");
            else if (ch.unicode() < 128)
                result += ch;
            else
                result += QStringLiteral("\\u%1?").arg(qint16(ch.unicode()));
        }
        return result;
    }
};

// Gathers the renderer's texts of one page and hands the page to the writer as lines.  The
// texts and lines of a page keep their room for the next.
class PageCollector {
public:
    explicit PageCollector(TextPageWriter& writer) : writer_(writer) {}
    void Add(int page, const QRectF& box, const QString& text)
    {
        if (page != page_)
            Flush();
        page_ = page;
        texts_.push_back({box.top(), box.left(), text, int(texts_.size())});
    }
    void Flush()
    {
        if (page_ == 0)
            return;
        // Texts at the same place stay in the order they were printed.
        std::sort(texts_.begin(), texts_.end(), [](const PlacedText& a, const PlacedText& b) {
            return a.top != b.top ? a.top < b.top : a.left != b.left ? a.left < b.left : a.order < b.order;
        });
        lines_.clear();
        for (size_t first = 0, next = 0; first < texts_.size(); first = next) {
            while (next < texts_.size() && texts_[next].top == texts_[first].top)
                ++next;
            lines_.emplace_back(texts_.data() + first, next - first);
        }
        writer_.Page(page_, lines_);
        texts_.clear();
        page_ = 0;
    }

private:
    TextPageWriter& writer_;
    std::vector<PlacedText> texts_;
    std::vector<PrintedLine> lines_;
    int page_ = 0;
};

std::unique_ptr<TextPageWriter> TextWriterFor(int format, QTextStream& out)
{
    switch (format) {
    case rptFileHtml:
    case rptFileHtmlPaged:
    case rptFileHtmlDrillDown:
        return std::make_unique<HtmlWriter>(out, format);
    case rptFileText:
        return std::make_unique<PlainTextWriter>(out);
    default:
        return std::make_unique<RtfWriter>(out);
    }
}

void WriteTextFormat(ReportRenderer& renderer, const ReportDefinition& report, ReportOutputFile& file, int format)
{
    QTextStream out(&file.device());
    const std::unique_ptr<TextPageWriter> writer = TextWriterFor(format, out);
    PageCollector collector(*writer);
    const auto previous = renderer.OnText;
    renderer.OnText = [&collector](int page, const QRectF& box, const QString& text) {
        collector.Add(page, box, text);
    };
    writer->Begin(report.Title.isEmpty() ? report.Name : report.Title);
    try {
        renderer.CollectTexts();
    } catch (...) {
        renderer.OnText = previous;
        throw;
    }
    renderer.OnText = previous;
    collector.Flush();
    writer->End();
    file.Commit(out);
}

// True when `value` holds a TAB, a line break or the separator, any of which would split its record.
bool SplitsItsLine(const QString& value, const QString& separator)
{
    for (const QChar ch : value) {
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            return true;
    }
    return !separator.isEmpty() && value.contains(separator);
}

// Appends `value` as the delimiter kind writes it: in double quotes with its quotes doubled, or
// with what would split its record turned into spaces.
void AppendDelimitedValue(QString& line, const QString& value, int kind, const QString& separator)
{
    if (kind == rptDelimQuoted) {
        line += u'"';
        if (value.contains(u'"'))
            line += QString(value).replace(u'"', QLatin1String("\"\""));
        else
            line += value;
        line += u'"';
        return;
    }
    if (!SplitsItsLine(value, separator)) {
        line += value;
        return;
    }
    QString flat = QString(value).replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar ch : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        flat.replace(ch, u' ');
    if (!separator.isEmpty())
        flat.replace(separator, QLatin1String(" "));
    line += flat;
}

}  // namespace

void ReportRenderToFile(ReportRenderer& renderer, const ReportDefinition& report, const QString& path, int format)
{
    static constexpr int kFormats[] = {rptFileHtml, rptFileHtmlPaged, rptFileHtmlDrillDown,
                                       rptFilePdf,  rptFileText,      rptFileRtf};
    if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats))
        throw VbError(vbErr::InvalidProcedureCall);
    ReportOutputFile file(path);
    if (format == rptFilePdf) {
        {
            QPdfWriter pdf(&file.device());
            pdf.setTitle(report.Title.isEmpty() ? report.Name : report.Title);
            pdf.setResolution(1200);
            ReportPagedDeviceSink sink(pdf);
            renderer.Render(sink);
        }
        file.Commit();
    } else {
        WriteTextFormat(renderer, report, file, format);
    }
}

int ReportWriteDelimited(const ReportDataSource& data, const std::vector<int>& columns, int kind,
                         const QString& separator, const QString& path)
{
    const QString between = kind == rptDelimQuoted ? QStringLiteral(",")
                            : kind == rptDelimTab  ? QStringLiteral("\t")
                                                   : separator;
    // The lines are gathered into blocks of text that go to the file as UTF-8 at once.
    constexpr qsizetype kBlockChars = 1 << 16;
    QString block;
    block.reserve(kBlockChars + 1024);
    ReportOutputFile file(path);
    int row = 0;
    for (; data.HasRow(row); ++row) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i)
                block += between;
            AppendDelimitedValue(block, data.Value(row, columns[i]), kind, between);
        }
        block += QLatin1String("\r\n");
        if (block.size() >= kBlockChars) {
            file.Write(block.toUtf8());
            block.resize(0);
        }
    }
    file.Write(block.toUtf8());
    file.Commit();
    return row;
}

ReportOutputFile::ReportOutputFile(const QString& path) : file_(path)
{
    // Unbuffered: a write the system refuses fails where it is made, never only in the flush at
    // the commit, which would give the name to a short file.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail();
}

ReportOutputFile::~ReportOutputFile() = default;

ReportOutputFile::WholeWrites::WholeWrites(QSaveFile& file) : file_(file)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ReportOutputFile::WholeWrites::writeData(const char* data, qint64 size)
{
    return XFileWriteAll(file_, data, size) ? size : -1;
}

void ReportOutputFile::Write(const QByteArray& bytes)
{
    if (whole_.write(bytes) != bytes.size())
        Fail();
}

void ReportOutputFile::Commit()
{
    const QString failure = XFileCommitWhole(file_);
    if (!failure.isEmpty())
        Fail(failure);
}

void ReportOutputFile::Commit(QTextStream& out)
{
    out.flush();
    if (out.status() != QTextStream::Ok)
        Fail();
    Commit();
}

void ReportOutputFile::Fail(const QString& reason) const
{
    throw VbError(vbErr::PathFileAccessError, VbErrorText(vbErr::PathFileAccessError) + ": " + file_.fileName() + ": "
                                                  + (reason.isEmpty() ? file_.errorString() : reason));
}
