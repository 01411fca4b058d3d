#pragma once
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "core/data/M_ErrorLog.h"
#include "layouts/LayLinePaint.h"
#include "layouts/M_Barcode.h"
#include "layouts/M_Layout.h"
#include "LayoutDatabase.h"
#include "support/ScriptedResponder.h"

// The ways of showing an element the drawing tests use, and the width of their label.
constexpr qint16 kFont = 0;
constexpr qint16 kFontBand = 1;
constexpr qint16 kColourBand = 2;
constexpr qint16 kCode128Auto = 20;
constexpr qint16 kFontInverted = 24;
constexpr float kLabelWidth = 2296;  // 40.5 mm

// Drawing surfaces for the layout renderers: a white image at a chosen resolution with a painter
// in twips, and helpers to make elements and look at what was drawn.
class LayoutDrawingTest : public LayoutDatabaseTest {
protected:
    void SetUp() override
    {
        LayoutDatabaseTest::SetUp();
        ASSERT_TRUE(BCodeInit());
        colours.fill(LayBandGrey);
    }

    // A white image of widthTwips x heightTwips at `dpi`, with a painter drawing in twips.
    void makeSurface(int dpi, double widthTwips, double heightTwips)
    {
        painter.reset();
        image = QImage(int(std::ceil(widthTwips * dpi / 1440)), int(std::ceil(heightTwips * dpi / 1440)),
                       QImage::Format_RGB32);
        const int dotsPerMeter = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        painter->setTransform(LayTwipsTransform(image));
    }

    // Ends the painting so that the image can be read.
    const QImage& drawn()
    {
        painter.reset();
        return image;
    }

    static LayoutLine element(qint16 showAs, bool horizontal, float left, float top, float points = 10)
    {
        LayoutLine line;
        line.PL = qint16(left);
        line.PT = qint16(top);
        line.EW = 1;
        line.EH = 1;
        line.FN = "Arial";
        line.FS = points;
        line.Flags.Visible = -1;
        line.Flags.ShowAs = showAs;
        line.Flags.Horizontal = horizontal ? -1 : 0;
        line.Flags.ToggleWith = LayNoElement;
        return line;
    }

    // The font an element of `points` in Arial is drawn in (twips as pixels).
    static QFontMetricsF arialMetrics(float points)
    {
        QFont font("Arial");
        font.setPixelSize(int(std::lround(points * 20)));
        return QFontMetricsF(font);
    }

    // The pixel holding a point, and the nearest pixel edge to a line, of a position in twips.
    int pixels(double twips) const { return int(std::floor(twips * image.logicalDpiX() / 1440.0)); }
    int edge(double twips) const { return int(std::lround(twips * image.logicalDpiX() / 1440.0)); }
    // The pixels a filled box of twips covers.
    QRect covered(double left, double top, double width, double height) const
    {
        return QRect(QPoint(edge(left), edge(top)), QPoint(edge(left + width) - 1, edge(top + height) - 1));
    }

    // The pixels of the image that are clearly not white, within a rectangle of pixels.
    static QRect inkBounds(const QImage& picture, const QRect& area)
    {
        const QImage rgb =
            picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
        QRect bounds;
        const QRect inside = area.intersected(rgb.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qGray(row[x]) < 224)
                    bounds |= QRect(x, y, 1, 1);
        }
        return bounds;
    }

    // An element of the text "L" drawn with its upside-down copy: "L" upright has its bar at the
    // bottom left; turned half round, at the top right, and the copy stands to the right.
    void expectTurnedCopyBeside(const LayoutLine& line)
    {
        const QImage& picture = drawn();
        const int firstRight = edge(line.DrawLeft + line.DrawWidth);
        const QRect band(0, pixels(line.DrawTop), picture.width(), edge(line.DrawHeight));
        const QRect first = inkBounds(picture, QRect(band.left(), band.top(), firstRight, band.height()));
        const QRect copy =
            inkBounds(picture, QRect(firstRight, band.top(), picture.width() - firstRight, band.height()));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(copy.isEmpty()) << "the copy lies to the right of the first";
        EXPECT_TRUE(inkBounds(picture, QRect(0, band.bottom() + 1, picture.width(), picture.height())).isEmpty())
            << "on the same band";
        EXPECT_NEAR(copy.height(), first.height(), 1);
        EXPECT_NEAR(copy.width(), first.width(), 1);
        auto inkAcross = [&](const QRect& glyph, int row) {
            return inkBounds(picture, QRect(glyph.left(), row, glyph.width(), 1));
        };
        const QRect firstTop = inkAcross(first, first.top() + 1);
        const QRect firstBottom = inkAcross(first, first.bottom() - 1);
        EXPECT_LT(firstTop.width() * 2, first.width()) << "upright: the stem alone at the top";
        EXPECT_EQ(firstTop.left(), first.left());
        EXPECT_EQ(firstBottom.width(), first.width()) << "upright: the bar at the bottom";
        const QRect copyTop = inkAcross(copy, copy.top() + 1);
        const QRect copyBottom = inkAcross(copy, copy.bottom() - 1);
        EXPECT_EQ(copyTop.width(), copy.width()) << "turned: the bar at the top";
        EXPECT_LT(copyBottom.width() * 2, copy.width()) << "turned: the stem alone at the bottom";
        EXPECT_EQ(copyBottom.right(), copy.right());
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    BandColours colours{};
};
