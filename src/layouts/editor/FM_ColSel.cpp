/*
 * Lets the user recolour the 256 character codes of a colour band on a painted grid with three
 * colour bars. The dialog owns the colour map and the grid paints straight from it, reporting a
 * clicked cell through a callback. Mouse, arrow keys and typed characters all end in selectCode,
 * which moves the frame and sets the bars; moving a bar writes the new colour back into the map. A
 * caller loads its table with SetColAray before showing the dialog, then checks Cancel and copies
 * the map out.
 */
#include "layouts/editor/FM_ColSel.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "core/M_XScreen.h"
#include "layouts/editor/LayoutEditorGeometry.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Cp1252.h"

namespace {

constexpr int kCodes = 256;
constexpr int kColumns = 16;

}  // namespace

// The grid picture box: every cell filled with its colour and marked with its character, the
// selected one framed in the text colour once the user has picked a cell.
class ColourMapGrid : public QWidget {
public:
    ColourMapGrid(const BandColours& colours, QWidget* parent) : QWidget(parent), colours_(colours)
    {
        setObjectName("Pic_Colours");
        setToolTip("Colour Map");
        QFont font("Courier New");
        font.setPointSizeF(9.75);
        setFont(font);
        const QFontMetricsF metrics(font);
        // The cell size comes from the font, one character plus 50 twips of padding, so the
        // widget's fixed size follows the font metrics of the system.
        cellWidth_ = metrics.horizontalAdvance('I') + TwipsToPixelsX(50);
        cellHeight_ = metrics.height() + TwipsToPixelsY(50);
        setFixedSize(int(std::ceil(cellWidth_ * kColumns)), int(std::ceil(cellHeight_ * kColumns)));
    }

    // The code of the cell under a point, or -1 past the grid.
    qint16 codeAt(QPointF point) const
    {
        // With cells of 11 by 19 pixels the point (40, 60) gives column 3 and row 3, hence code
        // 51.
        const int column = int(std::nearbyint(point.x()) / std::nearbyint(cellWidth_));
        const int row = int(std::nearbyint(point.y()) / std::nearbyint(cellHeight_));
        const int code = row * kColumns + column;
        // The column is tested by itself because column 16 of row 0 would otherwise pass as code
        // 16, the first cell of the next row.
        return column < kColumns && code >= 0 && code < kCodes ? qint16(code) : qint16(-1);
    }

    QRectF cellRect(int code) const
    {
        return {(code % kColumns) * cellWidth_, (code / kColumns) * cellHeight_, cellWidth_, cellHeight_};
    }

    // Stays -1 until the first pick, so no cell is framed at the start although the dialog's
    // selection is already 0.
    qint16 framed = -1;
    std::function<void(qint16)> picked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int code = 0; code < kCodes; ++code) {
            const QRectF cell = cellRect(code);
            const QColor colour = XColourToQColor(colours_[code]);
            painter.fillRect(cell, colour);
            // An unselected cell is outlined in its own fill colour, which keeps the outline
            // invisible.
            painter.setPen(code == framed ? palette().color(QPalette::WindowText) : colour);
            // One pixel less each way, because drawRect puts the right and bottom lines one pixel
            // outside the rectangle's size.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::WindowText));
            // drawText positions the baseline, so the ascent is added to place the top of the
            // character 25 twips inside the cell.
            painter.drawText(cell.topLeft() + QPointF(TwipsToPixelsX(25), TwipsToPixelsY(25) + fontMetrics().ascent()),
                             QString(Cp1252ToChar(quint8(code))));
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const qint16 code = codeAt(event->position());
        if (code >= 0 && picked)
            picked(code);
    }

private:
    // A reference to the dialog's map, so a changed colour shows at the next repaint without being
    // handed over.
    const BandColours& colours_;
    double cellWidth_ = 0;
    double cellHeight_ = 0;
};

FM_ColSel::FM_ColSel(QWidget* parent) : QDialog(parent)
{
    setObjectName("FM_ColSel");
    setWindowTitle("Colour Mapping");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    colours_.fill(LayBandGrey);

    grid_ = new ColourMapGrid(colours_, this);
    grid_->move(TwipsToPixelsX(120), TwipsToPixelsY(180));
    grid_->picked = [this](qint16 code) { selectCode(code); };

    auto* holder = new QWidget(this);
    holder->setObjectName("SSPan_Holder");
    holder->setGeometry(grid_->x() + grid_->width() + TwipsToPixelsX(200), grid_->y(), TwipsToPixelsX(2100),
                        grid_->height());
    auto* heading = new QLabel("Red       Green      Blue", holder);
    heading->setObjectName("Lbl_Gen(0)");
    QFont small = heading->font();
    small.setPointSizeF(8);
    heading->setFont(small);
    LayPlaceTwips(heading, 60, 30, 2000, 240);
    static const double kBarLeft[] = {90, 750, 1410};
    for (int i = 0; i < 3; ++i) {
        QScrollBar* bar = new QScrollBar(Qt::Vertical, holder);
        bar->setObjectName(QStringLiteral("VScl_Colours(%1)").arg(i));
        bar->setRange(0, 255);
        bar->setInvertedAppearance(true);  // 255 at the top
        bar->setPageStep(50);
        // Without focus the bars cannot take the arrow keys, which move the selection instead.
        bar->setFocusPolicy(Qt::NoFocus);
        LayPlaceTwips(bar, kBarLeft[i], 570, 285, 2400);
        connect(bar, &QScrollBar::valueChanged, this, &FM_ColSel::barsChanged);
        bars_[i] = bar;
        QLabel* value = new QLabel(holder);
        value->setObjectName(QStringLiteral("Lbl_Percent(%1)").arg(i));
        LayPlaceTwips(value, kBarLeft[i] - 60, 300, 500, 240);
        values_[i] = value;
    }
    static const char* const kButtons[] = {"&Ok", "&Help", "&Cancel"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(kButtons[i], holder);
        button->setObjectName(QStringLiteral("Cmd_Action(%1)").arg(i));
        button->setAutoDefault(false);
        LayPlaceTwips(button, 90, 3100 + i * 420, 1600, 360);
        // A focused button would use the arrow keys to move the focus; the filter passes them to
        // previewKey first.
        button->installEventFilter(this);
    }
    // Help is hidden and Cancel moves up into its place, from 3940 to 3520 twips.
    holder->findChild<QPushButton*>("Cmd_Action(1)")->hide();
    QPushButton* cancel = holder->findChild<QPushButton*>("Cmd_Action(2)");
    LayPlaceTwips(cancel, 90, 3100 + 420, 1600, 360);
    connect(holder->findChild<QPushButton*>("Cmd_Action(0)"), &QPushButton::clicked, this, [this] {
        // Set before the dialog closes, so that the caller finds it once the dialog has returned.
        Cancel = false;
        done(Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &FM_ColSel::reject);

    // The grid's top offset sets the margins: twice it right of the panel, five times below it.
    const int margin = grid_->y();
    setFixedSize(holder->x() + holder->width() + 2 * margin, holder->y() + holder->height() + 5 * margin);
    XFormCentre(this);
}

// Loading repaints the grid but leaves the selection and the bars alone; selectCode brings those
// up to date.
void FM_ColSel::SetColAray(bool load, BandColours& colours)
{
    if (load) {
        colours_ = colours;
        grid_->update();
    } else {
        colours = colours_;
    }
}

qint16 FM_ColSel::codeAfterArrow(qint16 code, int key)
{
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Up:
        step = -kColumns;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Down:
        step = kColumns;
        break;
    default:
        return code;
    }
    // Adding 256 before the remainder keeps it from going negative: up from 5 gives 245, in the
    // bottom row of the same column, and right from 255 gives 0.
    return qint16((code + step + kCodes) % kCodes);
}

void FM_ColSel::selectCode(qint16 code)
{
    selected_ = code;
    grid_->framed = code;
    showSelected();
    // The whole grid is repainted because the frame also has to vanish from the cell selected
    // before.
    grid_->update();
}

// The bars follow the selected cell's colour without changing it.
void FM_ColSel::showSelected()
{
    const qint32 colour = colours_[selected_];
    // setValue fires barsChanged at once. Without this flag the first bar to move would store a
    // mix of the new red with the old green and blue in the selected cell.
    updating_ = true;
    // Red is in the low byte: 0x204060 sets the bars to 96, 64 and 32.
    bars_[0]->setValue(colour & 0xFF);
    bars_[1]->setValue((colour >> 8) & 0xFF);
    bars_[2]->setValue((colour >> 16) & 0xFF);
    updating_ = false;
    for (int i = 0; i < 3; ++i)
        values_[i]->setText(QString::number(bars_[i]->value()));
}

void FM_ColSel::barsChanged()
{
    if (updating_)
        return;
    colours_[selected_] = XRGB(bars_[0]->value(), bars_[1]->value(), bars_[2]->value());
    // The bars already hold these values, so this call serves to refresh the three numbers.
    showSelected();
    grid_->update(grid_->cellRect(selected_).toAlignedRect());
}

// The dialog sees the keys before its controls: arrows move the selection, a printable
// character selects its own cell.
bool FM_ColSel::previewKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        selectCode(codeAfterArrow(selected_, key));
        return true;
    }
    const QString text = event->text();
    // Combinations with Alt or Ctrl are left alone so that the buttons' Alt shortcuts keep
    // working.
    if (text.size() == 1 && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        const int code = Cp1252Code(text[0]);
        // Control characters fall through, so Return and Escape still reach the normal handling. A
        // space counts as a character and selects cell 32 instead of pressing the focused button.
        if (code >= 32 && code <= 126) {
            selectCode(qint16(code));
            return true;
        }
    }
    return false;
}

void FM_ColSel::keyPressEvent(QKeyEvent* event)
{
    if (!previewKey(event))
        QDialog::keyPressEvent(event);
}

bool FM_ColSel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && previewKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void FM_ColSel::reject()
{
    // Set again here because an earlier run of the same dialog may have ended with OK. Escape
    // arrives here as well as the Cancel button.
    Cancel = true;
    QDialog::reject();
}
