/*
 * Lets the user set where the writing falls on a label and try it on the printer. Two scroll bars
 * give the offsets in millimetres, and a click on the small page picks the slot for the trial
 * print. Each change moves the sample text and asks for a repaint, and the painted mark takes its
 * place from that text. The dialog starts from the offsets in gLabPrtWork. A trial print
 * overwrites gLabPrtSaved, so the constructor keeps a copy that Cancel puts back, while Save
 * writes the new offsets to both records.
 */
#include "printing/FM_LabPrtOptions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QLabel>
#include <cmath>

#include "core/M_XScreen.h"
#include "platform/ui/Twips.h"
#include "printing/DialogGeometry.h"
#include "platform/vb/VbConvert.h"
#include "printing/M_LabFlush.h"
#include "printing/M_LabPrinter.h"

namespace {

// Geometry in twips, on the dialog.
constexpr int kFormWidth = 7995;
constexpr int kFormHeight = 4185;
const QRect kPicPBuff(180, 315, 2265, 3165);
const QRect kImgPaper(135, 90, 2025, 2895);  // in Pic_PBuff
const QRect kShpPaper(3900, 945, 2130, 1845);
// Top left corners of the circles' bounding squares, as paintEvent uses them.
const QPoint kSprockets[2] = {{4050, 1125}, {4050, 2295}};
constexpr int kSprocketDiameter = 225;
const QLine kLine1(4590, 975, 4590, 2775);   // the label's left edge
const QLine kLine2(4590, 1455, 6015, 1455);  // its top edge
const QLine kLine3(3915, 1455, 4365, 1455);  // the neighbouring label's top edge
const QLine kLine4(4365, 975, 4365, 2775);   // and its right edge
const QRect kShpColoured(4590, 1450, 1440, 1340);
const QRect kLblLabelData(4635, 1485, 1380, 1050);

// The scroll bars: 250 is no offset, one step 0.1 mm, which moves the label text 2 twips.
constexpr int kScaleZero = 250;
// The sketch is not to scale: 0.1 mm is nearly 6 twips on paper.
constexpr int kTwipsPerStep = 2;

const QRect kButtons[3] = {{2640, 3600, 1350, 375}, {4110, 3600, 2220, 375}, {6450, 3600, 1410, 375}};

QPoint PixelPoint(QPoint twips) { return QPoint(TwipsToPixelsX(twips.x()), TwipsToPixelsY(twips.y())); }

QLine PixelLine(const QLine& twips) { return QLine(PixelPoint(twips.p1()), PixelPoint(twips.p2())); }

// The parent owns the bar. Its value starts at 0, the far negative end, until activate sets it.
QScrollBar* MakeScale(QWidget* parent, Qt::Orientation orientation, int maximum, const char* name)
{
    auto* scale = new QScrollBar(orientation, parent);
    scale->setObjectName(name);
    scale->setRange(0, maximum);
    scale->setSingleStep(1);
    scale->setPageStep(10);
    return scale;
}

// Inverse of OffsetScaleValue: 250 gives 0 mm, 0 gives -25 mm and 1250 gives 100 mm.
float OffsetOfScale(int value) { return -float(kScaleZero - value) / 10.0f; }

}  // namespace

int OffsetScaleValue(float millimetres, float low, float high)
{
    // A value out of range falls back to no offset and is not moved to the nearest bound: 30 mm
    // with bounds of -25 and 25 gives 250.
    if (millimetres < low || millimetres > high)
        millimetres = 0;
    // For example, 2.5 mm gives 25 + 250 = 275.
    return CInt(double(millimetres) * 10.0 + kScaleZero);
}

FM_LabPrtOptions::FM_LabPrtOptions(const PaperPages& paper, QWidget* parent) : QDialog(parent), paper_(paper)
{
    setWindowTitle("Position Writing on Vosta Label");
    // Leaves a title bar without a close button, so the dialog is left by its own buttons or by
    // Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsToPixelsX(kFormWidth), TwipsToPixelsY(kFormHeight));
    createSketch();
    createButtons();
    // Taken before any trial print can overwrite the shared record.
    savedOffsetX_ = gLabPrtSaved.OffsetX;
    savedOffsetY_ = gLabPrtSaved.OffsetY;
    savedStartSlot_ = gLabPrtSaved.StartSlot;
    XFormCentre(this);
}

void FM_LabPrtOptions::createSketch()
{
    auto* pictureBox = new QWidget(this);
    pictureBox->setObjectName("Pic_PBuff");
    pictureBox->setAutoFillBackground(true);
    // The name selector keeps the grey off the child labels.
    pictureBox->setStyleSheet("#Pic_PBuff { background: #c0c0c0; }");
    pictureBox->setGeometry(TwipsToPixels(kPicPBuff));
    Img_Paper = new QLabel(pictureBox);
    Img_Paper->setObjectName("Img_Paper");
    Img_Paper->setFrameShape(QFrame::Box);
    Img_Paper->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Img_Paper->setToolTip("Page Layout used when Printer Aligning Printer");
    Img_Paper->setGeometry(TwipsToPixels(kImgPaper));
    // A QLabel has no click signal, so presses on the page are caught in eventFilter.
    Img_Paper->installEventFilter(this);
    Img_Label = new QLabel(pictureBox);
    Img_Label->setObjectName("Img_Label");
    Img_Label->setToolTip("Label to be Aligned");
    Img_Label->setGeometry(TwipsToPixels(QRect(1530, 1080, 285, 555)));
    // The marker lies over the page, and presses on it must still reach Img_Paper below.
    Img_Label->setAttribute(Qt::WA_TransparentForMouseEvents);

    Lbl_PageSizeDesc = new QLabel(this);
    Lbl_PageSizeDesc->setObjectName("Lbl_PageSizeDesc");
    Lbl_PageSizeDesc->setAutoFillBackground(true);
    Lbl_PageSizeDesc->setStyleSheet("QLabel { background: white; }");
    Lbl_PageSizeDesc->setToolTip("Current Page Size");
    Lbl_PageSizeDesc->setGeometry(TwipsToPixels(QRect(225, 45, kFormWidth - 345, 240)));
    Lbl_PageSizeHelp = new QLabel(this);
    Lbl_PageSizeHelp->setObjectName("Lbl_PageSizeHelp");
    Lbl_PageSizeHelp->setAlignment(Qt::AlignCenter);
    Lbl_PageSizeHelp->setWordWrap(true);
    Lbl_PageSizeHelp->setToolTip("Approximate Page Dimensions");
    Lbl_PageSizeHelp->setGeometry(TwipsToPixels(QRect(180, 3600, 2175, 465)));

    Lbl_LabelData = new QLabel(this);
    Lbl_LabelData->setObjectName("Lbl_LabelData");
    QFont font("Arial");
    font.setPointSizeF(8.25);
    Lbl_LabelData->setFont(font);
    Lbl_LabelData->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lbl_LabelData->setAttribute(Qt::WA_TranslucentBackground);
    Lbl_LabelData->setGeometry(TwipsToPixels(kLblLabelData));

    // The maximum goes with the bounds used in activate: 1250 is 100 mm across and, for the other
    // bar, 500 is 25 mm down.
    HScl_Label = MakeScale(this, Qt::Horizontal, 1250, "HScl_Label");
    HScl_Label->setGeometry(TwipsToPixels(QRect(3900, 2805, 2115, 225)));
    VScl_Label = MakeScale(this, Qt::Vertical, 500, "VScl_Label");
    VScl_Label->setGeometry(TwipsToPixels(QRect(3660, 945, 225, 1845)));
    // The handlers write to Lbl_Offset, which is created further down, so no scroll value may
    // change before then.
    connect(HScl_Label, &QScrollBar::valueChanged, this, &FM_LabPrtOptions::horizontalChanged);
    connect(VScl_Label, &QScrollBar::valueChanged, this, &FM_LabPrtOptions::verticalChanged);

    // Index 1 is the horizontal offset and index 0 the vertical one.
    Lbl_Offset[1] = new QLabel("X Off", this);
    Lbl_Offset[1]->setGeometry(TwipsToPixels(QRect(4170, 3075, 1200, 255)));
    Lbl_Offset[0] = new QLabel("Y Off", this);
    Lbl_Offset[0]->setGeometry(TwipsToPixels(QRect(3105, 1515, 540, 495)));
    for (int i = 0; i < 2; ++i) {
        Lbl_Offset[i]->setObjectName(QString("Lbl_Offset_%1").arg(i));
        Lbl_Offset[i]->setAlignment(Qt::AlignCenter);
    }
}

void FM_LabPrtOptions::createButtons()
{
    const char* captions[3] = {"Cancel", "Print Alignment Patern", "Save Changes"};
    const char* tips[3] = {"Exit Without saving Changes", "Check Printer Aligment", "Exit and Save Changes"};
    // The index ties together caption, tip, position and the slot connected below, so a new order
    // must change all of them.
    for (int i = 0; i < 3; ++i) {
        cmd_Actions[i] = new QPushButton(captions[i], this);
        cmd_Actions[i]->setObjectName(QString("cmd_Actions_%1").arg(i));
        cmd_Actions[i]->setToolTip(tips[i]);
        // Without this, Enter could press one of the buttons, since push buttons in a QDialog are
        // auto-default.
        cmd_Actions[i]->setAutoDefault(false);
        cmd_Actions[i]->setGeometry(TwipsToPixels(kButtons[i]));
    }
    connect(cmd_Actions[0], &QPushButton::clicked, this, &FM_LabPrtOptions::cancelClicked);
    connect(cmd_Actions[1], &QPushButton::clicked, this, &FM_LabPrtOptions::printPatternClicked);
    connect(cmd_Actions[2], &QPushButton::clicked, this, &FM_LabPrtOptions::saveClicked);
}

void FM_LabPrtOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so a dialog shown again starts from the current working offsets and the
    // first slot.
    activate();
}

void FM_LabPrtOptions::activate()
{
    Img_Label->setFrameShape(QFrame::NoFrame);
    HScl_Label->setValue(OffsetScaleValue(XTwipsToMM(gLabPrtWork.OffsetX), -25, 100));
    VScl_Label->setValue(OffsetScaleValue(XTwipsToMM(gLabPrtWork.OffsetY), -25, 25));
    // setValue sends no signal when the value stays the same, so both handlers are called directly
    // to bring the texts, the offsets and the sample position into line.
    verticalChanged(VScl_Label->value());
    horizontalChanged(HScl_Label->value());
    Lbl_LabelData->setText("Adjust\r\nWriting Position\r\n using theScoll Bars");
    slot_ = 0;
    PaperClicked(QPointF(0, 0));
}

void FM_LabPrtOptions::verticalChanged(int value)
{
    // Counted from the design position and not from the current one, so moves do not add up: at
    // 300 the top is 1485 + 100 = 1585 twips. The other coordinate belongs to horizontalChanged
    // and is kept.
    Lbl_LabelData->move(Lbl_LabelData->x(), TwipsToPixelsY(kLblLabelData.top() - (kScaleZero - value) * kTwipsPerStep));
    offsetY_ = OffsetOfScale(value);
    Lbl_Offset[0]->setText(CStr(offsetY_) + "\r\n mm");
    // Moving the text does not redraw the red mark around it, which the dialog paints itself.
    update();
}

void FM_LabPrtOptions::horizontalChanged(int value)
{
    Lbl_LabelData->move(TwipsToPixelsX(kLblLabelData.left() - (kScaleZero - value) * kTwipsPerStep),
                        Lbl_LabelData->y());
    offsetX_ = OffsetOfScale(value);
    Lbl_Offset[1]->setText(CStr(offsetX_) + " mm");
    update();
}

// Slots run in rows of two, so a slot is row * 2 + column, and LabsPerPage0 is used as the highest
// slot index: 9 means 5 rows.
qint16 FM_LabPrtOptions::slotAt(QPointF twips, qint16 column) const
{
    QPointF first;
    QPointF second;
    const qint16 lastSlot = paper_.LabsPerPage0();
    const qint16 rows = qint16(lastSlot / 2 + 1);
    qint16 row = 0;
    if (rows > 1 && paper_.LabelXY(0, first) && paper_.LabelXY(2, second)) {
        // Slots 0 and 2 lie one above the other, so their distance is the row height. With a step
        // of 2000, a click at 2500 gives ceil(1.25) - 1 = 1, the second row; a click at 0 gives -1
        // and is clamped to the first.
        const double step = second.y() - first.y();
        row = qint16(std::clamp(int(std::ceil(twips.y() / step)) - 1, 0, rows - 1));
    }
    // The last row may hold one label only: with 4 as the last slot, row 2 and column 1 would give
    // 5 and are held at 4.
    return qint16(std::min<int>(row * 2 + column, lastSlot));
}

void FM_LabPrtOptions::PaperClicked(QPointF twips)
{
    qint16 found = slot_;
    QPointF corner;
    if (paper_.AlignLabelXY(twips, found)) {
        // Only the column is taken from the found label; the row comes from the height of the
        // click.
        slot_ = slotAt(twips, qint16(found % 2));
        paper_.LabelXY(slot_, corner);
    }
    Img_Label->move(Img_Paper->x() + TwipsToPixelsX(corner.x()), Img_Paper->y() + TwipsToPixelsY(corner.y()));
    // Odd slots are in the right column, where the sketch shows the edge of the left neighbour in
    // place of the sprocket holes.
    neighbourShown_ = slot_ % 2 == 1;
    update();
}

bool FM_LabPrtOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Img_Paper && event->type() == QEvent::MouseButtonPress) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        // The press position is in pixels from the corner of Img_Paper, while the label positions
        // are in twips.
        PaperClicked(QPointF(PixelsToTwipsX(int(at.x())), PixelsToTwipsY(int(at.y()))));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FM_LabPrtOptions::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(TwipsToPixels(kShpPaper), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(TwipsToPixels(kShpPaper));
    if (neighbourShown_) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(PixelLine(kLine4));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(PixelLine(kLine3));
    } else {
        painter.setBrush(Qt::black);
        for (QPoint centre : kSprockets)
            painter.drawEllipse(TwipsToPixels(QRect(centre, QSize(kSprocketDiameter, kSprocketDiameter))));
        painter.setBrush(Qt::NoBrush);
    }
    // Painted after the paper and before the edge lines, since the yellow area overlaps both edges
    // and would cover them.
    painter.fillRect(TwipsToPixels(kShpColoured), Qt::yellow);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(PixelLine(kLine1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(PixelLine(kLine2));

    // The alignment mark: a corner at the writing origin with its diagonal.
    const QPoint origin = Lbl_LabelData->pos();
    // The arms of the mark are as long as the label's sides, wherever the writing origin has
    // moved.
    const int width = TwipsToPixelsX(kShpColoured.width());
    const int height = TwipsToPixelsY(kShpColoured.height());
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
    painter.drawLine(origin, origin + QPoint(width, 0));
    painter.drawLine(origin, origin + QPoint(width, height));
    painter.drawLine(origin, origin + QPoint(0, height));
}

void FM_LabPrtOptions::cancelClicked()
{
    gLabPrtWork.StartSlot = 0;
    // Needed because printPatternClicked copies its trial values into the saved record.
    gLabPrtSaved.OffsetX = savedOffsetX_;
    gLabPrtSaved.OffsetY = savedOffsetY_;
    gLabPrtSaved.StartSlot = savedStartSlot_;
    // Must name the base class: a plain reject() would come back here without end.
    QDialog::reject();
}

// QDialog calls this on Escape, so that way out restores the saved values as well.
void FM_LabPrtOptions::reject() { cancelClicked(); }

// Prints with the offsets and slot now on screen. The working record is put back afterwards, while
// gLabPrtSaved keeps the trial values until Cancel or Save replaces them.
void FM_LabPrtOptions::printPatternClicked()
{
    const float workingX = gLabPrtWork.OffsetX;
    const float workingY = gLabPrtWork.OffsetY;
    gLabPrtWork.OffsetX = XMMToTwips(offsetX_);
    gLabPrtWork.OffsetY = XMMToTwips(offsetY_);
    gLabPrtWork.StartSlot = slot_;
    // Copied while the trial values are in place, so both records agree during the print.
    gLabPrtSaved = gLabPrtWork;
    LPB_AlignPrinter();
    gLabPrtWork.OffsetX = workingX;
    gLabPrtWork.OffsetY = workingY;
    gLabPrtWork.StartSlot = 0;
}

void FM_LabPrtOptions::saveClicked()
{
    gLabPrtWork.OffsetX = XMMToTwips(offsetX_);
    gLabPrtWork.OffsetY = XMMToTwips(offsetY_);
    // Cleared before the copy, so that the slot picked for a trial print is not saved with the
    // offsets.
    gLabPrtWork.StartSlot = 0;
    gLabPrtSaved = gLabPrtWork;
    accept();
}
