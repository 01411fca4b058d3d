/*
 * Shows a block picture in three steps, original, mirrored and rotated, and saves the last as a
 * bitmap file. Each step is made from the one before it, so MirrorChange ends by running
 * RotationChange. The caller sets IPicture before showing the dialog, because the first showing
 * lays everything out from it. Afterwards OFullFileName counts only if OCancel is false.
 */
#include "designtools/viewer/FM_BlockViewUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "designtools/viewer/BlockTransform.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/ui/ControlAction.h"

namespace {

// These index Pic_Element and pictures_, not the order on screen, where the mirrored picture
// stands second and the rotated one third.
constexpr int kOriginal = 0;
constexpr int kRotated = 1;
constexpr int kMirrored = 2;
// Twips between the pictures and below the number labels.
constexpr double kGap = 50;
const QString kScratchFile = QStringLiteral("NewModifedBlk.bmp");

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(left, top);
    // SetUp adds the labels when the dialog is already being shown, and a child added that late
    // stays hidden until it is shown itself.
    label->show();
    return label;
}

}  // namespace

FM_BlockViewUtil::FM_BlockViewUtil(QWidget* owner) : QDialog(owner)
{
    setObjectName("FM_BlockViewUtil");
    setWindowTitle("Corvanta® Block Viewer - Utilities");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    createControls();
}

void FM_BlockViewUtil::createControls()
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName("SSPan_TBar");
    int x = 6;
    // Sets controls in a row with 8 pixels between them; the x reached at the end becomes the
    // toolbar's width and the dialog's minimum width.
    auto place = [&x](QWidget* control) {
        control->adjustSize();
        control->move(x, 6);
        x += control->width() + 8;
    };
    place(new QLabel("1: Original", toolbar));
    auto arrow = [&] {
        auto* picture = new QLabel(toolbar);
        picture->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
        place(picture);
    };
    arrow();
    place(new QLabel("2: Mirrored", toolbar));
    const char* const flipTips[] = {"Flip X Axis", "Flip Y Axis"};
    const char* const flipTexts[] = {"X", "Y"};
    for (int i = 0; i < 2; ++i) {
        SSChk_Invert[size_t(i)] = new QCheckBox(flipTexts[i], toolbar);
        SSChk_Invert[size_t(i)]->setObjectName(QStringLiteral("SSChk_Invert(%1)").arg(i));
        SSChk_Invert[size_t(i)]->setToolTip(flipTips[i]);
        place(SSChk_Invert[size_t(i)]);
        connect(SSChk_Invert[size_t(i)], &QCheckBox::clicked, this, &FM_BlockViewUtil::MirrorChange);
    }
    arrow();
    auto* rotate = new QLabel("3: Rotated", toolbar);
    rotate->setToolTip("Rotate Element");
    place(rotate);
    // The hidden combo box holds the turn in force. The radio buttons only set its index, and its
    // change signal runs RotationChange.
    Cmb_Rotate = new QComboBox(this);
    Cmb_Rotate->setObjectName("Cmb_Rotate");
    Cmb_Rotate->setToolTip("Select Rotation");
    Cmb_Rotate->hide();
    const char* const turnTips[] = {"No Rotation", "90 Degrees Rotation", "180 Degrees Rotation",
                                    "270 Degrees Rotation"};
    for (int i = 0; i < 4; ++i) {
        SSOpt_Rotate[size_t(i)] = new QRadioButton(QString::number(90 * i), toolbar);
        SSOpt_Rotate[size_t(i)]->setObjectName(QStringLiteral("SSOpt_Rotate(%1)").arg(i));
        SSOpt_Rotate[size_t(i)]->setToolTip(turnTips[i]);
        place(SSOpt_Rotate[size_t(i)]);
        connect(SSOpt_Rotate[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // Switching options toggles two buttons, one off and one on; only the one going on
            // sets the turn.
            if (on)
                Cmb_Rotate->setCurrentIndex(i);
        });
    }
    SSOpt_Rotate[0]->setChecked(true);
    Cmd_Action0 = new QPushButton("Save Changes", toolbar);
    Cmd_Action0->setObjectName("Cmd_Action(0)");
    Cmd_Action0->setEnabled(false);
    place(Cmd_Action0);
    ConnectAction(Cmd_Action0, &QPushButton::clicked, this, [this] { Cmd_Action_Click(); });
    toolbarHeight_ = Cmd_Action0->height() + 12;
    toolbar->setGeometry(0, 0, x, toolbarHeight_);
    setMinimumWidth(x);

    for (size_t i = 0; i < Pic_Element.size(); ++i) {
        Pic_Element[i] = new QLabel(this);
        Pic_Element[i]->setObjectName(QStringLiteral("Pic_Element(%1)").arg(i));
        Pic_Element[i]->setAutoFillBackground(true);
        Pic_Element[i]->setStyleSheet("background: white");
        Pic_Element[i]->hide();
    }
    connect(Cmb_Rotate, &QComboBox::currentIndexChanged, this, &FM_BlockViewUtil::RotationChange);
}

void FM_BlockViewUtil::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A second showing must not run SetUp again, which would add the number labels and the turns
    // twice.
    if (!setUp_) {
        setUp_ = true;
        SetUp();
    }
}

// Lays the three pictures side by side under their number labels and makes pictures 2 and 3.
void FM_BlockViewUtil::SetUp()
{
    OCancel = true;
    const int top = toolbarHeight_ + TwipsToPixelsY(kGap);
    for (size_t i = 0; i < numberLabels_.size(); ++i)
        numberLabels_[i] = AddLabel(this, QString::number(i + 1), 0, top);
    const int pictureTop = top + numberLabels_[0]->height() + TwipsToPixelsY(kGap);
    int left = TwipsToPixelsX(kGap);
    // Placed in screen order. With a gap of 3 pixels and a picture 100 wide, the lefts are 3, 106
    // and 209, and the final 312 is the width the dialog needs.
    for (int index : {kOriginal, kMirrored, kRotated}) {
        Pic_Element[size_t(index)]->move(left, pictureTop);
        Pic_Element[size_t(index)]->resize(IPicture.size());
        left += IPicture.width() + TwipsToPixelsX(kGap);
    }
    ShowPicture(kOriginal, IPicture);
    // The first entry added becomes current and already runs RotationChange, though there is no
    // mirrored picture yet; the MirrorChange below then makes both pictures properly.
    Cmb_Rotate->addItems({"0", "90", "180", "270"});
    for (QLabel* picture : Pic_Element)
        picture->show();
    MirrorChange();
    // Twice the longer side leaves height for a turned picture: 100 by 40 becomes 40 by 100 after
    // a quarter turn, and 200 pixels are kept free.
    resize(std::max(width(), left), std::max(height(), pictureTop + 2 * std::max(IPicture.width(), IPicture.height())));
    XFormCentre(this);  // once sized to its pictures
}

// Shows a picture in its box at its own size, its number label centred above it.
void FM_BlockViewUtil::ShowPicture(int index, const QImage& picture)
{
    pictures_[size_t(index)] = picture;
    QLabel* box = Pic_Element[size_t(index)];
    box->setPixmap(QPixmap::fromImage(picture));
    box->resize(picture.size());
    // Turns the picture's index into its place on screen: mirrored, index 2, gets the label "2" at
    // position 1, and rotated, index 1, the label "3" at position 2.
    const int number = index == kOriginal ? 0 : (index == kMirrored ? 1 : 2);
    QLabel* label = numberLabels_[size_t(number)];
    if (label)
        label->move(box->x() + box->width() / 2 - label->width() / 2, label->y());
}

void FM_BlockViewUtil::MirrorChange()
{
    // Mirroring starts from the original each time, so ticking and clearing a box brings the first
    // picture back.
    ShowPicture(kMirrored,
                BlockMirrored(pictures_[kOriginal], SSChk_Invert[0]->isChecked(), SSChk_Invert[1]->isChecked()));
    RotationChange();
}

void FM_BlockViewUtil::RotationChange()
{
    // The combo box has no current entry until SetUp fills it, and then there is no turn to apply.
    if (Cmb_Rotate->currentIndex() < 0)
        return;
    ShowPicture(kRotated, BlockRotated(pictures_[kMirrored], Cmb_Rotate->currentText().toInt()));
    Cmd_Action0->setEnabled(true);
}

void FM_BlockViewUtil::Cmd_Action_Click()
{
    try {
        const QString path = SysDataFile(kScratchFile);
        OFullFileName = path;
        // The scratch file has a fixed name, so the copy saved before is removed first; if that
        // fails, nothing is written.
        if (QFile::exists(path) && !QFile::remove(path))
            throw VbError(vbErr::PathFileAccessError);
        if (!pictures_[kRotated].save(path, "BMP"))
            throw VbError(vbErr::PathFileAccessError);
        // Cleared only once the file is written. A failed save is logged, the dialog stays open
        // and the caller still sees a cancel.
        OCancel = false;
        accept();
    } catch (const std::exception& error) {
        ELogTrapped(error, "Block View Util - Cmd Action");
    }
}
