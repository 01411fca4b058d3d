/*
 * Shows the notes of one database slot in a grid and keeps the grid, the menus and the toolbar in
 * step with the current note. The constructor only builds controls and registers commands;
 * SlotWindowLoad ties the window to its slot, and the first activation opens the database and
 * reads the presets. After that, nearly everything goes through reload, which reads links, then
 * keys with sort fields, sorts them and hands them to fillGrid. The grid fetches full texts later
 * through rowTexts, so notes_ and links_ must stay as they were when the grid was filled.
 * CurNoteKey carries the current note from one reload to the next.
 */
#include "notes/f_allnoteit.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_MainMenu.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/StatusLine.h"
#include "core/M_XScreen.h"
#include "core/MainServices.h"
#include "notes/m_noteit.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColour.h"
#include "recwin/RecordEdit.h"
#include "recwin/WindowActivation.h"
#include "reports/engine/GridListPrint.h"

namespace {

constexpr qint16 kHelpNoteIts = 28;
// Column 0 is the fixed one, 1 and 2 are hidden, and 3 to 9 carry the fields numbered as in
// NotesList.h, so a grid column can be passed directly to NotesCellText or NotesColumnCaption.
constexpr int kColumns = 10;
// Rows read from the database at a time as the grid shows them: a screen and more.
constexpr int kRowsReadAtATime = 32;
// Room left and right of a date in its column.
constexpr int kDatePaddingPx = 8;

// The width of the widest text of the date columns: a date and time in any digits, or a caption.
int DateColumnPixels(const QFontMetrics& metrics)
{
    int widest =
        std::max(metrics.horizontalAdvance(NotesColumnCaption(8)), metrics.horizontalAdvance(NotesColumnCaption(9)));
    // Digits can differ in width in a proportional font, so each is tried in every place of the
    // date: for '0' the text measured is "00/00/0000 00:00:00".
    for (char digit = '0'; digit <= '9'; ++digit) {
        QString moment = QStringLiteral("dd/dd/dddd dd:dd:dd");
        moment.replace(u'd', QChar(digit));
        widest = std::max(widest, metrics.horizontalAdvance(moment));
    }
    return widest + kDatePaddingPx;
}

}  // namespace

f_allnoteit::f_allnoteit()
{
    setObjectName("f_allnoteit");
    buildControls();
    buildAppliesPanel();
    registerCommands();
}

QSize f_allnoteit::sizeHint() const { return {900, 450}; }

f_allnoteit::~f_allnoteit() = default;

void f_allnoteit::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbar_main = new QToolBar(this);
    tbar_main->setObjectName("tbar_main");
    tbarDelete = tbar_main->addAction(style()->standardIcon(QStyle::SP_TrashIcon), "Delete");
    tbarDelete->setObjectName("DELETE");
    tbarDelete->setToolTip("Delete Current Note");
    tbarHelp = tbar_main->addAction(style()->standardIcon(QStyle::SP_MessageBoxQuestion), "Help");
    tbarHelp->setObjectName("HELP");
    connect(tbarDelete, &QAction::triggered, this, [this] { deleteNote(); });
    connect(tbarHelp, &QAction::triggered, this, [] { HelpShowTopic(kHelpNoteIts); });
    // The shortcut's context takes in the children, so F1 also works while the grid or another
    // control of the window has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [] { HelpShowTopic(kHelpNoteIts); });
    layout->addWidget(tbar_main);

    SSPan_hdr = new QLabel("Noteits", this);
    SSPan_hdr->setObjectName("SSPan_hdr");
    SSPan_hdr->setFrameShape(QFrame::Panel);
    SSPan_hdr->setFrameShadow(QFrame::Sunken);
    SSPan_hdr->setMargin(3);
    layout->addWidget(SSPan_hdr);

    VSFG_Notes = new FlexGrid(this);
    VSFG_Notes->setObjectName("VSFG_Notes");
    VSFG_Notes->setCols(kColumns);
    VSFG_Notes->setRows(1);
    VSFG_Notes->setFixedRows(1);
    VSFG_Notes->setFixedCols(1);
    for (int col = 1; col < kColumns; ++col)
        VSFG_Notes->setTextMatrix(0, col, NotesColumnCaption(col));
    VSFG_Notes->setColWidth(0, 345);
    VSFG_Notes->setColWidth(1, 525);
    VSFG_Notes->setColWidth(2, 960);
    VSFG_Notes->setColHidden(1, true);
    VSFG_Notes->setColHidden(2, true);
    for (int col = 3; col < kColumns; ++col)
        VSFG_Notes->setColAlignment(col, flexAlignLeftTop);
    // Stays hidden until fillGrid has notes to list.
    VSFG_Notes->setVisible(false);
    layout->addWidget(VSFG_Notes, 1);
    // Without notes the grid is hidden and the toolbar and header stay at the top.
    layout->addStretch();
    connect(VSFG_Notes, &FlexGrid::RowColChange, this, [this] { VSFG_Notes_RowColChange(); });
    connect(VSFG_Notes, &FlexGrid::AfterEdit, this, [this](int row, int col) { VSFG_Notes_AfterEdit(row, col); });
    connect(VSFG_Notes, &FlexGrid::Click, this, [this] { placeCellButton(); });
    connect(VSFG_Notes, &FlexGrid::AfterRowColChange, this, [this](int, int, int, int) { placeCellButton(); });
    connect(VSFG_Notes, &FlexGrid::BeforeRowColChange, this, [this](int, int, int, int, bool&) { hideFloaters(); });
    connect(VSFG_Notes, &FlexGrid::BeforeScroll, this, [this] { hideFloaters(); });
    connect(VSFG_Notes, &FlexGrid::DblClick, this, [this] {
        if (VSFG_Notes->Col() == 3)
            Cmd_localopt_Click();
    });
    connect(VSFG_Notes, &FlexGrid::KeyPress, this, [this](int& key) { VSFG_Notes_KeyPress(key); });

    // A child of the grid, so it is placed in the grid's coordinates and disappears with it.
    Cmd_localopt = new QToolButton(VSFG_Notes);
    Cmd_localopt->setObjectName("Cmd_localopt");
    Cmd_localopt->setText("...");
    Cmd_localopt->resize(TwipsToPixelsX(255), TwipsToPixelsY(225));
    Cmd_localopt->hide();
    connect(Cmd_localopt, &QToolButton::clicked, this, [this] { Cmd_localopt_Click(); });

    // Belongs to the window and to no layout, so it can float over the grid and reach past its
    // edges.
    Lst_presets = new QListWidget(this);
    Lst_presets->setObjectName("Lst_presets");
    Lst_presets->setStyleSheet("background-color: #FFFFC0;");
    Lst_presets->resize(TwipsToPixelsX(2985), TwipsToPixelsY(3540));
    Lst_presets->hide();
    connect(Lst_presets, &QListWidget::itemClicked, this, [this] { Lst_presets_Click(); });
}

void f_allnoteit::SlotWindowLoad()
{
    Activated = false;
    // Starts as true because firstActivation calls toggleEditMode, which flips it: the window
    // opens with editing off.
    EditMode = true;
    NI_GotoKeySet(IMyIndex, -1);
    states_ = new ChildMenuStates(this, IMyIndex);
    states_->refresh = [this] { refreshStates(); };
    // The database is handed over as a function since db_ is still null here; it is opened at the
    // first activation.
    ActivationWatch(*this, [this] { activated(); }, ActivationFrom::FrameOrStandalone,
                    {IMyIndex, [this] { return db_; }});
}

void f_allnoteit::activated()
{
    if (!Activated) {
        firstActivation();
        return;
    }
    if (MenuResetIfMinimised(this))
        return;
    // Each later activation reads the list again, so changes made in other windows meanwhile show
    // up.
    reload();
    SetMenuBar();
}

void f_allnoteit::firstActivation()
{
    XFormPlacement(SlotWindowFrame(this), gDBSlots[IMyIndex].Placement[kPlaceNotes], -1);
    // A failure here is logged and the window carries on. If the database did not open, db_ stays
    // null and reload returns at once; if only the presets failed, the notes are still listed.
    // Activated is set either way, so the opening is not tried a second time.
    try {
        db_ = SlotDatabaseOpen(IMyIndex);
        dao::RecordsetPtr presets =
            db_->OpenRecordset("SELECT T, A, M FROM NOP_ ORDER BY G_TZZPC", dao::dbOpenForwardOnly, dao::dbReadOnly);
        // The fields are taken by position, so the order of the SELECT has to match NotePreset:
        // text, kinds, mode.
        for (; !presets->EOF_(); presets->MoveNext())
            presets_.push_back({presets->Fields(0).Value().toString(), presets->Fields(1).Value().toString(),
                                presets->Fields(2).Value().toString()});
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit Form_Activate");
    }
    reload();
    // Comes after reload, which has coloured the rows as editable; the toggle colours them again
    // as read-only and updates the menus.
    toggleEditMode();
    Activated = true;
}

// ---- commands ----

void f_allnoteit::registerCommands()
{
    RegisterCommand(*this, Command::AllowEdit,
                    LoggedCommand("f_allnoteit", Command::AllowEdit, [this] { toggleEditMode(); }));
    RegisterCommand(*this, Command::Sort, LoggedCommand("f_allnoteit", Command::Sort, [this] { sortPopup(); }));
    RegisterCommand(*this, Command::PrintLabels,
                    LoggedCommand("f_allnoteit", Command::PrintLabels, [this] { printNotes(); }));
}

bool f_allnoteit::NI_CMds(qint16 showMenu)
{
    try {
        // The list is read again only when the driver reports that it did something; a cancelled
        // menu leaves the grid untouched.
        const bool done = NI_MenuDriver(IMyIndex, showMenu != 0, db_, CurNoteKey, NI_NoteIt);
        if (done)
            reload();
        return done;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit NI_Cmds");
        return false;
    }
}

void f_allnoteit::sortPopup()
{
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    // Two directions and a separator take places 0 to 2, so the column captions that follow land
    // on their own grid column numbers. Choosing "Subject" gives 4, which is stored as the sort
    // column unchanged. Another entry put in front would break this.
    QStringList captions{"Sort Ascending", "Sort Descending", "-"};
    for (int col = kNotesFirstSortColumn; col <= kNotesLastSortColumn; ++col)
        captions << NotesColumnCaption(col);
    captions[3] = "Applies To";
    // Ten entries are filled so far; six empty ones bring the list to the 16 that `checked` also
    // has.
    while (captions.size() < 16)
        captions << QString();
    QList<bool> checked(16, false);
    checked[0] = slot.NotesSortAscending != 0;
    checked[1] = slot.NotesSortAscending == 0;
    const qint16 chosen = PopupMenuChecked(captions, checked, 4095);
    // One choice changes either the direction or the column and keeps the other. The direction is
    // held as -1 for ascending and 0 for descending. Any other result, such as a dismissed menu,
    // leaves without reading.
    if (chosen == 0 || chosen == 1)
        slot.NotesSortAscending = chosen == 0 ? -1 : 0;
    else if (chosen >= kNotesFirstSortColumn && chosen <= kNotesLastSortColumn)
        slot.NotesSortColumn = chosen;
    else
        return;
    // Sorting notes_ in place would not do: a listing holds only the field it was sorted by, so a
    // new column has to be read first.
    reload();
}

void f_allnoteit::toggleEditMode()
{
    EditMode = !EditMode;
    // The refusal of a key typed while editing was off no longer holds.
    if (EditMode && XStatusLine() && XStatusLine()->promptText() == kNotesReadOnlyPrompt)
        ShowPromptText(QString());
    // Holds back painting until both the colours and the current row are settled.
    VSFG_Notes->setRedraw(false);
    SetGridColours();
    VSFG_Notes_RowColChange();
    VSFG_Notes->setRedraw(true);
    SetMenuBar();
}

void f_allnoteit::deleteNote()
{
    try {
        if (CurNoteKey <= 0)
            return;
        if (MsgBox("Delete this Note", vb::vbYesNo | vb::vbQuestion, "Delete") != vb::vbYes)
            return;
        // CurNoteKey still names the deleted note during the reload; fillGrid does not find it and
        // goes to the first row, unless the slot's state picks another note.
        if (NI_DelNoteItAndLinks(*db_, CurNoteKey))
            reload();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit tbar_main button_click");
    }
}

// The grid's shown columns and rows as the report engine prints a list.
void f_allnoteit::printNotes()
{
    // A list another program changed since it was read is read again first, so that the print
    // lists the notes as the file holds them.
    if (db_ && db_->connection().changeStamp() != listedStamp_)
        reload();
    GridList list;
    list.Title = "Notes";
    // Starts at 3 to leave out the fixed column and the two hidden ones.
    for (int col = 3; col < kColumns; ++col)
        list.Columns.push_back({NotesColumnCaption(col), double(VSFG_Notes->ColWidth(col)), 0});
    for (int row = 1; row < VSFG_Notes->Rows(); ++row) {
        QStringList cells;
        for (int col = 3; col < kColumns; ++col)
            cells << VSFG_Notes->TextMatrix(row, col);
        list.Rows.push_back(cells);
    }
    list.PageHeader = SSPan_hdr->text();
    list.PageFooter = "\\t\\p";
    GridListPreview(list, this, true);
}

// ---- reload ----

void f_allnoteit::reload()
{
    try {
        if (!db_)
            return;
        // Kept before the grid is refilled, since that can change CurNoteKey. It is used only when
        // the slot's state picks no note.
        const qint32 remembered = CurNoteKey;
        const NoteItState& state = gSlotNoteIt[IMyIndex];
        const DBSlotInfo& slot = gDBSlots[IMyIndex];
        // Taken before the reading, so that a change arriving while the list is read leaves a
        // differing stamp and printNotes reads again. Taken afterwards, it would hide such a
        // change.
        listedStamp_ = db_->connection().changeStamp();
        // Has to come before the listing, which counts each note's records from these links;
        // rowTexts uses them again later.
        links_ = NotesLinksAll(*db_);
        NotesListing listing = NotesListingRead(*db_, state, links_, slot.NotesSortColumn);
        notes_ = std::move(listing.notes);
        // A database without any notes keeps the header text it had.
        if (listing.anyNotes)
            SSPan_hdr->setText(NotesHeaderText(state, slot.NotesSortColumn, slot.NotesSortAscending != 0));
        // The order must be final before fillGrid, because grid row n stands for notes_[n - 1].
        NotesSort(notes_, slot.NotesSortColumn, slot.NotesSortAscending != 0);
        fillGrid(listing.picked > 0 ? listing.picked : remembered);
        SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit reload");
    }
}

void f_allnoteit::fillGrid(qint32 showKey)
{
    hideFloaters();
    Cmd_localopt->hide();
    VSFG_Notes->setRedraw(false);
    // Going down to the header row first discards the old note rows. fitColumns sets heights only
    // for notes with several lines and counts on the others having the default height.
    VSFG_Notes->setRows(1);
    VSFG_Notes->setRows(int(notes_.size()) + 1);
    VSFG_Notes->setRowSource(
        1, [this](int first, int last) { return rowTexts(first, last); }, kRowsReadAtATime);
    // The grid is shown before its widths are fitted to it.
    VSFG_Notes->setVisible(!notes_.empty());
    // Lays the window out now instead of at the next pass of the event loop, so that fitColumns
    // measures the width the grid really has.
    layout()->activate();
    if (!notes_.empty()) {
        SetGridColours();
        fitColumns();
        // The note to show again, else the first row; a note that is gone leaves the current
        // cell where sorting puts it: the first row, in the sort column.
        const int shown = showKey > 0 ? rowOfNote(showKey) : 1;
        if (shown > 0) {
            VSFG_Notes->Select(shown, 3);
            VSFG_Notes->ShowCell(shown, 3);
        } else {
            VSFG_Notes->Select(1, gDBSlots[IMyIndex].NotesSortColumn);
        }
    }
    VSFG_Notes->setRedraw(true);
    // Called directly so that the current note is also brought up to date when the list is empty
    // and nothing was selected.
    VSFG_Notes_RowColChange();
}

std::vector<QStringList> f_allnoteit::rowTexts(int first, int last)
{
    std::vector<QStringList> texts;
    try {
        if (!db_)
            return texts;
        std::vector<qint32> keys;
        // The second condition cuts a block off at the end of the list: for rows 33 to 64 with 40
        // notes, only the keys at indexes 32 to 39 are read.
        for (int row = first; row <= last && row <= int(notes_.size()); ++row)
            keys.push_back(notes_[std::size_t(row - 1)].key);
        // A note deleted meanwhile still gives an entry with its key, so the texts keep matching
        // their rows.
        for (const NoteRow& note : NotesRead(*db_, keys, links_)) {
            QStringList cells;
            for (int col = 0; col < kColumns; ++col)
                cells << NotesCellText(note, col);
            texts.push_back(cells);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit rowTexts");
    }
    return texts;
}

int f_allnoteit::rowOfNote(qint32 key) const
{
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [key](const NoteRow& note) { return note.key == key; });
    // The added 1 skips the header row: the note at index 0 is in row 1.
    return found == notes_.end() ? -1 : int(found - notes_.begin()) + 1;
}

// Widths in proportion to the grid's width, the two dates never narrower than their text (the
// other columns share what they leave); each row as high as its Applies To lines.
void f_allnoteit::fitColumns()
{
    const int width = std::max(VSFG_Notes->Width() - 2 * 525, 100);
    // Shares of columns 3 to 7. They add up to 16 twentieths; the two dates have the other four,
    // two each.
    static const int kTwentieths[] = {4, 3, 3, 4, 2};
    constexpr int kCreated = 8, kModified = 9;
    // All widths are in twips. With a width of 20000 each date gets 2000, but if its text needs
    // 2400 it gets that, and 15200 remains: Applies To then takes 15200 * 4 / 16 = 3800 and Author
    // 1900.
    const int dates =
        std::max(qRound(width * 2 / 20.0), qRound(PixelsToTwipsX(DateColumnPixels(VSFG_Notes->fontMetrics()))));
    // In a very narrow window the dates can use up everything; the other columns then get width 0,
    // not a negative one.
    const int rest = std::max(width - 2 * dates, 0);
    for (int col = 3; col < kCreated; ++col)
        VSFG_Notes->setColWidth(col, qRound(rest * kTwentieths[col - 3] / 16.0));
    VSFG_Notes->setColWidth(kCreated, dates);
    VSFG_Notes->setColWidth(kModified, dates);
    const int lineHeight = VSFG_Notes->RowHeight(0);
    int row = 1;
    for (const NoteRow& note : notes_) {
        // The count comes with the reload, so heights are known before the row's texts are read. A
        // note applying to three records is three header rows high; with none or one it keeps the
        // default.
        const int lines = note.appliesCount;
        if (lines > 1)
            VSFG_Notes->setRowHeight(row, lineHeight * lines);
        ++row;
    }
}

void f_allnoteit::SetGridColours()
{
    try {
        const int rows = VSFG_Notes->Rows();
        if (rows < 2)
            return;
        const QColor readOnly = VbColorToQColor(15066597);
        // Columns 1 to 7 follow the edit mode, while the dates in 8 and 9 keep the read-only
        // colour in both modes.
        VSFG_Notes->setCell(FlexCellSetting::BackColor, 1, 1, rows - 1, 7, EditMode ? QColor(Qt::white) : readOnly);
        VSFG_Notes->setCell(FlexCellSetting::BackColor, 1, 8, rows - 1, 9, readOnly);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit tbar_main SetGridColours");
    }
}

// ---- menu and toolbar ----

void f_allnoteit::refreshStates()
{
    // Uses states_ unchecked, so callers must make sure SlotWindowLoad has created it, as
    // SetMenuBar does.
    ToolbarState& toolbar = states_->toolbar;
    toolbar.show(Command::AllowEdit, RecordEditRightsOf(IMyIndex).Session);
    toolbar.EditModeOn = EditMode ? -1 : 0;
    toolbar.show({Command::PrintLabels, Command::Sort}, CurNoteKey > 0);
}

void f_allnoteit::SetMenuBar()
{
    // Null until SlotWindowLoad has run.
    if (!states_)
        return;
    refreshStates();
    tbarDelete->setEnabled(CurNoteKey > 0);
    // The Delete button is this window's own and is updated regardless; the main window's menu and
    // toolbar are shared, so only the active child may set them.
    if (!XMainWindow() || MainActiveChild() != this)
        return;
    states_->applyMenu();
    TBarStateApply(states_->toolbar);
    MenuMatchViewsSet(IMyIndex, kKindNotes);
}

// ---- window ----

void f_allnoteit::resizeEvent(QResizeEvent* event)
{
    SlotWindow::resizeEvent(event);
    // A resize can arrive before SlotWindowLoad, hence the test of states_.
    if (states_ && !MenuResetIfMinimised(this))
        SetMenuBar();
}

void f_allnoteit::closeEvent(QCloseEvent* event)
{
    // An open cell editor is written while the window still holds its database.
    if (VSFG_Notes->EditActive())
        VSFG_Notes->setEditActive(false);
    // The placement is kept in the slot's entry, so it is written only while the slot is still
    // valid.
    if (SlotIsValid(IMyIndex))
        XFormPlacement(SlotWindowFrame(this), gDBSlots[IMyIndex].Placement[kPlaceNotes], 0);
    SlotWindow::closeEvent(event);
    // The base class may refuse the close; the window then stays open and still needs its
    // database.
    if (event->isAccepted())
        db_.reset();
}
