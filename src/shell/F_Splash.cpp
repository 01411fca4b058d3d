/*
 * Draws a product picture in memory, puts it above a text label, and serves as either a bare
 * splash or a window with a Close button. The constructor builds the widgets but gives the label
 * and the window no size. That waits for showEvent, where layOut reads IsModal, so the flag has to
 * be set before the window is shown.
 */
#include "shell/F_Splash.h"

#include <QPainter>

#include "core/M_XScreen.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kWidth = 4005;
constexpr int kImageLeft = 60;
constexpr int kImageTop = 60;
constexpr int kImageWidth = 3975;
constexpr int kImageHeight = 1185;
constexpr int kButtonWidth = 915;
constexpr int kButtonHeight = 330;

const char* const kMakerText =
    "Vosta Labels\n"
    "Cable documentation and label printing\n"
    "Vosta and Vosta Labels are trademarks of their owners.";

// The product picture: the name on a band of label colours.
QPixmap productPicture()
{
    QPixmap picture(TwipsToPixelsX(kImageWidth), TwipsToPixelsY(kImageHeight));
    picture.fill(Qt::white);
    QPainter p(&picture);
    const QColor bands[] = {QColor(0, 90, 170), QColor(230, 120, 0), QColor(0, 140, 70)};
    // Integer division, with the rest left to the name: at 15 twips a pixel the picture is 79
    // high, a band 9, the bands start at 52, 61 and 70, and the name is centred in the top 52.
    const int bandHeight = picture.height() / 8;
    for (int i = 0; i < 3; ++i)
        p.fillRect(0, picture.height() - (3 - i) * bandHeight, picture.width(), bandHeight, bands[i]);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(picture.height() / 3);
    p.setFont(font);
    p.setPen(QColor(0, 60, 120));
    p.drawText(QRect(0, 0, picture.width(), picture.height() - 3 * bandHeight), Qt::AlignCenter, "Vosta Labels");
    return picture;
}

}  // namespace

F_Splash::F_Splash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("F_Splash");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(productPicture());
    Image1->setGeometry(TwipsToPixelsX(kImageLeft), TwipsToPixelsY(kImageTop), TwipsToPixelsX(kImageWidth),
                        TwipsToPixelsY(kImageHeight));

    Lbl_Startup = new QLabel(kMakerText, this);
    Lbl_Startup->setObjectName("Lbl_Startup");
    Lbl_Startup->setAlignment(Qt::AlignHCenter);
    Lbl_Startup->setWordWrap(true);

    cmd_Action = new QPushButton("&Close", this);
    cmd_Action->setObjectName("cmd_Action");
    cmd_Action->setDefault(true);
    cmd_Action->resize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
    // An explicit hide keeps the button from appearing with its parent; layOut decides whether it
    // shows.
    cmd_Action->hide();
    connect(cmd_Action, &QPushButton::clicked, this, &QDialog::accept);
}

void F_Splash::reject()
{
    // Escape and the window's close both arrive here, so a non-modal splash ignores even close().
    // The Close button calls accept and does not pass this test.
    if (IsModal)
        QDialog::reject();
}

void F_Splash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    layOut();
}

void F_Splash::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (IsModal)
        cmd_Action->move(width() / 2 - cmd_Action->width() / 2, height() - cmd_Action->height() - TwipsToPixelsY(100));
}

// Height: the picture with its margins, the maker's text and, when modal, the Close button.
void F_Splash::layOut()
{
    const int button = IsModal ? cmd_Action->height() : 0;
    const int labelTop = TwipsToPixelsY(kImageTop * 2 + kImageHeight);
    const int width = TwipsToPixelsX(kWidth);
    // Word wrap makes the text's height depend on the width, so the label is sized before the
    // window's height is summed.
    Lbl_Startup->setGeometry(0, labelTop, width, Lbl_Startup->heightForWidth(width));
    const int height = TwipsToPixelsY(kImageTop * 5 + kImageHeight) + Lbl_Startup->height() + button;
    setFixedSize(width, height);
    cmd_Action->setVisible(IsModal != 0);
    if (IsModal)
        cmd_Action->move(width / 2 - cmd_Action->width() / 2, height - cmd_Action->height() - TwipsToPixelsY(100));
    // Centring comes last because it needs the final size.
    XFormCentre(this);
}
