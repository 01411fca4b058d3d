/*
 * Builds the stock picker and turns clicks on its picture buttons into the caller's text. The
 * constructor lays out two captioned rows of buttons from CLTypesTable(), then the command buttons
 * and a hidden red frame. The first show puts the stock codes on the buttons, looks for CurLabTxt
 * among them and places the frame, so the caller's text must be set before that. A click on a
 * stock moves the frame and changes CurLabTxt at once. Ok and Cancel just set the Cancel flag and
 * close, so a text changed by a click stays changed after a cancel.
 */
#include "stock/FM_LabType.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "core/M_Help.h"
#include "core/M_XScreen.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbString.h"

namespace {

constexpr qint16 kHelpTopicStockTypes = 10;

// Geometry in twips.
constexpr int kMargin = 120;
constexpr int kStockButtonWidth = 750;
constexpr int kStockButtonHeight = 1305;
constexpr int kStockButtonGap = 150;
// Nine buttons with eight gaps come to 9 * 750 + 8 * 150 = 7950 twips. A tenth column would run
// past the row.
constexpr int kRowWidth = 9 * kStockButtonWidth + 8 * kStockButtonGap;
constexpr int kCaptionHeight = 255;
constexpr int kTypeACaptionTop = kMargin;
// Each top builds on the one above it: 480 here, 1965 for the second caption, 2340 for its row and
// 3885 for the command buttons. Changing one height moves all that follows.
constexpr int kTypeARowTop = kTypeACaptionTop + kCaptionHeight + 105;
constexpr int kTypeBCaptionTop = kTypeARowTop + kStockButtonHeight + 180;
constexpr int kTypeBRowTop = kTypeBCaptionTop + kCaptionHeight + 120;
constexpr int kCommandTop = kTypeBRowTop + kStockButtonHeight + 240;
constexpr int kCommandWidth = 1095;
constexpr int kCommandHeight = 375;
// Comes to 8190 by 4380 twips, which is 546 by 292 pixels at 96 dots per inch.
constexpr int kFormWidth = kMargin + kRowWidth + kMargin;
constexpr int kFormHeight = kCommandTop + kCommandHeight + kMargin;
constexpr int kIconWidth = 600;
constexpr int kIconHeight = 900;
// The frame around the current choice: this much larger than a stock button, and this far
// left of and above it.
constexpr int kSurroundGrowth = 120;
// With a growth of 120, the frame stands out 50 twips at the left and top and 70 at the right and
// bottom.
constexpr int kSurroundOffset = 50;

const QString kLongStockSuffix = QStringLiteral("/L");

// A red outline, two pixels wide, that lets clicks through to the button under it.
class SurroundShape : public QWidget {
public:
    explicit SurroundShape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::red, 2));
        painter.setBrush(Qt::NoBrush);
        // A two pixel pen is centred on its line, so the rectangle is drawn one pixel inside the
        // edge to keep the whole stroke within the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

void SetGeometryTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// The button captions and the search for a matching colour both use this trimmed code.
QString StockCodeAt(int index) { return Trim(CLTypesTable()[index].StockCode); }

bool IsLongStock(int index) { return CLTypeIsLong(StockCodeAt(index)); }

// The column of a stock's button: type A stocks in index order, a long stock under the type A
// stock of its colour.
int StockColumn(int index)
{
    // The table index serves as the column, so the type A stocks have to come first in the table.
    if (!IsLongStock(index))
        return index;
    // Cuts the two characters of the suffix, so "X/L" is looked up as "X" and takes that stock's
    // column. Without a match the button goes to column 0.
    const QString typeA = StockCodeAt(index).chopped(kLongStockSuffix.size());
    for (int column = 0; column < kLabelTypeCount; ++column) {
        if (StockCodeAt(column) == typeA)
            return column;
    }
    return 0;
}

QPoint StockButtonTopLeft(int index)
{
    return {kMargin + StockColumn(index) * (kStockButtonWidth + kStockButtonGap),
            IsLongStock(index) ? kTypeBRowTop : kTypeARowTop};
}

// The button picture: the stock's swatch, scaled to fit the picture and centred in it.
QPixmap StockPicture(const LabelTypeDim& stock)
{
    const QSize size(TwipsToPixelsX(kIconWidth), TwipsToPixelsY(kIconHeight));
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    const float width = stock.Dim[3];
    const float length = stock.Dim[9];
    // The smaller ratio makes both sides fit. For a 40 by 60 pixel picture and a stock 20 wide and
    // 60 long, it is min(2, 1) = 1. Width and length are divisors and must be above zero.
    const qreal scale = std::min(size.width() / qreal(width), size.height() / qreal(length));

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // A pen of width 0 stays one pixel wide whatever the painter's scale.
    painter.setPen(QPen(Qt::black, 0));
    // Dividing by the scale gives the picture's size in the stock's own units, which the scaled
    // painter expects. In the example above, left is (40 - 20) / 2 = 10 and top is 0.
    const float left = float((size.width() / scale - width) / 2);
    const float top = float((size.height() / scale - length) / 2);
    CLTypePaint(left, top + stock.Dim[7], true, stock, painter);
    return picture;
}

}  // namespace

FM_LabType::FM_LabType(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FM_LabType");
    setModal(true);
    setFixedSize(TwipsToPixelsX(kFormWidth), TwipsToPixelsY(kFormHeight));

    Lbl_10mm = new QLabel("TYPE A Vosta Labels - Cable Diameters up to 10.4 mm", this);
    Lbl_10mm->setObjectName("Lbl_10mm");
    SetGeometryTwips(Lbl_10mm, kMargin, kTypeACaptionTop, kRowWidth, kCaptionHeight);
    Lbl_30mm = new QLabel("TYPE B Vosta Labels - Cable Diameters up to 30.2 mm", this);
    Lbl_30mm->setObjectName("Lbl_30mm");
    SetGeometryTwips(Lbl_30mm, kMargin, kTypeBCaptionTop, kRowWidth, kCaptionHeight);

    createStockButtons();
    createCommandButtons();

    Shp_Surround = new SurroundShape(this);
    Shp_Surround->setObjectName("Shp_Surround");
    Shp_Surround->hide();
}

void FM_LabType::createStockButtons()
{
    for (int index = 0; index < kLabelTypeCount; ++index) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Cmd_Lab(%1)").arg(index));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Only the picture is set here; the code under it follows in formLoad.
        button->setIcon(StockPicture(CLTypesTable()[index]));
        button->setIconSize(QSize(TwipsToPixelsX(kIconWidth), TwipsToPixelsY(kIconHeight)));
        const QPoint topLeft = StockButtonTopLeft(index);
        SetGeometryTwips(button, topLeft.x(), topLeft.y(), kStockButtonWidth, kStockButtonHeight);
        connect(button, &QToolButton::clicked, this, [this, index] { stockClicked(index); });
        Cmd_Lab[index] = button;
    }
}

void FM_LabType::createCommandButtons()
{
    const std::array<QString, 3> captions{"&Ok", "&Help", "&Cancel"};
    for (int index = 0; index < 3; ++index) {
        auto* button = new QPushButton(captions[index], this);
        button->setObjectName(QStringLiteral("Cmd_Buttons(%1)").arg(index));
        // Counts back from the right margin, which puts the buttons at 4545, 5760 and 6975 twips.
        // The last one ends at 8070, one margin short of the form's edge.
        const int left = kFormWidth - kMargin - (3 - index) * kCommandWidth - (2 - index) * kMargin;
        SetGeometryTwips(button, left, kCommandTop, kCommandWidth, kCommandHeight);
        Cmd_Buttons[index] = button;
    }
    Cmd_Buttons[0]->setDefault(true);
    connect(Cmd_Buttons[0], &QPushButton::clicked, this, &FM_LabType::okClicked);
    connect(Cmd_Buttons[1], &QPushButton::clicked, this, [] { HelpShowTopic(kHelpTopicStockTypes); });
    connect(Cmd_Buttons[2], &QPushButton::clicked, this, &FM_LabType::reject);
}

void FM_LabType::showEvent(QShowEvent* event)
{
    // Loading and centring happen once per dialog object. When the same object is shown again, it
    // keeps its title, its frame and its place.
    if (!loaded_) {
        loaded_ = true;
        formLoad();
        XFormCentre(this);
    }
    QDialog::showEvent(event);
}

// Captions the stock buttons and marks the one that matches the text the caller passed in.
void FM_LabType::formLoad()
{
    for (int index = 0; index < kLabelTypeCount; ++index)
        Cmd_Lab[index]->setText(StockCodeAt(index));
    // Compares with the captions, so the loop that sets them has to run first.
    const auto matching = std::find_if(Cmd_Lab.begin(), Cmd_Lab.end(), [this](const QToolButton* button) {
        return QString::compare(button->text(), CurLabTxt, Qt::CaseInsensitive) == 0;
    });
    // Without a match the frame goes to the first button, but CurLabTxt keeps the caller's text
    // until a stock is clicked.
    markButton(matching == Cmd_Lab.end() ? 0 : int(matching - Cmd_Lab.begin()));
    setWindowTitle("Current Selection: " + CurLabTxt);
}

void FM_LabType::markButton(int index)
{
    const QPoint topLeft = StockButtonTopLeft(index);
    SetGeometryTwips(Shp_Surround, topLeft.x() - kSurroundOffset, topLeft.y() - kSurroundOffset,
                     kStockButtonWidth + kSurroundGrowth, kStockButtonHeight + kSurroundGrowth);
    // Brings the frame in front of the buttons, whose area it overlaps.
    Shp_Surround->raise();
    Shp_Surround->show();
}

void FM_LabType::stockClicked(int index)
{
    markButton(index);
    CurLabTxt = Cmd_Lab[index]->text();
}

void FM_LabType::okClicked()
{
    // Cleared here because an earlier cancel on the same object may have left it true.
    Cancel = false;
    accept();
}

void FM_LabType::reject()
{
    Cancel = true;
    QDialog::reject();
}
