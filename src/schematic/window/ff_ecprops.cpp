/*
 * Runs the floating finder and information window of a schematic window, and carries out what a
 * pick in its list means for the drawing. The owner sets IMode and fills the list through
 * setItems, and showing or activating the window arranges its controls for that mode. Typing, the
 * arrow buttons and Ctrl with Up or Down go through FinderDrv, which moves the list's current row
 * with selecting_ raised so that a search does not count as a pick. The user's own picks pass
 * through picked() to Xlst_finder_Click, which moves the grid's cursor or recentres the drawing.
 * The window belongs to one owner, whose My_PropsViewer points at it until its destructor clears
 * that pointer.
 */
#include "schematic/window/ff_ecprops.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <utility>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbString.h"
#include "schematic/model/M_SchemGrid.h"
#include "schematic/window/SchemDrawingQueries.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/SchemWindowEdits.h"
#include "platform/prompts/UserAction.h"

namespace {

// Indexed by IMode, so the order must match the modes 0 to 3.
const char* const kCaptions[] = {"Equipment Finder", "Cable Finder", "Equipment Information", "Cable Information"};
// The position in this list is what the slot's DSLOMO holds and what Xlst_finder_Click tests: 0
// goes ahead at once, 1 asks first, 2 does nothing. Reordering the texts would change what a
// stored setting means.
const char* const kLoadModes[] = {"Create new Zepora", "Prompt for new Zepora", "Ignore Selection"};
// These measures are in twips; layoutControls converts them to pixels as it places the controls.
constexpr int kBottomHeight = 645;
constexpr int kFindTop = 30;
constexpr int kContainerTop = 360;

// Finder items sort by their text without regard to case.
class FinderItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // QListWidget::sortItems orders the rows through this operator. Texts that differ only in case
    // count as equal.
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

// Builds the controls, then loads the slot's settings. The list starts hidden and the size set
// here is a starting one: the mode is applied by Form_Activate and the stored placement by the
// first Show event.
ff_ecprops::ff_ecprops(F_Schematic* owner) : QWidget(owner, Qt::Tool), IMyRef(owner)
{
    setObjectName("ff_ecprops");
    // Closing from the title bar therefore destroys the window, while the Close button, Escape and
    // a double click merely hide it and keep the filled list for the next showing.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("ff_ecprops { background-color: #C0C0C0; }");
    txt_find = new QLineEdit(this);
    txt_find->setObjectName("txt_find");
    txt_find->setToolTip("Find Item");
    txt_find->setFrame(false);
    // A changed text starts a new search, so the position of the last hit is dropped before
    // searching forward.
    connect(txt_find, &QLineEdit::textChanged, this, [this] {
        searchPosition_ = -1;
        FinderDrv(true);
    });
    const char* tips[] = {"Find Previous (Ctrl  Up-Arrow)", "Find Next (Ctrl Down-Arrow)"};
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString("cmd_move(%1)").arg(i));
        button->setToolTip(tips[i]);
        button->setIcon(style()->standardIcon(arrows[i]));
        // Without this a click would take the keyboard focus out of the find box.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { FinderDrv(i == 1); });
        cmd_move[size_t(i)] = button;
    }
    lst_finder = new QListWidget(this);
    lst_finder->setObjectName("lst_finder");
    lst_finder->setFont(QFont("Courier New", 8));
    lst_finder->setUniformItemSizes(true);
    lst_finder->hide();
    // This signal also fires when code moves the current row, which is why picked() checks
    // selecting_.
    connect(lst_finder, &QListWidget::currentRowChanged, this, [this] { picked(); });
    // A click on the item that was already selected (by a search, say) picks it as well.
    lst_finder->viewport()->installEventFilter(this);
    lst_finder->installEventFilter(this);
    connect(lst_finder, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Compares the clicked row with the one that was current before the press. Going from row
        // 4 to row 7, the row change has already picked, and 7 differs from 4, so there is no
        // second pick; clicking row 7 when it was current gives 7 and 7 and picks. The reset to -1
        // keeps an old press from matching a later click.
        if (lst_finder->row(item) == std::exchange(rowBeforePress_, -1))
            picked();
    });
    connect(lst_finder, &QListWidget::itemDoubleClicked, this, [this] { hide(); });
    VSFG_Info = new FlexGrid(this);
    VSFG_Info->setObjectName("VSFG_Info");
    sspan_bottom = new QWidget(this);
    sspan_bottom->setObjectName("sspan_bottom");
    lbl_autoload = new QLabel("If selected item is not in Zepora", sspan_bottom);
    lbl_autoload->setObjectName("lbl_autoload");
    lbl_autoload->setGeometry(TwipsToPixelsX(150), TwipsToPixelsY(30), TwipsToPixelsX(3645), TwipsToPixelsY(240));
    lbl_autoload->setAlignment(Qt::AlignCenter);
    cmb_LoadMode = new QComboBox(sspan_bottom);
    cmb_LoadMode->setObjectName("cmb_LoadMode");
    for (const char* mode : kLoadModes)
        cmb_LoadMode->addItem(mode);
    cmb_LoadMode->setGeometry(TwipsToPixelsX(180), TwipsToPixelsY(300), TwipsToPixelsX(3645), TwipsToPixelsY(315));
    cmd_Action = new QPushButton("&Close", sspan_bottom);
    cmd_Action->setObjectName("cmd_Action");
    cmd_Action->setGeometry(TwipsToPixelsX(4050), TwipsToPixelsY(120), TwipsToPixelsX(1320), TwipsToPixelsY(420));
    connect(cmd_Action, &QPushButton::clicked, this, &QWidget::hide);

    IMyIndex = owner->IMyIndex;
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    resize(TwipsToPixelsX(5520), TwipsToPixelsY(7500));
    move(TwipsToPixelsX(2265), TwipsToPixelsY(840));
    // A stored value out of range is brought to the nearest choice, so 5 becomes 2. The signal is
    // connected after this, so loading the setting does not write the bounded value back to the
    // slot.
    cmb_LoadMode->setCurrentIndex(qBound(0, int(slot.DSLOMO), 2));
    connect(cmb_LoadMode, &QComboBox::currentIndexChanged, this,
            [this](int index) { gDBSlots[IMyIndex].DSLOMO = index; });
}

// Hands the placement to the slot if that slot still exists, then clears the owner's pointer so
// that the next FloaterDisplayControl creates a new window. IMyRef is a QPointer and is null here
// when the owner is already going down.
ff_ecprops::~ff_ecprops()
{
    if (SlotIsValid(IMyIndex))
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceSchFinder], 0);
    if (IMyRef)
        IMyRef->My_PropsViewer = nullptr;
}

// Replaces the whole list. Each entry carries its key in UserRole, where Xlst_finder_Click reads
// it back, so sorting cannot separate a text from its key.
void ff_ecprops::setItems(const SchemFinderItems& items)
{
    lst_finder->clear();
    // With sorting off the entries are appended as they come and put in order once at the end,
    // instead of at each insertion.
    lst_finder->setSortingEnabled(false);
    for (const SchemFinderItem& item : items) {
        auto* entry = new FinderItem(item.text);
        entry->setData(Qt::UserRole, item.key);
        lst_finder->addItem(entry);
    }
    lst_finder->sortItems();
    // The old position refers to rows of the list just replaced.
    searchPosition_ = -1;
}

bool ff_ecprops::event(QEvent* event)
{
    // The placement is restored when the window is first shown: restoring may show a window.
    if (event->type() == QEvent::Show && !placed_) {
        // Set before restoring, because a restore that shows the window sends another Show event
        // through here and would start a second restore.
        placed_ = true;
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceSchFinder], -1);
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

// Applies IMode to the title and controls. It runs on each showing and activation, and
// FloaterDisplayControl calls it for a window already up, so it must stay repeatable. A mode
// outside 0 to 3 leaves the title and the choice between list and information as they were.
void ff_ecprops::Form_Activate()
{
    try {
        if (IMode >= 0 && IMode <= 3)
            setWindowTitle(kCaptions[IMode]);
        if (IMode == 2 || IMode == 3) {
            lst_finder->hide();
            sspan_bottom->hide();
            // The information is written again at each activation, so it follows the owner's
            // current selection.
            if (IMyRef)
                IMyRef->InfoPaneCreateExternal(*VSFG_Info, IMode);
            VSFG_Info->show();
        } else if (IMode == 0 || IMode == 1) {
            lst_finder->show();
            sspan_bottom->show();
            VSFG_Info->hide();
        }
        const bool finding = !VSFG_Info->isVisible();
        txt_find->setVisible(finding);
        for (QPushButton* button : cmd_move)
            button->setVisible(finding);
        raise();
        // Comes after the visibility changes, because the height left for the list depends on
        // whether the bottom strip is visible.
        layoutControls();
    } catch (const std::exception& error) {
        ELogTrapped(error, "ff_ecprops acvitate");
    }
}

void ff_ecprops::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// Places the controls by hand, working in twips and converting at the end. At a width of 5520
// twips the find box gets 4420 and the two arrows start at 4680 and 5040. The lower bounds keep a
// very small window from producing negative sizes for the find box and the list.
void ff_ecprops::layoutControls()
{
    const int width = int(PixelsToTwipsX(this->width()));
    const int height = int(PixelsToTwipsY(this->height()));
    txt_find->setGeometry(TwipsToPixelsX(30), TwipsToPixelsY(kFindTop), TwipsToPixelsX(std::max(100, width - 1100)),
                          TwipsToPixelsY(285));
    cmd_move[0]->setGeometry(TwipsToPixelsX(width - 840), TwipsToPixelsY(30), TwipsToPixelsX(285), TwipsToPixelsY(285));
    cmd_move[1]->setGeometry(TwipsToPixelsX(width - 480), TwipsToPixelsY(30), TwipsToPixelsX(285), TwipsToPixelsY(285));
    const int bottom = sspan_bottom->isVisible() ? kBottomHeight : 0;
    // At a height of 7500 twips the finder leaves 7500 - 645 - 50 - 360 = 6445 for the list; in an
    // information mode the strip is hidden and the grid gets 7090. List and grid share this one
    // area, since one of them shows at a time.
    const int containerHeight = std::max(10, height - bottom - (kFindTop + 20) - kContainerTop);
    const QRect area(TwipsToPixelsX(30), TwipsToPixelsY(kContainerTop + 30), this->width() - TwipsToPixelsX(60),
                     TwipsToPixelsY(containerHeight));
    lst_finder->setGeometry(area);
    VSFG_Info->setGeometry(area);
    // The information's lines column exists once the information was written into the grid:
    // a first showing lays the window out before that.
    if ((IMode == 2 || IMode == 3) && VSFG_Info->Cols() > 1) {
        // Column 1 takes the area less one and a half scroll bar widths: with a bar of 16 pixels
        // and an area of 360 that is 336 pixels.
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        VSFG_Info->setColWidth(1, int(PixelsToTwipsX(area.width() - scrollBar * 3 / 2)));
    }
    sspan_bottom->setGeometry(0, this->height() - TwipsToPixelsY(kBottomHeight), this->width(),
                              TwipsToPixelsY(kBottomHeight));
}

// Searches the item texts from searchPosition_ in the given direction and makes the hit the
// current row without picking it. The user then goes to the item by clicking it, which eventFilter
// and the itemClicked handler recognise even though the row is already current. An empty list ends
// quietly, a search without a hit beeps.
void ff_ecprops::FinderDrv(bool forward)
{
    try {
        QStringList texts;
        texts.reserve(lst_finder->count());
        for (int i = 0; i < lst_finder->count(); ++i)
            texts << lst_finder->item(i)->text();
        if (texts.isEmpty())
            return;
        const FinderStep step = SchemFinderSearch(texts, txt_find->text(), forward, searchPosition_);
        selecting_ = true;
        // Both rows may be given; the found one is set second and so ends up current.
        if (step.emptySelect >= 0)
            lst_finder->setCurrentRow(step.emptySelect);
        if (step.found >= 0)
            lst_finder->setCurrentRow(step.found);
        selecting_ = false;
        if (step.found < 0)
            Beep();
    } catch (const std::exception& error) {
        // Left raised after a failure, the flag would make picked() ignore the user's later picks.
        selecting_ = false;
        ELogTrapped(error, "ff_ecprops FinderDrv");
    }
}

// The key handling ends in the base class except for Escape, which is used up here and hides the
// window instead of closing it, so the window and its list survive.
void ff_ecprops::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Up)
            FinderDrv(false);
        else if (event->key() == Qt::Key_Down)
            FinderDrv(true);
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Watches the list and its viewport but never swallows an event itself. The filter runs before the
// list handles a press, so rowBeforePress_ still gets the row that was current before the click
// moved it.
bool ff_ecprops::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lst_finder->viewport() && event->type() == QEvent::MouseButtonPress)
        rowBeforePress_ = lst_finder->currentRow();
    // The focus coming into a list without a current item makes its first item current: that
    // is no pick.
    if (watched == lst_finder && event->type() == QEvent::FocusIn && lst_finder->currentRow() < 0
        && lst_finder->count() > 0) {
        selecting_ = true;
        // NoUpdate makes the first row current without selecting it. As the list then has a
        // current item, its own focus handling has no row left to set, which would happen with
        // selecting_ down and count as a pick.
        lst_finder->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        selecting_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void ff_ecprops::picked()
{
    if (!selecting_ && IMyRef)
        IMyRef->Xlst_finder_Click();
}

// Actions 2 and 3 do nothing when there is no window, and that still counts as success. The cast
// relies on My_PropsViewer holding an ff_ecprops, which is what this function puts there.
bool FloaterDisplayControl(F_Schematic& window, qint32 action)
{
    try {
        if (action == 0 || action == 1) {
            if (!window.My_PropsViewer)
                window.My_PropsViewer = new ff_ecprops(&window);
            if (action == 1) {
                auto* viewer = static_cast<ff_ecprops*>(window.My_PropsViewer.data());
                // Shown again in another mode, a window already up takes that mode at once.
                const bool alreadyShown = viewer->isVisible();
                viewer->show();
                // A window already visible gets no Show event from show(), so a changed IMode has
                // to be applied by hand.
                if (alreadyShown)
                    viewer->Form_Activate();
            }
        } else if (action == 2 && window.My_PropsViewer) {
            window.My_PropsViewer->hide();
        } else if (action == 3 && window.My_PropsViewer) {
            // The destructor stores the placement and clears My_PropsViewer.
            delete window.My_PropsViewer.data();
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_floater - FloaterDisplayControl");
        return false;
    }
}

// The leading colons pick the free function; without them the method would call itself.
void F_Schematic::FloaterDisplayControl(qint16 action) { ::FloaterDisplayControl(*this, action); }

void F_Schematic::FloaterHide() { ::FloaterDisplayControl(*this, 2); }

void F_Schematic::FloaterFinderReset()
{
    if (auto* finder = qobject_cast<ff_ecprops*>(My_PropsViewer.data())) {
        finder->lst_finder->clear();
        finder->lst_finder->setProperty("Tag", QString());
    }
}

namespace {

// The end of a cable to centre the drawing on, by the finder item picked (its end A item, its
// end B item or its cable ID item), and the prompt that tells which end was taken.
struct CableEndChoice {
    // 0 means that neither end is connected.
    qint32 equipment = 0;
    QString prompt;
};

// Tries the wanted end first and the other one second, and takes the first with a positive key.
// For last 'B' with endA 12 and endB 0, end B fails and the result is 12 with the prompt that end
// A was taken because end B is not connected. Any other letter tries A, then B. When the wanted
// end is found the prompt stays empty.
CableEndChoice ChooseCableEnd(QChar last, qint32 endA, qint32 endB)
{
    struct Choice {
        bool endA;
        const char* prompt;
    };
    Choice first{true, "Finding Cable End A"}, second{false, "Finding Cable End B"};
    if (last == QLatin1Char('A')) {
        first = {true, ""};
        second = {false, "Finding Cable End B as Cable End A is not connected"};
    } else if (last == QLatin1Char('B')) {
        first = {false, ""};
        second = {true, "Finding Cable End A as Cable End B is not connected"};
    }
    for (const Choice& choice : {first, second}) {
        const qint32 key = choice.endA ? endA : endB;
        if (key > 0)
            return {key, QString::fromLatin1(choice.prompt)};
    }
    return {};
}

// Turns null, zero and negative keys into 0, the value ChooseCableEnd treats as not connected.
qint32 Positive(const QVariant& value) { return value.isNull() || value.toInt() <= 0 ? 0 : value.toInt(); }

}  // namespace

// Acts on the finder's current item. A text longer than kFinderPlainItemMax names a place in the
// drawing and just moves the grid's cursor; a shorter one is an item not drawn, for which the load
// mode decides whether the drawing is recentred. It returns without effect when there is no
// finder, no record or no cell outside the fixed rows and columns.
void F_Schematic::Xlst_finder_Click()
{
    // Picking an item in the finder's list is the user's going to it.
    const UserActionUnlessRunning action(QStringLiteral("Go to Found Item"));
    try {
        auto* finder = qobject_cast<ff_ecprops*>(My_PropsViewer.data());
        const dao::RecordsetPtr rows = dat_schematic->Recordset();
        FlexGrid& grid = *VSFG_Schem;
        if (!finder || !rows || (rows->EOF_() && rows->BOF()) || grid.Rows() <= grid.FixedRows()
            || grid.Cols() <= grid.FixedCols())
            return;
        const QListWidgetItem* item = finder->lst_finder->currentItem();
        // Trailing blanks are cut first, as they would count towards the length that tells the two
        // kinds of item apart and would hide the end letter read further down.
        const QString text = item ? RTrim(item->text()) : QString();
        if (text.isEmpty())
            return;
        QChar letter;
        qint32 row = 0;
        if (text.size() > kFinderPlainItemMax) {
            if (!SchemFinderItemPlace(text, letter, row))
                return;
            // Row 0 of the grid holds the column letters; a letter not found there leaves the
            // cursor where it is.
            for (int col = kSchemDataCols; col < grid.Cols(); ++col) {
                if (grid.TextMatrix(0, col) == letter) {
                    grid.setCol(col);
                    grid.setRow(row);
                    return;
                }
            }
            return;
        }
        const int mode = finder->cmb_LoadMode->currentIndex();
        if (mode == 2)
            return;
        if (mode == 1) {
            const QString title = QString(finder->IMode == 0 ? "Equipment" : "Cable") + " not in current Zepora";
            if (MsgBox(text + "\n is not in current Zepora\nCreate new Zepora", vb::vbYesNo | vb::vbExclamation, title)
                != vb::vbYes)
                return;
        }
        const qint32 key = item->data(Qt::UserRole).toInt();
        if (finder->IMode == 0) {
            SchemRecentre(key, Trim(text));
            return;
        }
        if (finder->IMode != 1)
            return;
        // The search runs on a clone, so the view's own recordset keeps its current record.
        const dao::RecordsetPtr labels = view_.labels()->Clone();
        labels->FindFirst("G_TZZPC = " + QString::number(key));
        if (labels->NoMatch())
            return;
        const CableEndChoice end = ChooseCableEnd(text.back(), Positive(labels->Fields("LZZAPPI").Value()),
                                                  Positive(labels->Fields("LZZBPPI").Value()));
        if (end.equipment > 0) {
            // Recentring comes first, because the cable is then looked for in the grid as redrawn
            // around that equipment.
            SchemRecentre(end.equipment, QString());
            QString reference;
            GotoCableInSchem(key, grid, -1, reference);
            if (!end.prompt.isEmpty())
                XPrompt(true, end.prompt);
            return;
        }
        QStringList captions{"This Cable has no Connections!", QString(), "Show &Single Vosta Label View",
                             "Show &Multiple Vosta Label View"};
        // The answer is the caption's index in the list: 2 is the single view and 3 the multiple
        // view, while the heading, the separator and a dismissed menu lead nowhere.
        const qint16 chosen = PopupMenuList(captions, 15);
        if (chosen == 2 || chosen == 3)
            SchH_GotoLabelView(*this, key, chosen == 2);
    } catch (const std::exception& error) {
        ELogTrapped(error, " f_Schematic - Xlst_finder_click");
    }
}
