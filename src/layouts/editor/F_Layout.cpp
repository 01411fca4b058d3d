/*
 * Runs the layout editor window: a list of the layouts in table B, a preview canvas and the
 * commands that edit, copy and delete layouts. Selecting a list row goes through rowChanged, which
 * saves pending edits and then reads the row into memory; the editing controls work on that copy,
 * and saveRow writes it back in one transaction. The recordset's cursor has to stay on the layout
 * in memory, since saving writes to the current row. The flags modified_, nameChanged_ and
 * logoChanged_ record what is pending. Change counters tell other windows of a change, and
 * reactivated uses them to notice changes made elsewhere.
 */
#include "layouts/editor/F_Layout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "core/ChildCommands.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_MainMenu.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "layouts/editor/LayLogo.h"
#include "layouts/editor/LayoutCanvas.h"
#include "layouts/editor/LayoutCommands.h"
#include "layouts/editor/LayoutEditorGeometry.h"
#include "notes/NoteItCommand.h"
#include "platform/prompts/Prompts.h"
#include "recwin/WindowActivation.h"

namespace {

constexpr qint16 kHelpLayouts = 24;
constexpr int kColKey = 0;
constexpr int kColUser = 1;
constexpr int kColName = 2;
constexpr int kColKind = 3;
const QColor kSystemGrey(229, 229, 229);

qint16 flag(bool on) { return on ? -1 : 0; }

}  // namespace

// Builds the controls without touching the database; the rows are opened in SlotWindowLoad. The
// command handlers registered first read the controls when they run, so they may be registered
// before the controls exist.
F_Layout::F_Layout()
{
    setObjectName("F_Layout");
    registerCommands();
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setFixedSize(TwipsToPixelsX(11145), TwipsToPixelsY(7050));
    buildList();
    buildPanel();
    buildPreview();
}

F_Layout::~F_Layout()
{
    // The recordset was opened on the database, so it is released first; closeEvent keeps the same
    // order.
    rows_.reset();
    db_.reset();
}

void F_Layout::buildList()
{
    list_ = new QTableWidget(0, 4, this);
    list_->setObjectName("VSFG_Layouts");
    list_->setHorizontalHeaderLabels({"Key", "User", "Layout Name", "Type"});
    list_->setColumnHidden(kColKey, true);
    list_->setColumnHidden(kColUser, true);
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->horizontalHeader()->setSectionResizeMode(kColName, QHeaderView::Stretch);
    list_->setColumnWidth(kColKind, TwipsToPixelsX(800));
    LayPlaceTwips(list_, 120, 120, 3615, 6855);
    // Moving between columns of the same row must not reload the layout, so just a change of row
    // counts.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow && !list_->signalsBlocked())
            rowChanged();
    });
}

void F_Layout::buildPreview()
{
    buildViewChoice();
    buildHelpButton();
    buildPositionReadout();
    buildCanvas();
    buildTestBox();
    buildHint();
}

void F_Layout::buildViewChoice()
{
    auto* frame = new QGroupBox("Layout Display", this);
    frame->setObjectName("Frm_Toggle");
    LayPlaceTwips(frame, 7560, 60, 2595, 1065);
    static const char* const kViews[] = {"Normal View", "Toggled View"};
    for (int i = 0; i < 2; ++i) {
        views_[i] = new QRadioButton(kViews[i], frame);
        views_[i]->setObjectName(QStringLiteral("Opt_View(%1)").arg(i));
        LayPlaceTwips(views_[i], 120, 300 + i * 330, 2300, 300);
        // Connected to clicked, which setChecked does not emit, so choosing the normal view below
        // does not run the handler during construction.
        connect(views_[i], &QRadioButton::clicked, this, &F_Layout::toggledViewChosen);
    }
    views_[0]->setChecked(true);
}

void F_Layout::buildHelpButton()
{
    auto* help = new QToolButton(this);
    help->setObjectName("cmd_local(0)");
    help->setText("?");
    help->setToolTip("Help");
    LayPlaceTwips(help, 10710, 30, 380, 380);
    connect(help, &QToolButton::clicked, this, [] { HelpShowTopic(kHelpLayouts); });
}

// The toggled view's banner and, in its place, the selected field's name and position.
void F_Layout::buildPositionReadout()
{
    toggledLabel_ = new QLabel("TOGGLED VIEW", this);
    toggledLabel_->setObjectName("Lbl_Toggle");
    QFont bold("MS Sans Serif");
    bold.setPointSizeF(13.5);
    bold.setBold(true);
    toggledLabel_->setFont(bold);
    toggledLabel_->setStyleSheet("color: rgb(255,0,0)");
    LayPlaceTwips(toggledLabel_, 7545, 1545, 3390, 420);
    toggledLabel_->hide();

    info_ = new QWidget(this);
    info_->setObjectName("SSPan_Info");
    LayPlaceTwips(info_, 7545, 1200, 3390, 780);
    static const char* const kReadout[] = {"Left: ", "Top: ", "Width: ", "Height: "};
    // The first four labels form a two by two block: label 3 stands at left 1740 and top 585
    // twips. The fifth, in bold above them, holds the field's name.
    for (int i = 0; i < 5; ++i) {
        position_[i] = new QLabel(i < 4 ? kReadout[i] : "", info_);
        position_[i]->setObjectName(QStringLiteral("Lbl_PosnDat(%1)").arg(i));
        if (i < 4)
            LayPlaceTwips(position_[i], 60 + (i % 2) * 1680, 390 + (i / 2) * 195, 1650, 195);
        else
            LayPlaceTwips(position_[i], 60, 60, 3270, 300);
        QFont small = position_[i]->font();
        small.setPointSizeF(i < 4 ? 7.5 : 8.25);
        small.setBold(i == 4);
        position_[i]->setFont(small);
    }
    position_[4]->setToolTip("Current Field");
}

void F_Layout::buildCanvas()
{
    canvas_ = new LayoutCanvas(this);
    LayPlaceTwips(canvas_, 7425, 2040, 3645, 3975);
    // The canvas holds no layout data itself: painting and mouse handling come back to this window
    // through these callbacks.
    canvas_->draw = [this](QPainter& painter) { paintLayout(painter); };
    canvas_->pressed = [this](QPointF at) { canvasPressed(at); };
    canvas_->moved = [this](QPointF at) { canvasMoved(at); };
    canvas_->released = [this] { canvasReleased(); };
    // Ends a drag when the canvas loses the focus, since the release of the mouse button may then
    // not arrive.
    canvas_->focusLost = [this] { dragState_ = 0; };
    buildRuler();
}

// The cable-diameter ruler over the canvas, hidden until the window draws it.
void F_Layout::buildRuler()
{
    auto* ruler = new QWidget(canvas_);
    ruler->setObjectName("SSPan_Ruler");
    ruler->setToolTip("Indicates Viewable area on a Cable");
    LayPlaceTwips(ruler, 0, 0, 1000, 3000);
    auto* rulerCaption = new QLabel("Cable Diam (MM)", ruler);
    rulerCaption->setObjectName("Lbl_Ruler");
    QFont tiny = rulerCaption->font();
    tiny.setPointSizeF(6.5);
    rulerCaption->setFont(tiny);
    rulerCaption->setWordWrap(true);
    LayPlaceTwips(rulerCaption, 0, 50, 700, 400);
    auto* tick = new QFrame(ruler);
    tick->setObjectName("Line_ruler(0)");
    tick->setFrameShape(QFrame::HLine);
    ruler->hide();
}

void F_Layout::buildTestBox()
{
    test_ = new QLineEdit(this);
    test_->setObjectName("Txt_UsrTest");
    test_->setMaxLength(30);
    QFont courier("Courier New");
    courier.setPointSizeF(8.25);
    test_->setFont(courier);
    test_->setStyleSheet("background-color: rgb(192,255,192)");
    test_->setToolTip("Type Field Information here to test Layout");
    LayPlaceTwips(test_, 7410, 6090, 3630, 315);
    connect(test_, &QLineEdit::textChanged, this, &F_Layout::testTextChanged);
}

void F_Layout::buildHint()
{
    auto* hint = new QLabel(
        "To select a field use the drop down combo or \"click\" on the Field.     Drag each "
        "Database Field to the desired location on the Vosta Label.      Test the Layout by "
        "entering data in the GREEN Text Box. ",
        this);
    hint->setObjectName("Lbl_Help");
    hint->setWordWrap(true);
    QFont hintFont = hint->font();
    hintFont.setPointSizeF(7.5);
    hint->setFont(hintFont);
    LayPlaceTwips(hint, 3870, 6480, 7215, 510);
}

// ---- loading ----

void F_Layout::SlotWindowLoad()
{
    // The counters are read before the rows, so a change made elsewhere during loading still shows
    // up as a difference at a later activation.
    SYNC_GetAll(IMyIndex, counters_);
    setWindowTitle("Layouts: " + gDBSlots[IMyIndex].Path);
    states_ = new ChildMenuStates(this, IMyIndex);
    // The menu state object must exist before the list is loaded, because SetMenuBar returns
    // without doing anything while it is null.
    states_->refresh = [this] { refreshStates(); };
    XRulerLoad(this);
    CLGetLabDim("KT7-W", stock_);
    originX_ = 100;
    originY_ = float(PixelsToTwipsY(canvas_->height())) - (stock_.Dim[9] - stock_.Dim[7]) - 100;
    XRulerDraw(this, originX_ + stock_.Dim[3] + 100, originY_);
    for (int element = 0; element < LayElementCount; ++element) {
        field_->addItem(LayElementCaption(element));
        testTexts_[element] = LayElementCaption(element);
    }
    openRows();

    // What the first activation does: the list, on the layout the notes window asked for.
    qint32& gotoKey = gDBSlots[IMyIndex].NoteGotoKey;
    const qint32 key = gotoKey;
    // The request is cleared as it is taken, so the same layout is not selected again at the next
    // activation.
    gotoKey = -1;
    reloadList(key > 0 ? key : 0);
    SetMenuBar();
    // Each later activation catches up with what changed meanwhile, in another program too.
    ActivationWatch(*this, [this] { reactivated(); }, ActivationFrom::Frame, {IMyIndex, [this] { return db_; }});
}

// The window's own row set over table B, by name.
void F_Layout::openRows()
{
    // The old row set is dropped first and the database is kept open between calls. If opening
    // fails rows_ stays null, which moveToKey, reloadList and save check for.
    rows_.reset();
    try {
        if (!db_)
            db_ = SlotDatabaseOpen(IMyIndex);
        rows_ = db_->OpenRecordset("select * from B order by YZZNA asc", dao::dbOpenDynaset);
    } catch (const std::exception& error) {
        ELogTrapped(error, "Dat_Layouts_Error - Layouts");
    }
}

// Rebuilds the list from the row set already open; a caller that expects new or removed rows calls
// openRows first. If no row has the wanted key, the first row is selected.
void F_Layout::reloadList(qint32 keyToSelect)
{
    // Clearing and filling the list would otherwise start rowChanged in the middle of the rebuild;
    // it is called once at the end instead.
    list_->blockSignals(true);
    list_->setRowCount(0);
    classicKey_ = 0;
    int selectRow = -1;
    try {
        if (rows_) {
            // The clone has its own cursor, so walking it leaves rows_ on the layout in memory,
            // where a pending save still has to write.
            dao::RecordsetPtr walk = rows_->Clone();
            // BOF and EOF both true means an empty row set, on which MoveFirst would raise an
            // error.
            if (!walk->BOF() || !walk->EOF_())
                walk->MoveFirst();
            for (; !walk->EOF_(); walk->MoveNext()) {
                const qint32 key = walk->Fields("G_TZZPC").Value().toInt();
                const QString name = walk->Fields("YZZNA").Value().toString();
                const bool user = LayIsUserLayout(*walk);
                const int row = list_->rowCount();
                list_->insertRow(row);
                const QStringList cells = {QString::number(key), user ? "True" : "False", name,
                                           user ? "User" : "System"};
                for (int column = 0; column < cells.size(); ++column) {
                    auto* item = new QTableWidgetItem(cells[column]);
                    if (!user)
                        item->setBackground(kSystemGrey);
                    list_->setItem(row, column, item);
                }
                // Only a system layout counts as the classic one; a user layout of the same name
                // is passed over. Its key is the source of new layouts in addNewOrCopy.
                if (!user && name.trimmed().compare(LayClassicName, Qt::CaseInsensitive) == 0)
                    classicKey_ = key;
                if (key == keyToSelect)
                    selectRow = row;
            }
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "Dat_Layouts_Error - Layouts");
    }
    if (selectRow < 0 && list_->rowCount() > 0)
        selectRow = 0;
    if (selectRow >= 0) {
        list_->setCurrentCell(selectRow, kColName);
        list_->scrollToItem(list_->item(selectRow, kColName));
    }
    list_->blockSignals(false);
    // Needed for an empty list too: it then clears the modified flag and updates the menus.
    rowChanged();
}

// Gives 0 when no row is selected.
qint32 F_Layout::currentKey() const
{
    const QTableWidgetItem* item = list_->currentRow() >= 0 ? list_->item(list_->currentRow(), kColKey) : nullptr;
    return item ? item->text().toInt() : 0;
}

QString F_Layout::currentName() const
{
    const QTableWidgetItem* item = list_->currentRow() >= 0 ? list_->item(list_->currentRow(), kColName) : nullptr;
    return item ? item->text() : QString();
}

// The name cell of the layout in memory.
void F_Layout::showNameInList(const QString& name)
{
    // Searches by rowKey_ instead of taking the selected row: when a save runs from rowChanged,
    // the selection has already moved to the next layout.
    for (int row = 0; row < list_->rowCount(); ++row)
        if (list_->item(row, kColKey)->text().toInt() == rowKey_)
            list_->item(row, kColName)->setText(name);
}

// Moves the cursor of rows_, so pending edits must be saved or dropped before going to another
// key.
bool F_Layout::moveToKey(qint32 key)
{
    if (!rows_)
        return false;
    rows_->FindFirst("G_TZZPC = " + QString::number(key));
    return !rows_->NoMatch();
}

// The list's current row becomes the layout in memory, its pending changes saved first.
void F_Layout::rowChanged()
{
    if (list_->rowCount() > 0) {
        // This must come before moveToKey, while the recordset still stands on the layout being
        // left; afterwards the save would write its values into the newly selected row.
        if (modified_)
            save();
        try {
            if (!moveToKey(currentKey()))
                return;
            for (qint16 element = 0; element < LayElementCount; ++element)
                LayLineGet(*rows_, element, lines_[element]);
            LayGraphicGet(*rows_, graphic_, colours_);
            // The picture is fetched just when the row records a size, otherwise the logo is
            // empty.
            logoBytes_ = graphic_.LogoSize != 0 ? rows_->Fields("YZZGD").Value().toByteArray() : QByteArray();
            logoImage_ = LayLogoImage(logoBytes_);
            logoChanged_ = false;
            // The stored name, to which a refused rename or an undo returns.
            rememberedName_ = rows_->Fields("YZZNA").Value().toString();
            rowKey_ = currentKey();
        } catch (const std::exception& error) {
            ELogTrapped(error, "Dat_Layouts_Error - Layouts");
        }
        name_->setText(rememberedName_);
        nameChanged_ = false;
        showLogoButtons();
        current_ = -1;
        // setCurrentIndex emits no change signal when the index is already 0, so in that case the
        // first element is selected directly.
        if (field_->currentIndex() == 0)
            selectElement(0);
        else
            field_->setCurrentIndex(0);
    }
    // Cleared last, after the controls have been filled, because showing a layout is not an edit.
    modified_ = false;
    SetMenuBar();
    // The notes button tells whether the layout shown has notes.
    NI_NotesBlinkerSet(IMyIndex, NI_CMds(0));
}

bool F_Layout::NI_CMds(qint16 showMenu)
{
    try {
        return NI_MenuDriver(IMyIndex, showMenu != 0, db_, currentKey(), NI_Layout);
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_Layout NI_Cmds");
        return false;
    }
}

// ---- saving ----

bool F_Layout::save()
{
    // hasCurrent_ is set by refreshStates and is false for an empty list, where there is no row to
    // write to.
    if (!rows_ || !hasCurrent_)
        return false;
    const bool saved = saveRow();
    // Updated after success and failure alike, since the save may have changed whether the
    // commands are enabled.
    SetMenuBar();
    return saved;
}

// The elements, the layout-wide values, the band, the logo and a new name go into the row in
// one unit of work, so that a failure leaves the row, the labels and the default as they were.
bool F_Layout::saveRow()
{
    std::optional<LayRenamePlan> rename;
    // The name is checked before the transaction starts. A refused name goes back to the stored
    // one, in the box and in the list, and the rest of the layout is still saved.
    if (nameChanged_) {
        rename = LayRenameCheck(*db_, IMyIndex, rowKey_, rememberedName_, name_->text());
        if (!rename) {
            name_->setText(rememberedName_);
            showNameInList(rememberedName_);
            nameChanged_ = false;
        }
    }
    // The version is raised in a copy, so a failed save leaves graphic_ at its old number and the
    // next attempt does not skip one: 4 becomes 5 once the save succeeds.
    LayoutGraphic written = graphic_;
    if (modified_)
        ++written.Version;
    try {
        DBTransaction transaction(*db_);
        rows_->Edit();
        bool stored = true;
        // Stops at the first element that cannot be written. The edit is then cancelled and the
        // function returns without reaching commit().
        for (qint16 element = 0; element < LayElementCount && stored; ++element)
            stored = LayLinePut(*rows_, element, lines_[element]);
        stored = stored && LayGraphicPut(*rows_, written, colours_);
        if (!stored) {
            rows_->CancelUpdate();
            return false;
        }
        if (rename) {
            // Applied inside the transaction, so the labels and the layout's own name change
            // together or not at all.
            LayRenameApply(*db_, IMyIndex, *rename, counters_);
            rows_->Fields("YZZNA").setValue(rename->newName);
        }
        // An unchanged logo is left out of the write; a removed one is stored as null.
        if (logoChanged_)
            rows_->Fields("YZZGD").setValue(logoBytes_.isEmpty() ? QVariant() : QVariant(logoBytes_));
        rows_->Update();
        transaction.commit();
    } catch (const std::exception& error) {
        // CancelUpdate is an error when no edit is pending, and the failure may have come before
        // Edit or after Update.
        if (rows_->EditMode() != dao::dbEditNone)
            rows_->CancelUpdate();
        ELogTrapped(error, "F_Layout Save");
        return false;
    }
    // Announced after the commit, so that windows rereading the database find the new values. A
    // rename that touches no labels does not raise this counter by itself.
    if (modified_ || (rename && rename->relabel))
        SYNC_Bump(kSyncLayoutChanged, IMyIndex, counters_);
    // The copy in memory and the pending flags change from here on, when nothing can fail in the
    // database any more.
    graphic_ = written;
    if (rename) {
        LayRenameCommitted(IMyIndex, *rename);
        rememberedName_ = rename->newName;
        name_->setText(rememberedName_);
    }
    nameChanged_ = false;
    logoChanged_ = false;
    modified_ = false;
    return true;
}

// Undo: the pending changes are dropped and the row is read again.
void F_Layout::discardChanges()
{
    // Both flags are cleared before rowChanged, which would otherwise save the very changes being
    // dropped.
    modified_ = false;
    nameChanged_ = false;
    // rowChanged refills the name box but not the list cell, so the typed name is replaced here.
    showNameInList(rememberedName_);
    rowChanged();
}

void F_Layout::closeEvent(QCloseEvent* event)
{
    if (modified_)
        save();
    // The base class may refuse to close, and the row set must then stay open for further work.
    SlotWindow::closeEvent(event);
    // The database is let go at once, before the slot that holds it may close.
    if (event->isAccepted()) {
        rows_.reset();
        db_.reset();
    }
}

// ---- menu state ----

bool F_Layout::isUserLayout() const
{
    const QTableWidgetItem* item = list_->currentRow() >= 0 ? list_->item(list_->currentRow(), kColUser) : nullptr;
    // Compares with the text reloadList puts into the hidden column, so both places must use the
    // same word.
    return item && item->text() == "True";
}

bool F_Layout::editable() const { return isUserLayout() && editMode_; }

void F_Layout::setModified() { modified_ = true; }

void F_Layout::refreshStates()
{
    const bool rows = list_->rowCount() > 0;
    // hasCurrent_ and editMode_ are settled first because the conditions behind CommandEnabled
    // read them.
    hasCurrent_ = rows;
    if (!rows)
        editMode_ = false;
    MenuState& menu = states_->menu;
    menu = MenuState();
    menu.RecordCaption = "&Layouts";
    menu.AllowEditChecked = rows && isUserLayout() && editMode_;
    ToolbarState& toolbar = states_->toolbar;
    for (Command command : {Command::RecordSave, Command::AllowEdit, Command::RecordAddNew, Command::RecordAddCopy})
        toolbar.show(command, CommandEnabled(*this, command));
    toolbar.EditModeOn = flag(editMode_);
    applyPanelEnabled();
}

void F_Layout::SetMenuBar()
{
    if (!states_)
        return;
    // The main menu and the toolbar are shared, so they are touched just while this window is the
    // active one; otherwise its own states are refreshed for later.
    if (XMainWindow() && MainActiveChild() == this) {
        states_->applyMenu();
        TBarStateApply(states_->toolbar);
    } else {
        refreshStates();
    }
}

void F_Layout::reactivated()
{
    if (MenuResetIfMinimised(this))
        return;
    // In edit mode the list is not reread, so the layout being edited stays in place; the counters
    // are left too, and the difference is still found once editing is off.
    if (!editMode_ && !SYNC_SameFirstSixth(IMyIndex, counters_)) {
        const StepPrompt prompt(true, "Upating Database to Include Changes");
        openRows();
        reloadList(-1);
        // Taken over after the reread, so the same change does not trigger another one at the next
        // activation.
        SYNC_GetAll(IMyIndex, counters_);
    }
    SetMenuBar();
    qint32& gotoKey = gDBSlots[IMyIndex].NoteGotoKey;
    if (gotoKey > 0) {
        const qint32 key = gotoKey;
        // Reset before reloadList, so the request from the notes window is served once.
        gotoKey = -1;
        reloadList(key);
    }
}

// ---- commands ----

// Each command with when it is enabled: by the list's rows, the chosen layout, the edit mode and
// the slot's rights to the layouts.
void F_Layout::registerCommands()
{
    // Looks up the slot at the time of the call, so the conditions follow the current rights.
    // PUZZBE covers saving and editing, PUZZBA adding and copying, PUZZBD deleting.
    const auto rights = [this]() -> const DBSlotInfo& { return gDBSlots[IMyIndex]; };
    const auto rows = [this] { return list_->rowCount() > 0; };
    const auto user = [this, rows] { return rows() && isUserLayout(); };
    const auto changed = [this, rows, rights] { return rows() && modified_ && hasCurrent_ && rights().PUZZBE; };
    RegisterCommand(
        *this, Command::RecordSave, [this] { thenMenus([this] { save(); }); }, changed);
    RegisterCommand(
        *this, Command::RecordUndo, [this] { thenMenus([this] { discardChanges(); }); }, changed);
    RegisterCommand(
        *this, Command::AllowEdit, [this] { thenMenus([this] { toggleEditMode(); }); },
        [user, rights] { return user() && rights().PUZZBE; });
    // The commands that add or delete do not go through thenMenus: reloading the list ends in
    // rowChanged, which updates the menus.
    RegisterCommand(
        *this, Command::RecordAddNew, [this] { addNewOrCopy(false); },
        [rows, rights] { return rows() && rights().PUZZBA; });
    RegisterCommand(
        *this, Command::RecordAddCopy, [this] { addNewOrCopy(true); },
        [this, rows, rights] { return rows() && rights().PUZZBA && hasCurrent_; });
    // Not offered in edit mode because the copy is taken from the stored row, which would lack
    // unsaved edits.
    RegisterCommand(
        *this, Command::RecordCopyTo, [this] { copyToOtherDatabase(); }, [this, rows] { return rows() && !editMode_; });
    RegisterCommand(
        *this, Command::RecordDelete, [this] { deleteLayout(); },
        [this, user, rights] { return user() && rights().PUZZBD && !editMode_; });
}

void F_Layout::thenMenus(const std::function<void()>& run)
{
    run();
    SetMenuBar();
}

// A pending edit is saved before editing goes off.
void F_Layout::toggleEditMode()
{
    if (modified_ && editMode_)
        save();
    editMode_ = !editMode_;
}

// A pending edit is saved first; the new layout is a copy of the classic one or of the current.
void F_Layout::addNewOrCopy(bool copy)
{
    // The copy is made by key from the database, so edits held in memory must be written first to
    // be part of it.
    if (modified_ && editMode_)
        save();
    if (copy)
        addCopy(currentKey(), currentName());
    else
        addCopy(classicKey_, LayClassicName);
}

void F_Layout::addCopy(qint32 sourceKey, const QString& sourceName)
{
    qint32 newKey = -1;
    if (!LayAddUserCopy(*db_, sourceKey, sourceName, newKey))
        return;
    // The row set is opened again so that it contains the new layout in name order; reloadList can
    // then select it by its key.
    openRows();
    reloadList(newKey);
    SYNC_Bump(kSyncLayoutAdded, IMyIndex, counters_);
}

// The layout goes into another open database, chosen from a popup of their names.
void F_Layout::copyToOtherDatabase()
{
    QStringList captions;
    QList<qint16> targets;
    // Captions and targets grow together, so the index chosen in the popup also finds the slot.
    // This window's own slot is left out unless it is the temporary store.
    for (qint16 slot = 0; slot < kSlotCount; ++slot)
        if (SlotIsOpen(slot) && (slot != IMyIndex || slot == kTempStoreSlot)) {
            captions << SlotCaptionText(slot);
            targets << slot;
        }
    if (targets.isEmpty()) {
        MsgBox("There is no other open database to copy the layout to.", vb::vbExclamation, "Copy Layout");
        return;
    }
    const qint16 chosen = XMainWindow() ? PopupMenuGroups(captions) : -1;
    // A result outside the list, such as the -1 used when there is no main window, copies nothing.
    if (chosen >= 0 && chosen < targets.size())
        copyLayoutTo(targets[chosen]);
}

// That database's windows learn of the copy by its change counter.
void F_Layout::copyLayoutTo(qint16 target)
{
    gDBSlots[IMyIndex].CopyTarget = target;
    // LayCopyTo reads the row under the cursor, so the cursor has to be on the selected layout.
    if (!moveToKey(currentKey()))
        return;
    LayCopyTo(currentName(), gDBSlots[target].Path, *rows_);
    // counters_ belongs to this window's own database, so the change in the target is counted with
    // a throwaway set.
    SyncCounters scratch;
    SYNC_Bump(kSyncLayoutAdded, target, scratch);
}

void F_Layout::deleteLayout()
{
    const LayDeleteResult result = LayDeleteLayout(*db_, IMyIndex, currentKey(), currentName(), counters_);
    // Announced separately from the deletion, since the result can report repointed labels even
    // when the layout itself was not deleted.
    if (result.labelsRepointed)
        SYNC_Bump(kSyncLayoutChanged, IMyIndex, counters_);
    if (!result.deleted)
        return;
    // Cleared before the reload; otherwise rowChanged would try to save the edits of the layout
    // just deleted.
    modified_ = false;
    openRows();
    reloadList(-1);
}

// ---- keys ----

void F_Layout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpShowTopic(kHelpLayouts);
        return;
    }
    SlotWindow::keyPressEvent(event);
}

// The window keeps its size: its frame in the main window offers no maximise button.
bool F_Layout::event(QEvent* event)
{
    // Becoming the child of a subwindow frame arrives as a parent change, which is the moment when
    // the frame exists and its buttons can be set.
    if (event->type() == QEvent::ParentChange)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                  | Qt::WindowCloseButtonHint);
    return SlotWindow::event(event);
}

bool F_Layout::eventFilter(QObject* watched, QEvent* event)
{
    for (int k = 0; k < int(cells_.size()); ++k)
        if (watched == cells_[k] && event->type() == QEvent::MouseButtonPress) {
            // A filter sees the press before the widget does, so the enabled state is tested here.
            // The press is consumed either way and the cell never handles it itself.
            if (cells_[k]->isEnabled())
                propertyClicked(k);
            return true;
        }
    return SlotWindow::eventFilter(watched, event);
}

// A typed or pasted name: shown in the list at once, written when the layout is saved.
void F_Layout::nameTyped(const QString& text)
{
    // A new name counts as an edit of the layout, so it enables saving and raises the version; the
    // name itself is checked later, in saveRow.
    modified_ = true;
    nameChanged_ = true;
    showNameInList(text);
    SetMenuBar();
}
