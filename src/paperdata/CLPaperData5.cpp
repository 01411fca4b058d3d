/*
 * Serves pictures, texts and label positions for one chosen page type of label stock. The
 * constructor draws the picture set once, and the picture calls then pick from it by
 * `imageIndex0_`, `imagePrimary_` or an index passed in. LabelXY turns a slot number into a corner
 * in twips; AlignLabelXY finds the slot under a point and calls LabelXY for its corner, so both
 * share one geometry. Failures are not thrown: raiseError stores number and text, and the next
 * call that starts with clearError wipes them, so a caller has to read them straight after the
 * call.
 */
#include "paperdata/CLPaperData5.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <limits>

#include "paperdata/PageTypes.h"
#include "paperdata/PaperPictures.h"

namespace {

constexpr qint32 kErrOverflow = 6;
constexpr qint32 kErrNoSuchPicture = 340;
constexpr qint32 kErrSetAtDesignTime = 394;

// Grey pictures sit eight places after their primary ones in `pageSize_`: page type 3 is entry 3
// in the primary set and entry 11 in the grey one.
constexpr int kGreySetOffset = 8;

const char* const kKeyMaxImageIndex0 = "MaxImageIndex0";
const char* const kKeyImageIndex0 = "ImageIndex0";
const char* const kKeyImagePrimary = "ImagePrimary";

bool FitsInt16(double value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// Twips per pixel of the screen, as the page pictures are shown on it (15 at 96 dpi).
float ScreenTwipsPerPixel(Qt::Orientation orientation)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = !screen                         ? 0.0
                       : orientation == Qt::Horizontal ? screen->logicalDotsPerInchX()
                                                       : screen->logicalDotsPerInchY();
    return float(1440.0 / (dpi > 0 ? dpi : 96.0));
}

}  // namespace

CLPaperData5::CLPaperData5(QObject* parent) : QObject(parent)
{
    for (int type = 0; type < paper::kPageTypeCount; ++type) {
        const paper::PageType& page = *paper::FindPageType(type);
        pageSize_[type] = paper::DrawPagePicture(page, false);
        pageSize_[type + kGreySetOffset] = paper::DrawPagePicture(page, true);
    }
    typeALab_ = paper::DrawLabelPicture(false, paper::LabelSketch::Printed);
    typeBLab_ = paper::DrawLabelPicture(true, paper::LabelSketch::Printed);
    typeALabSel_ = paper::DrawLabelPicture(false, paper::LabelSketch::Selected);
    typeBLabSel_ = paper::DrawLabelPicture(true, paper::LabelSketch::Selected);
    typeALabAlign_ = paper::DrawLabelPicture(false, paper::LabelSketch::AlignTarget);
    typeBLabAlign_ = paper::DrawLabelPicture(true, paper::LabelSketch::AlignTarget);
    InitProperties();
}

void CLPaperData5::setImageIndex0(qint16 value)
{
    clearError();
    if (!userMode_) {
        raiseError(kErrSetAtDesignTime, "Property is write-only");
        return;
    }
    // Indexes above 7 fall back to page type 0, so 8 is stored as 0. The signal goes out even when
    // the value stays the same.
    imageIndex0_ = value > E_CLP_M0 ? qint16(0) : value;
    emit ImageIndex0Changed();
}

void CLPaperData5::setImagePrimary(bool value)
{
    clearError();
    if (!userMode_) {
        raiseError(kErrSetAtDesignTime, "Property is write-only");
        return;
    }
    imagePrimary_ = value;
    emit ImagePrimaryChanged();
}

QPixmap CLPaperData5::ImageData()
{
    clearError();
    return pagePicture(imageIndex0_ + (imagePrimary_ ? 0 : kGreySetOffset));
}

QPixmap CLPaperData5::SubImage()
{
    clearError();
    return typeBLabels() ? typeBLab_ : typeALab_;
}

QPixmap CLPaperData5::AlignImage()
{
    clearError();
    return typeBLabels() ? typeBLabAlign_ : typeALabAlign_;
}

QPixmap CLPaperData5::SubImageSel()
{
    clearError();
    return typeBLabels() ? typeBLabSel_ : typeALabSel_;
}

QPixmap CLPaperData5::ImageDataByIndex(qint16& i, bool Grayed)
{
    clearError();
    // `maxImageIndex0_` stays 0 until ReadProperties loads another value, and till then an index
    // above 0 is served as 0. With a maximum of 7, index 3 grayed gives 3 + 8 = 11, which is also
    // written back into `i`.
    int index = i > maxImageIndex0_ ? 0 : i;
    if (Grayed)
        index += kGreySetOffset;
    if (!FitsInt16(index)) {
        raiseError(kErrOverflow, "Overflow");
        return {};
    }
    i = qint16(index);
    return pagePicture(index);
}

QString CLPaperData5::PageDescByIndex(qint16 i)
{
    clearError();
    const paper::PageType* page = paper::FindPageType(i);
    return page ? QString::fromLatin1(page->description) : QString();
}

QString CLPaperData5::PageDesc() { return PageDescByIndex(imageIndex0_); }

QString CLPaperData5::PageDim()
{
    clearError();
    const paper::PageType* page = paper::FindPageType(imageIndex0_);
    return page ? QString::fromLatin1(page->dimension) : QString();
}

qint16 CLPaperData5::LabsPerPage0()
{
    clearError();
    const paper::PageType* page = paper::FindPageType(imageIndex0_);
    // The highest slot number counted from 0, as LabelXY takes it: 4 rows hold 8 labels, so the
    // result is 7.
    return page ? qint16(page->rows * 2 - 1) : qint16(0);
}

void CLPaperData5::LabelXY(qint16 LI, float& X, float& Y)
{
    clearError();
    const paper::PageType* page = paper::FindPageType(imageIndex0_);
    if (!page)
        return;
    // Slots count left to right, then down, so LI / 2 is the row and LI % 2 the column. Slot 3 of
    // a type A page lies at pixel (27 + 9, 41 + 1) = (36, 42), which is (540, 630) twips at 96
    // dpi.
    const int rowPixel = (LI / 2) * paper::RowPitch(page->typeB) + paper::kFirstRowY;
    if (!FitsInt16(rowPixel)) {
        raiseError(kErrOverflow, "Overflow");
        return;
    }
    const int columnPixel = (LI % 2) * paper::kLabelWidth + paper::kLeftColumnX;
    X = float(columnPixel) * ScreenTwipsPerPixel(Qt::Horizontal);
    Y = float(rowPixel) * ScreenTwipsPerPixel(Qt::Vertical);
}

void CLPaperData5::AlignLabelXY(float CurX, float CurY, float& AlignX, float& AlignY, qint16& LabI)
{
    clearError();
    const float px = CurX / ScreenTwipsPerPixel(Qt::Horizontal);
    const float py = CurY / ScreenTwipsPerPixel(Qt::Vertical);
    const paper::PageType* page = paper::FindPageType(imageIndex0_);
    if (!page)
        return;

    // Rows are stepped one pixel longer than they are drawn; a point below the last row
    // belongs to the last row, so that the slot found is always one of the page's own.
    const int step = paper::RowPitch(page->typeB) + 1;
    const double rounded = std::nearbyint(double(py));
    // NaN fails the range test too, so it ends here as an overflow and does not reach the
    // conversion to int.
    if (!FitsInt16(rounded)) {
        raiseError(kErrOverflow, "Overflow");
        return;
    }
    int r = int(rounded);
    int row = 0;
    // With type A the step is 42: y pixel 100 goes to 58, then to 16, so it lies in row 2 of a
    // page with three or more rows, and an x of 36 or more makes that slot 5. Points above the
    // page stay in row 0.
    while (r > step && row < page->rows - 1) {
        r -= step;
        ++row;
    }
    const qint16 slot = qint16(row * 2 + (px >= paper::kRightColumnX ? 1 : 0));
    LabelXY(slot, AlignX, AlignY);
    LabI = slot;
}

void CLPaperData5::InitProperties()
{
    clearError();
    imagePrimary_ = true;
    maxImageIndex0_ = 0;
    imageIndex0_ = 0;
}

void CLPaperData5::ReadProperties(const QVariantMap& bag)
{
    clearError();
    const int maxIndex = bag.value(kKeyMaxImageIndex0, 0).toInt();
    const int index = bag.value(kKeyImageIndex0, 0).toInt();
    // Both numbers are checked before any field is written, so an overflow leaves the old state
    // whole. Loading emits no change signal.
    if (!FitsInt16(maxIndex) || !FitsInt16(index)) {
        raiseError(kErrOverflow, "Overflow");
        return;
    }
    maxImageIndex0_ = qint16(maxIndex);
    imageIndex0_ = qint16(index);
    imagePrimary_ = bag.value(kKeyImagePrimary, true).toBool();
}

QVariantMap CLPaperData5::WriteProperties() const
{
    QVariantMap bag;
    // Values equal to their default are left out, so the defaults here must match those
    // ReadProperties falls back to. A fresh control yields an empty bag.
    if (maxImageIndex0_ != 0)
        bag.insert(kKeyMaxImageIndex0, maxImageIndex0_);
    if (imageIndex0_ != 0)
        bag.insert(kKeyImageIndex0, imageIndex0_);
    if (!imagePrimary_)
        bag.insert(kKeyImagePrimary, imagePrimary_);
    return bag;
}

void CLPaperData5::clearError()
{
    lastErrorNumber_ = 0;
    lastErrorDescription_.clear();
}

void CLPaperData5::raiseError(qint32 number, const QString& description)
{
    lastErrorNumber_ = number;
    lastErrorDescription_ = description;
}

QPixmap CLPaperData5::pagePicture(int index)
{
    if (index < 0 || index >= int(pageSize_.size())) {
        raiseError(kErrNoSuchPicture, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return {};
    }
    return pageSize_[index];
}

bool CLPaperData5::typeBLabels() const { return imageIndex0_ >= E_CLP_2B && imageIndex0_ <= E_CLP_4BA4; }

QObject* CreateCLPaperData5(QObject* parent) { return new CLPaperData5(parent); }
