#pragma once
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>
#include <vector>

// Pages of a PDF file as pictures, to see where a print put its ink.

// Page `page` (from 1) of `pdf` drawn in grey at `dpi` dots per inch; a null picture when the
// file has no such page.
inline QImage PdfPagePicture(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("page");
    QProcess tool;
    tool.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", QString::number(page),
                            "-l", QString::number(page), pdf, base});
    tool.waitForFinished(30000);
    return QImage(base + ".png").convertToFormat(QImage::Format_Grayscale8);
}

// The texts of `pdf` as pdftotext reads them, page after page.
inline QString PdfText(const QString& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {pdf, "-"});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A box measured in twips from the page's corner, in pixels of a picture drawn at `dpi`; grown by
// `slack` pixels on every side.
inline QRect TwipsBoxToPixels(const QRectF& twips, int dpi, int slack = 0)
{
    const double scale = dpi / 1440.0;
    return QRectF(twips.left() * scale, twips.top() * scale, twips.width() * scale, twips.height() * scale)
        .toAlignedRect()
        .adjusted(-slack, -slack, slack, slack);
}

inline bool IsInk(const QImage& picture, int x, int y) { return qGray(picture.pixel(x, y)) < 128; }

// The inked pixels of `area`.
inline std::vector<QPoint> InkIn(const QImage& picture, const QRect& area)
{
    std::vector<QPoint> ink;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (IsInk(picture, x, y))
                ink.push_back({x, y});
    return ink;
}

// The runs of pixel rows of `area` that carry ink, top to bottom: the lines of text drawn there.
inline std::vector<std::pair<int, int>> InkLines(const QImage& picture, const QRect& area)
{
    std::vector<std::pair<int, int>> lines;
    const QRect inside = area.intersected(picture.rect());
    bool inLine = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool inked = false;
        for (int x = inside.left(); x <= inside.right() && !inked; ++x)
            inked = IsInk(picture, x, y);
        if (inked && !inLine)
            lines.push_back({y, y});
        if (inked)
            lines.back().second = y;
        inLine = inked;
    }
    return lines;
}

// A word of a PDF page as the text tool reads it: its page (from 1), its text and its box in
// twips from the page's corner.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

// Every word of `pdf`, page by page, as the text tool reads them (clipped or covered words
// included: look at the ink in their boxes to see whether they show).
inline std::vector<PdfWord> PdfWords(const QString& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {"-bbox", pdf, "-"});
    tool.waitForFinished(30000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& match : item.globalMatch(html)) {
        if (match.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        constexpr double kTwipsPerPoint = 20;
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({page, match.captured(5), QRectF(topLeft * kTwipsPerPoint, bottomRight * kTwipsPerPoint)});
    }
    return words;
}
