/*
 * Lets the user pick a background and a foreground colour, either by copying an existing record or
 * from a preset palette, and previews the choice beside the current colours. The constructor only
 * builds the controls; the caller then assigns the inputs, and the first show event loads them.
 * Picks from the list are held in their own fields, while palette picks are held in the preview
 * panel, so Ok reads from the place that belongs to the current tab. A handler installed at
 * program start copies a request into a dialog, runs it modally and copies the results back.
 */
#include "shell/fm_Coloursel.h"

#include <algorithm>

#include <QApplication>
#include <QStyle>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "core/M_ColourPick.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XRecSet.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ControlAction.h"

FormPlacement gColourSelPlacement;

namespace {

// The sizes here and in placeTwips are in twips and are converted to pixels on use; only the pen
// width below is in pixels already.
constexpr int kWindowWidth = 6975;
constexpr int kPanelHeight = 495;
constexpr int kLineLength = 2100;
constexpr int kLineWidthPixels = 3;
// Seen only until load gives the panel the current background colour.
constexpr qint32 kNewPanelStartBack = XRGB(212, 208, 200);
constexpr qint32 kSignalNullBack = 0xF0F0F0;
const QString kKeyField = QStringLiteral("G_TZZPC");
const QString kExistingColoursCaption = QStringLiteral("Existing Colours");

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

qint32 colourOrDefault(const QVariant& value, qint32 nullColour)
{
    // Only a null field takes the default; a stored zero is a colour and is kept.
    return value.isNull() ? nullColour : qint32(value.toLongLong());
}

QString textOrEmpty(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// List entries sort alphabetically without regard to case, as names are compared elsewhere.
class NameItem : public QListWidgetItem {
public:
    // The list sorts its entries, so a row number says nothing about the record's position; the
    // key stored here links the entry to its record.
    NameItem(const QString& name, qint32 key) : QListWidgetItem(name) { setData(Qt::UserRole, key); }
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

ColourPanel::ColourPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void ColourPanel::setBackColour(qint32 colour)
{
    back_ = colour;
    update();
}

void ColourPanel::setForeColour(qint32 colour)
{
    fore_ = colour;
    update();
}

void ColourPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void ColourPanel::setLineColour(qint32 colour)
{
    line_ = colour;
    update();
}

void ColourPanel::showLine(double yTwips)
{
    // Nothing in the class turns the line off again, so a panel that has shown it keeps it.
    lineVisible_ = true;
    lineY_ = yTwips;
    update();
}

void ColourPanel::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in a block of its own so that it is destroyed before the base class
        // paints; two painters cannot be active on one widget.
        QPainter painter(this);
        painter.fillRect(rect(), XColourToQColor(back_));
        if (!caption_.isEmpty()) {
            painter.setPen(XColourToQColor(fore_));
            painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
        }
        if (lineVisible_) {
            painter.setPen(QPen(XColourToQColor(line_), kLineWidthPixels));
            const int y = TwipsToPixelsY(lineY_);
            painter.drawLine(0, y, TwipsToPixelsX(kLineLength), y);
        }
    }
    // Drawn last so that the sunken edge lies on top of the background fill.
    QFrame::paintEvent(event);
}

fm_Coloursel::fm_Coloursel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("fm_Coloursel");
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, XColourToQColor(0xC0C0C0));
    setPalette(grey);
    createControls();
}

fm_Coloursel::~fm_Coloursel() = default;

void fm_Coloursel::createControls()
{
    createPreview();
    createTabs();
    createButtons();
    // Read from the finished tab control, so createTabs must have run before the window height is
    // set.
    const int bottom = SSTab_Mode->geometry().bottom() + TwipsToPixelsY(60);
    setFixedSize(TwipsToPixelsX(kWindowWidth), bottom);
}

// The strip across the top: the current colours, the new colours and the component chooser.
void fm_Coloursel::createPreview()
{
    sspan_pvw = new QFrame(this);
    sspan_pvw->setObjectName("sspan_pvw");
    sspan_pvw->setFrameStyle(QFrame::Panel | QFrame::Raised);
    placeTwips(sspan_pvw, 0, 0, kWindowWidth, 1065);

    const char* headings[2] = {"Current colour", "New/custom colour"};
    const int headingLeft[2] = {150, 3090};
    const int headingWidth[2] = {2145, 2175};
    for (int i = 0; i < 2; ++i) {
        lbl_misc[i] = new QLabel(headings[i], sspan_pvw);
        lbl_misc[i]->setObjectName(QString("lbl_misc(%1)").arg(i));
        lbl_misc[i]->setAlignment(Qt::AlignCenter);
        placeTwips(lbl_misc[i], headingLeft[i], 10, headingWidth[i], 255);
    }

    sspan_equipcab = new ColourPanel(sspan_pvw);
    sspan_equipcab->setObjectName("sspan_equipcab");
    placeTwips(sspan_equipcab, 150, 270, 2145, kPanelHeight);

    sspan_equipcab_m = new ColourPanel(sspan_pvw);
    sspan_equipcab_m->setObjectName("sspan_equipcab_m");
    sspan_equipcab_m->setCaption(QStringLiteral("Equipment"));
    sspan_equipcab_m->setBackColour(kNewPanelStartBack);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    // The panels hold colours as packed integers, so the system's button text colour is repacked
    // from its components.
    sspan_equipcab_m->setForeColour(XRGB(buttonText.red(), buttonText.green(), buttonText.blue()));
    placeTwips(sspan_equipcab_m, 3090, 270, 2145, kPanelHeight);

    const char* options[2] = {"Background", "Signal/Name"};
    const int optionTop[2] = {210, 510};
    for (int i = 0; i < 2; ++i) {
        opt_BackFore[i] = new QRadioButton(options[i], sspan_pvw);
        opt_BackFore[i]->setObjectName(QString("opt_BackFore(%1)").arg(i));
        placeTwips(opt_BackFore[i], 5370, optionTop[i], 1515, 375);
        // clicked is not emitted by setChecked, so code that switches the option must call
        // optionClicked itself, as chooseOption does.
        connect(opt_BackFore[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
    }
    opt_BackFore[0]->setChecked(true);
}

// The two ways of choosing: the list of existing colours and the preset palette.  The pages
// start just below the tab captions and are as tall as the palette needs.
void fm_Coloursel::createTabs()
{
    SSTab_Mode = new QTabWidget(this);
    SSTab_Mode->setObjectName("SSTab_Mode");
    auto* existingPage = new QWidget;
    auto* palettePage = new QWidget;
    SSTab_Mode->addTab(existingPage, QStringLiteral("Make same as existing Equipment's Colour"));
    SSTab_Mode->addTab(palettePage, QStringLiteral("Colour palette"));

    lst_Browse = new QListWidget(existingPage);
    lst_Browse->setObjectName("lst_Browse");
    lst_Browse->setSortingEnabled(true);
    QPalette white = lst_Browse->palette();
    white.setColor(QPalette::Base, Qt::white);
    lst_Browse->setPalette(white);
    // Mouse events of a scrolling list arrive at its viewport, not at the list widget, so the
    // filter for double-clicks sits there.
    lst_Browse->viewport()->installEventFilter(this);
    ConnectAction(lst_Browse, &QListWidget::itemSelectionChanged, this, [this] { pickExisting(); });

    vsfg_presetcol = new FlexGrid(palettePage);
    vsfg_presetcol->setObjectName("vsfg_presetcol");
    // Gives the grid its fixed size, which the list height and the tab height below are taken
    // from.
    PresetGridSetup(*vsfg_presetcol);
    // The grid's handlers keep references to this dialog and to cells_, so moving in the grid
    // updates the remembered cells directly.
    ConnectPresetPalette(*vsfg_presetcol, *this, cells_);

    // The tab frame already takes up part of the 120 twips, so its width is subtracted from the
    // margin.
    const int margin = TwipsToPixelsX(120) - SSTab_Mode->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int pageTop = margin / 2;
    lst_Browse->setGeometry(margin, pageTop, TwipsToPixelsX(4575), vsfg_presetcol->height());
    vsfg_presetcol->move(margin, pageTop);
    // The greater of the design height and the room that the tab captions, the grid and both
    // margins need, so a tall caption font does not cut off the palette.
    const int height = std::max(TwipsToPixelsY(6945),
                                SSTab_Mode->tabBar()->sizeHint().height() + vsfg_presetcol->height() + 2 * pageTop + 4);
    SSTab_Mode->setGeometry(0, TwipsToPixelsY(1110), TwipsToPixelsX(4905), height);
    ConnectAction(SSTab_Mode, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
}

void fm_Coloursel::createButtons()
{
    const char* captions[4] = {"&Ok", "&Help", "&Cancel", ">>"};
    for (int i = 0; i < 4; ++i) {
        cmd_Action[i] = new QPushButton(captions[i], this);
        cmd_Action[i]->setObjectName(QString("cmd_Action(%1)").arg(i));
        // Without this, a focused button would take over as the default and Enter would press it
        // instead of Cancel.
        cmd_Action[i]->setAutoDefault(false);
        connect(cmd_Action[i], &QPushButton::clicked, this, [this, i] { actionClicked(i); });
    }
    placeTwips(cmd_Action[0], 5490, 2550, 1185, 480);
    placeTwips(cmd_Action[1], 5490, 3360, 1185, 480);
    placeTwips(cmd_Action[2], 5490, 4170, 1185, 480);
    cmd_Action[2]->setDefault(true);
    // The button moves into the preview strip, so the position set next is relative to the strip.
    cmd_Action[3]->setParent(sspan_pvw);
    placeTwips(cmd_Action[3], 2490, 360, 405, 315);
    cmd_Action[3]->setToolTip(QStringLiteral("Find Custom colour to match Existing colour "));
    // Stays hidden until enterPaletteTab shows it, as it only serves the palette.
    cmd_Action[3]->hide();
}

void fm_Coloursel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it becomes visible; loading again would refill the list
    // and prefix the heading a second time.
    if (loadRun_)
        return;
    loadRun_ = true;
    load();
}

void fm_Coloursel::load()
{
    try {
        // While this is false, cell changes in the palette are not taken as picks; filling the
        // grid selects a cell, which must not overwrite the colours.
        loaded_ = false;
        XFormPlacement(this, gColourSelPlacement, -1);
        // The inputs are read here and not in the constructor, because the caller can assign them
        // only once the dialog exists.
        setWindowTitle(ICaption);
        FillPresetColours(*vsfg_presetcol);
        applyMode();
        sspan_equipcab->setBackColour(IOBGColour);
        sspan_equipcab->setForeColour(IOFGColour);
        sspan_equipcab->setLineColour(IOFGColour);
        // The new colours start as the current ones, so that Ok before any pick keeps them.
        sspan_equipcab_m->setBackColour(IOBGColour);
        sspan_equipcab_m->setForeColour(IOFGColour);
        sspan_equipcab_m->setLineColour(IOFGColour);
        // Ok returns these two on the list tab, so they need a value even when no entry is ever
        // selected.
        pickBack_ = IOBGColour;
        pickFore_ = IOFGColour;
        // The list tab starts hidden and comes back only when the caller asks for it and there are
        // records to copy from.
        SetTabShown(*SSTab_Mode, kExistingTab, false);
        if (IMatchWithVis && XRSHasRecords(IRsBrowse.get())) {
            // Keeps setCurrentIndex from running tabChanged before an entry is selected;
            // enterExistingTab is called directly once it is.
            const QSignalBlocker quiet(SSTab_Mode);
            SetTabShown(*SSTab_Mode, kExistingTab, true);
            SSTab_Mode->setTabText(kExistingTab, IMatchWithStr);
            fillExistingList();
            SSTab_Mode->setCurrentIndex(kExistingTab);
            selectMatchingEntry();
            enterExistingTab();
        }
        // Sets only the remembered cells. The panel goes on showing the exact current colours,
        // which the palette may not contain.
        GetColourMatches(*this, *vsfg_presetcol, true, cells_);
        // Must follow applyMode and the tab caption, since it measures the final texts.
        fitCaptions();
        // Set last: from here on a move to another palette cell counts as a pick.
        loaded_ = true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel formload");
    }
}

// Captions set by the caller and the mode are shown whole: the option buttons grow to their
// text, and the tab control widens to its captions while the controls to its right move along.
void fm_Coloursel::fitCaptions()
{
    int right = 0;
    for (QRadioButton* option : opt_BackFore) {
        option->resize(std::max(option->width(), option->sizeHint().width()), option->height());
        right = std::max(right, option->geometry().right());
    }
    const int frame = SSTab_Mode->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Never negative, so the tab control can widen but not shrink. If the captions need 30 pixels
    // more than the control has, the list widens by 30 and the controls on its right move by 30.
    const int extra = std::max(0, SSTab_Mode->tabBar()->sizeHint().width() + 2 * frame - SSTab_Mode->width());
    SSTab_Mode->resize(SSTab_Mode->width() + extra, SSTab_Mode->height());
    lst_Browse->resize(lst_Browse->width() + extra, lst_Browse->height());
    // The ">>" button is left out because it lies in the preview strip between the two panels, not
    // to the right of the tabs.
    const std::initializer_list<QWidget*> rightOfTabs = {opt_BackFore[0], opt_BackFore[1], cmd_Action[0], cmd_Action[1],
                                                         cmd_Action[2]};
    for (QWidget* control : rightOfTabs)
        control->move(control->x() + extra, control->y());
    // right was measured before the option buttons moved, so extra is added to it. The window fits
    // the widest option plus a margin and is never narrower than before.
    const int windowWidth = std::max(width() + extra, right + extra + TwipsToPixelsX(120));
    sspan_pvw->resize(windowWidth, sspan_pvw->height());
    setFixedSize(windowWidth, height());
}

// The look of the two panels and the colours taken for a record without colours.
void fm_Coloursel::applyMode()
{
    if (IMode == 0) {
        opt_BackFore[1]->setText(QStringLiteral("Equipment Name"));
        sspan_equipcab->setCaption(IEquipSigName);
        // pickExisting uses these two for a record whose colour field is null.
        nullBack_ = gDefBackColour;
        nullFore_ = gDefForeColour;
    } else if (IMode == 1) {
        sspan_equipcab->setCaption(QString());
        // Puts the name in front of the text already there, so "Pump" gives "Pump's Current
        // colour"; this relies on load running only once.
        lbl_misc[0]->setText(IEquipSigName + "'s " + lbl_misc[0]->text());
        // In twips: 495 / 2 - 1 = 246.5, just above the middle of the panel.
        const double lineY = kPanelHeight / 2.0 - 1;
        sspan_equipcab->showLine(lineY);
        sspan_equipcab_m->showLine(lineY);
        opt_BackFore[1]->setText(QStringLiteral("Signal Type"));
        sspan_equipcab_m->setCaption(QString());
        nullBack_ = kSignalNullBack;
        nullFore_ = 0;
    }
}

void fm_Coloursel::fillExistingList()
{
    // Keeps selection signals from reaching pickExisting, which would move the same recordset in
    // the middle of this loop.
    const QSignalBlocker quiet(lst_Browse);
    dao::Recordset& rs = *IRsBrowse;
    // load calls this only after finding records, so there is a first one to move to.
    rs.MoveFirst();
    while (!rs.EOF_()) {
        lst_Browse->addItem(new NameItem(textOrEmpty(rs.Fields(IRsNameFldName).Value()),
                                         qint32(rs.Fields(kKeyField).Value().toLongLong())));
        rs.MoveNext();
    }
}

// Selects, and so picks, the entry of the record copied last.
void fm_Coloursel::selectMatchingEntry()
{
    for (int row = 0; row < lst_Browse->count(); ++row) {
        if (lst_Browse->item(row)->data(Qt::UserRole).toInt() == IOMatchWithPC) {
            // The selection signal runs pickExisting, which copies the colours. If no key matches,
            // nothing is selected and the colours stay as they are.
            lst_Browse->setCurrentRow(row);
            return;
        }
    }
}

bool fm_Coloursel::backgroundChosen() const { return opt_BackFore[0]->isChecked(); }

void fm_Coloursel::takeNewBackColour(qint32 colour) { sspan_equipcab_m->setBackColour(colour); }

void fm_Coloursel::takeNewForeColour(qint32 colour)
{
    // Caption and line get the same colour, so the preview is right in both modes.
    sspan_equipcab_m->setForeColour(colour);
    sspan_equipcab_m->setLineColour(colour);
}

bool fm_Coloursel::paletteIsCurrent() const { return SSTab_Mode->currentIndex() == kPaletteTab; }

// Copies the colours of the record of the selected entry into the new-colour panel.
void fm_Coloursel::pickExisting()
{
    try {
        const QList<QListWidgetItem*> selected = lst_Browse->selectedItems();
        if (selected.isEmpty() || lst_Browse->count() == 0)
            return;
        const qint32 key = selected.first()->data(Qt::UserRole).toInt();
        dao::Recordset& rs = *IRsBrowse;
        // Looks the record up by key, since the list order differs from the record order; key 12
        // gives the condition "G_TZZPC  = 12".
        rs.FindFirst(kKeyField + "  = " + QString::number(key));
        // A key that is no longer found leaves the earlier pick and the preview untouched.
        if (rs.NoMatch())
            return;
        IOMatchWithPC = key;
        // The picks are stored apart from the panel, so colours tried on the palette tab do not
        // replace them.
        pickBack_ = colourOrDefault(rs.Fields(IRsBGCFldName).Value(), nullBack_);
        pickFore_ = colourOrDefault(rs.Fields(IRsFGCFldName).Value(), nullFore_);
        if (IMode == 0)
            sspan_equipcab_m->setCaption(textOrEmpty(rs.Fields(IRsNameFldName).Value()));
        sspan_equipcab_m->setBackColour(pickBack_);
        sspan_equipcab_m->setForeColour(pickFore_);
        sspan_equipcab_m->setLineColour(pickFore_);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel lst_Browse");
    }
}

bool fm_Coloursel::eventFilter(QObject* watched, QEvent* event)
{
    // The list selects the entry under the pointer first; the double-click acts afterwards.
    if (watched == lst_Browse->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &fm_Coloursel::listDoubleClicked);
    // The event is passed on, so the list still handles the double-click in its usual way.
    return QDialog::eventFilter(watched, event);
}

void fm_Coloursel::listDoubleClicked()
{
    try {
        // With an entry selected a double-click acts as Ok; with none, or with an empty list, it
        // acts as Cancel.
        if (lst_Browse->count() > 0 && !lst_Browse->selectedItems().isEmpty())
            actionClicked(0);
        else
            actionClicked(2);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel Lst_Browse_DblClick");
    }
}

void fm_Coloursel::tabChanged()
{
    try {
        if (paletteIsCurrent())
            enterPaletteTab();
        else
            enterExistingTab();
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel SSTab_Mode_Click");
    }
}

void fm_Coloursel::enterExistingTab()
{
    // The options and the match button work on palette cells and have no use while a record
    // supplies both colours.
    opt_BackFore[0]->hide();
    opt_BackFore[1]->hide();
    cmd_Action[3]->hide();
    const QList<QListWidgetItem*> selected = lst_Browse->selectedItems();
    if (selected.isEmpty()) {
        if (IMode == 0)
            sspan_equipcab_m->setCaption(kExistingColoursCaption);
        return;
    }
    if (IMode == 0)
        sspan_equipcab_m->setCaption(selected.first()->text());
    // Picks again even though the entry was selected before, because the palette may have changed
    // the preview in the meantime.
    pickExisting();
}

// The palette gives each component the colour of its remembered cell again; the option chosen
// before stays chosen and its cell ends up current.
void fm_Coloursel::enterPaletteTab()
{
    opt_BackFore[0]->show();
    opt_BackFore[1]->show();
    cmd_Action[3]->show();
    if (IMode == 0)
        sspan_equipcab_m->setCaption(IEquipSigName);
    // Both options are run, the chosen one last. With option 1 chosen, option 0 first restores the
    // background from its cell, then option 1 restores the foreground and stays checked.
    const int chosen = backgroundChosen() ? 0 : 1;
    chooseOption(1 - chosen);
    chooseOption(chosen);
}

void fm_Coloursel::chooseOption(int index)
{
    // Must come before optionClicked, because the grid's change handler asks backgroundChosen
    // which component to set.
    opt_BackFore[index]->setChecked(true);
    optionClicked(index);
}

// Makes the chosen component's remembered cell the palette's current cell; a cell that is
// current already gives its colour at once.
void fm_Coloursel::optionClicked(int index)
{
    try {
        // Keeps an option from moving the palette's cell, and so changing the preview, while the
        // list tab is in front.
        if (!paletteIsCurrent())
            return;
        const bool background = index == 0;
        const int row = background ? cells_.BackRow : cells_.ForeRow;
        const int col = background ? cells_.BackCol : cells_.ForeCol;
        FlexGrid& grid = *vsfg_presetcol;
        if (grid.Row() == row && grid.Col() == col) {
            if (loaded_)
                SetColour(*this, background, grid, cells_.BackRow, cells_.BackCol, cells_.ForeRow, cells_.ForeCol);
            return;
        }
        // Moving the cell raises the grid's change signal, and its handler takes the colour and
        // marks the cell.
        grid.Select(row, col);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel opt_BackFore_Click");
    }
}

void fm_Coloursel::actionClicked(int index)
{
    try {
        switch (index) {
        case 0:
            okPressed();
            break;
        case 2:
            reject();
            break;
        case 3:
            matchCurrentColours();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel cmd_action_Click");
    }
}

void fm_Coloursel::okPressed()
{
    if (paletteIsCurrent()) {
        IOBGColour = sspan_equipcab_m->BackColour();
        // Mode 1 previews the foreground as a line, so the result comes from the line colour.
        IOFGColour = IMode == 1 ? sspan_equipcab_m->LineColour() : sspan_equipcab_m->ForeColour();
    } else {
        IOBGColour = pickBack_;
        IOFGColour = pickFore_;
    }
    OCancel = false;
    accept();
}

// The palette cells nearest the current colours become the remembered ones and are applied.
void fm_Coloursel::matchCurrentColours()
{
    // The search runs only on the palette tab; elsewhere the remembered cells stay as they are.
    GetColourMatches(*this, *vsfg_presetcol, paletteIsCurrent(), cells_);
    // Entering the current tab again applies both new cells to the preview.
    tabChanged();
}

void fm_Coloursel::reject()
{
    // The Cancel button and the Escape key both end here, so each is reported as a cancel.
    OCancel = true;
    QDialog::reject();
}

void fm_Coloursel::done(int result)
{
    try {
        // accept and reject both finish through done, so the placement is recorded however the
        // dialog ends. An error here is logged and the dialog still closes.
        XFormPlacement(this, gColourSelPlacement, 0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel Form_Unload");
    }
    QDialog::done(result);
}

// The record windows below the shell reach the picker through the core's request.
namespace {
// The constant exists for its initialiser, which installs the handler during static
// initialisation, before the program asks for a colour.
const bool kPickerInstalled = [] {
    ColourPickerSet([](ColourPickRequest& request) {
        fm_Coloursel dialog;
        dialog.ICaption = request.ICaption;
        dialog.IEquipSigName = request.IEquipSigName;
        dialog.IMode = request.IMode;
        dialog.IOFGColour = request.IOFGColour;
        dialog.IOBGColour = request.IOBGColour;
        dialog.IMatchWithStr = request.IMatchWithStr;
        dialog.IMatchWithVis = request.IMatchWithVis;
        // The pointer is shared, not the records copied, so the dialog's searches move the
        // recordset the request refers to.
        dialog.IRsBrowse = request.IRsBrowse;
        dialog.IRsNameFldName = request.IRsNameFldName;
        dialog.IRsBGCFldName = request.IRsBGCFldName;
        dialog.IRsFGCFldName = request.IRsFGCFldName;
        dialog.IOMatchWithPC = request.IOMatchWithPC;
        // Showing the dialog triggers load, so every input must be assigned above. The call
        // returns when the dialog is closed.
        dialog.exec();
        // Results are copied after a cancel too. The two colours are then unchanged, as only
        // okPressed writes them, but the key is that of the last entry picked.
        request.OCancel = dialog.OCancel;
        request.IOFGColour = dialog.IOFGColour;
        request.IOBGColour = dialog.IOBGColour;
        request.IOMatchWithPC = dialog.IOMatchWithPC;
    });
    return true;
}();
}  // namespace
