#include "library/FM_Browse.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_XScreen.h"
#include "library/M_CCDBLists.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"

namespace {

constexpr qint16 kHelpTopicBrowse = 7;

enum Command { Ok = 0, Help = 1, Cancel = 2, Details = 3 };

// Geometry in twips.
constexpr int kFormWidth = 3870;
constexpr int kFormHeight = 6315;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 345;
constexpr int kButtonGap = 75;
constexpr int kButtonsTop = 120;
// The buttons keep this distance from the window's right edge, the list from the buttons.
constexpr int kButtonsMargin = 200;
constexpr int kListGap = 200;
// The buttons move only when their left edge would lie beyond this.
constexpr int kButtonsLeftMinimum = 201;

// The buttons' places in their column, top down: the hidden Help button last.
constexpr std::array<Command, 4> kColumnOrder{Ok, Cancel, Details, Help};

QRect PixelRect(int left, int top, int width, int height)
{
    return {TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height)};
}

}  // namespace

FM_Browse::FM_Browse(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FM_Browse");
    setModal(true);
    setWindowTitle("Set up as reqd");
    setFixedSize(TwipsToPixelsX(kFormWidth), TwipsToPixelsY(kFormHeight));

    Lst_Browse = new QListWidget(this);
    Lst_Browse->setObjectName("Lst_Browse");
    connect(Lst_Browse, &QListWidget::itemDoubleClicked, this, [this] { choose(false); });
    Lst_Browse->installEventFilter(this);

    const std::array<QString, 4> captions{"&Ok", "&Help", "&Cancel", "&Details"};
    for (int index = 0; index < 4; ++index) {
        auto* button = new QPushButton(captions[index], this);
        button->setObjectName(QStringLiteral("Cmd_Action(%1)").arg(index));
        button->setAutoDefault(false);
        Cmd_Action[index] = button;
    }
    Cmd_Action[Help]->hide();
    connect(Cmd_Action[Ok], &QPushButton::clicked, this, [this] { choose(false); });
    connect(Cmd_Action[Help], &QPushButton::clicked, this, [] { HelpShowTopic(kHelpTopicBrowse); });
    connect(Cmd_Action[Cancel], &QPushButton::clicked, this, &FM_Browse::reject);
    connect(Cmd_Action[Details], &QPushButton::clicked, this, [this] { choose(true); });
    arrange();
}

void FM_Browse::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        XFormCentre(this);
        formLoad();
    }
    QDialog::showEvent(event);
}

// Fills the list from the caller's text and tells in the caption how many entries it holds.
void FM_Browse::formLoad()
{
    setWindowTitle(IMyCaption + " Loading");
    if (!CCDB_ListBoxFill(*Lst_Browse, IDataString)) {
        loadFailed();
        return;
    }
    if (Lst_Browse->count() > 0)
        Lst_Browse->setCurrentRow(0);
    setWindowTitle(IMyCaption + " Loaded " + QString::number(Lst_Browse->count()) + " Entries");
    Cmd_Action[Details]->setVisible(IDetails);
}

// A list that could not be filled leaves only Cancel.
void FM_Browse::loadFailed()
{
    MsgBox("Browser Load Error " + QString::number(gErrRec.Number) + " " + gErrRec.Description,
           vb::vbOKOnly | vb::vbCritical, "Database Error");
    ELogFailure(gErrRec.Number, gErrRec.Description, QStringLiteral("Browser Form_Load"));
    for (Command hidden : {Ok, Help, Details})
        Cmd_Action[hidden]->hide();
}

void FM_Browse::choose(bool details)
{
    const QList<QListWidgetItem*> selected = Lst_Browse->selectedItems();
    OCancel = selected.isEmpty();
    ODetails = details && !OCancel;
    if (!OCancel)
        OSelection = selected.first()->text();
    done(OCancel ? Rejected : Accepted);
}

// Enter in the list takes its entry as Ok does; no button is the default, so that Enter on Cancel
// or Details stays theirs.
bool FM_Browse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lst_Browse && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Cmd_Action[Ok]->isVisible()) {
            choose(false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FM_Browse::showModal() { exec(); }

void FM_Browse::reject()
{
    OCancel = true;
    ODetails = false;
    QDialog::reject();
}

void FM_Browse::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrange();
}

// The list fills the window's height at its left; the buttons stand in one column at its right
// while there is room for them, the list beside them.
void FM_Browse::arrange()
{
    const int innerHeight = int(PixelsToTwipsY(height()));
    const int buttonsLeft = int(PixelsToTwipsX(width())) - kButtonWidth - kButtonsMargin;
    if (buttonsLeft <= kButtonsLeftMinimum) {
        Lst_Browse->setGeometry(PixelRect(0, 0, int(PixelsToTwipsX(Lst_Browse->width())), innerHeight));
        return;
    }
    for (size_t place = 0; place < kColumnOrder.size(); ++place) {
        const int top = kButtonsTop + int(place) * (kButtonHeight + kButtonGap);
        Cmd_Action[kColumnOrder[place]]->setGeometry(PixelRect(buttonsLeft, top, kButtonWidth, kButtonHeight));
    }
    Lst_Browse->setGeometry(PixelRect(0, 0, buttonsLeft - kListGap, innerHeight));
}

bool CCDB_Pick(QWidget* parent, qint16 kind, const QString& name, QString& selection, bool& details)
{
    FM_Browse list(parent);
    CCDB_Browse(list, kind, name);
    if (list.OCancel)
        return false;
    selection = list.OSelection;
    details = list.ODetails;
    return true;
}
