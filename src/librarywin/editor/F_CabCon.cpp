/*
 * Browses and edits the entries of one library table through a data control whose current record
 * feeds the boxes bound to it. Picking a list row moves the recordset by bookmark in
 * lst_CabCon_Click, and Dat_Labs_Reposition then sets locks, title and list row from the record it
 * landed on. CabConStateSet gathers the state that the toolbar and the command conditions read, so
 * changes of entry, page or text go through it. Loading waits for the first activation, and adding
 * or deleting an entry reads the list again.
 */
#include "librarywin/editor/F_CabCon.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_MainMenu.h"
#include "core/M_PopupMenus.h"
#include "core/M_XLBoxCBox.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "core/M_XTextBox.h"
#include "library/M_CCDB.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "librarywin/editor/M_CCDBPrint.h"
#include "platform/dao/DaoErrors.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "recwin/WindowActivation.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kHelpTopic = 26;
constexpr int kFreeTextLength = 12400;
constexpr int kNameLength = 30;

// EditModeOn takes truth as -1, where a plain bool conversion would give 1.
constexpr qint16 Flag(bool on) { return on ? -1 : 0; }

struct EntryBox {
    const char* caption;
    const char* field;
    int maxLength;
    bool multiLine;
    const char* tip;
};

// The position is the box number used by Txt_FixedD, fixedText and the grid row. Entry 0 must stay
// the single-line name: the title, the list text and nameBoxLeft rely on it. multiLine decides the
// widget class, and so how text, lock and length limit are handled.
const EntryBox kEntryBoxes[6] = {
    {"&Description", "CCDD", 30, false, "User/Technical Name"},
    {"&Applications", "CCDA", 255, true, "Typical Applications where device is used"},
    {"&Manufacturer", "CCDM", 30, false, "Manufactuers Name/Code"},
    {"&Part Number", "CCDP", 30, false, "Actual or Generic Part Number"},
    {"&Supplier", "CCDS", 30, false, "Supplier or Agent"},
    {"&Notes", "CCDN", 255, true, "Any Helpful Notes or Information"},
};

// Indexed like Cmb_Presets and Txt_UsrData, so a page's combo, text box and field share one
// number.
const char* const kFreeTextFields[2] = {"CCDT", "CCDCU"};

// Takes a QLineEdit or a QPlainTextEdit only; the second cast is not checked. The multi-line
// editor separates lines with LF, which becomes CR LF here: "a\nb" is returned as "a\r\nb".
QString BoxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return qobject_cast<const QPlainTextEdit*>(box)->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void BoxLock(QWidget* box, bool locked)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(locked);
    else
        qobject_cast<QPlainTextEdit*>(box)->setReadOnly(locked);
}

bool BoxLocked(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->isReadOnly();
    return qobject_cast<const QPlainTextEdit*>(box)->isReadOnly();
}

}  // namespace

F_CabCon::F_CabCon(bool cableMode) : CableMode(cableMode)
{
    setObjectName("F_CabCon");
    // Closing destroys the window, which clears the QPointer that CCDB_ShowEditor holds, so the
    // next call there builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Initialising Cables/Connectors");
    buildControls();
    // Must exist before the first CabConStateSet, which writes through states_ unchecked.
    states_ = new ChildMenuStates(this, 10);
    states_->refresh = [this] { fillMenuState(); };
    registerCommands();
    ActivationWatch(*this, [this] { Form_Activate(); });
}

F_CabCon::~F_CabCon() = default;

QSize F_CabCon::sizeHint() const { return {TwipsToPixelsX(9960), TwipsToPixelsY(6240)}; }

QString F_CabCon::tableName() const { return CableMode ? QStringLiteral("TCCDAB") : QStringLiteral("TCCDON"); }

QString F_CabCon::fixedText(int box) const { return BoxText(Txt_FixedD[std::size_t(box)]); }

QString F_CabCon::userText(int box) const { return BoxText(Txt_UsrData[std::size_t(box)]); }

// ---- controls ----

void F_CabCon::buildControls()
{
    QVBoxLayout* layout = LibraryLayoutSetup(*this, kHelpTopic, cmd_local0);

    Dat_Labs = new DataControl(this);
    Dat_Labs->setObjectName("Dat_Labs");
    Dat_Labs->hide();
    connect(Dat_Labs, &DataControl::Reposition, this, &F_CabCon::Dat_Labs_Reposition);
    connect(Dat_Labs, &DataControl::Error, this, [this](const VbError& error, int&) {
        ELogTrapped(error, QStringLiteral("Dat_Labs_Error - ") + (CableMode ? "True" : "False"));
    });

    C1Tab_CabCon = new QTabWidget(this);
    C1Tab_CabCon->setObjectName("C1Tab_CabCon");
    // This title and that of the third page depend on the mode and are filled in by
    // CCDB_LibraryLoad.
    C1Tab_CabCon->addTab(buildGeneralPage(), QString());
    C1Tab_CabCon->addTab(buildTextPage(0, "Technical Information/Data", "Technical Current Presets for this Item"),
                         "Technical Data");
    C1Tab_CabCon->addTab(buildTextPage(1, "Information/Data", "Current Presets for this Item"), QString());
    // Connected after the pages are added, because adding the first one already emits
    // currentChanged, at a time when states_ is still null.
    connect(C1Tab_CabCon, &QTabWidget::currentChanged, this, [this] { CabConStateSet(DataChanged); });
    layout->addWidget(C1Tab_CabCon, 1);

    lst_PrintAssist = new QListWidget(this);
    lst_PrintAssist->setObjectName("lst_PrintAssist");
    lst_PrintAssist->hide();
}

QWidget* F_CabCon::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lst_CabCon = new QListWidget(page);
    lst_CabCon->setObjectName("lst_CabCon");
    lst_CabCon->setToolTip("Cable/Connector");
    lst_CabCon->setFixedWidth(TwipsToPixelsX(3300));
    // Fires for rows set by code as well as by the user, but not when the row stays the same;
    // showSelectedEntry allows for that.
    ConnectAction(lst_CabCon, &QListWidget::currentRowChanged, this, [this] { lst_CabCon_Click(); });
    grid->addWidget(lst_CabCon, 0, 0, 6, 1);
    for (int box = 0; box < 6; ++box) {
        const EntryBox& entry = kEntryBoxes[box];
        QWidget* control = nullptr;
        if (entry.multiLine)
            control = new QPlainTextEdit(page);
        else
            control = new QLineEdit(page);
        control->setObjectName(QString("Txt_FixedD(%1)").arg(box));
        control->setToolTip(entry.tip);
        // Hidden while no entry is shown, the boxes keep their places.
        QSizePolicy policy = control->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
        auto* label = new QLabel(entry.caption, page);
        label->setBuddy(control);
        grid->addWidget(label, box, 1, Qt::AlignRight | (entry.multiLine ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(control, box, 2);
        grid->setRowStretch(box, entry.multiLine ? 2 : 0);
        Txt_FixedD[std::size_t(box)] = control;
        // Kept so that boxesChanged can ask each field whether its box was altered.
        bound_.push_back(Dat_Labs->bind(control, entry.field));
        watchKeys(control);
    }
    connect(qobject_cast<QLineEdit*>(Txt_FixedD[0]), &QLineEdit::editingFinished, this, [this] { nameBoxLeft(); });
    return page;
}

QWidget* F_CabCon::buildTextPage(int box, const QString& tip, const QString& presetTip)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* combo = new QComboBox(page);
    combo->setObjectName(QString("Cmb_Presets(%1)").arg(box));
    combo->setToolTip(presetTip);
    combo->setEnabled(false);
    // activated reports the user's choice only, so resetting the index in presetChosen does not
    // call it again.
    connect(combo, &QComboBox::activated, this, [this, box](int item) { presetChosen(box, item); });
    auto* text = new QPlainTextEdit(page);
    text->setObjectName(QString("Txt_UsrData(%1)").arg(box));
    text->setToolTip(tip);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(combo);
    layout->addWidget(text, 1);
    Cmb_Presets[std::size_t(box)] = combo;
    Txt_UsrData[std::size_t(box)] = text;
    bound_.push_back(Dat_Labs->bind(text, kFreeTextFields[box]));
    watchKeys(text);
    text->installEventFilter(this);
    return page;
}

// Typed characters pass the key filter; one that is left changes the entry.
void F_CabCon::watchKeys(QWidget* box)
{
    new KeyCodeFilter(box, [this, box](int& keyAscii) {
        XKeyFilterInvalid(keyAscii);
        // Keys pressed in a read-only box alter nothing and must not set DataChanged, which would
        // disable Add and Print.
        if (keyAscii != 0 && !BoxLocked(box))
            CabConStateSet(true);
    });
}

// A free-text box that gets the focus offers its preset lines.
bool F_CabCon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (int box = 0; box < 2; ++box)
            if (watched == Txt_UsrData[std::size_t(box)] && !Txt_UsrData[std::size_t(box)]->isReadOnly())
                Cmb_Presets[std::size_t(box)]->setEnabled(true);
    // The focus event is only observed; the box still has to receive it.
    return ChildWindow::eventFilter(watched, event);
}

// ---- activation and loading ----

void F_CabCon::Form_Activate()
{
    if (!activated_) {
        // Set before the loading starts, so that an activation arriving meanwhile does not start
        // it a second time.
        activated_ = true;
        firstActivation();
        return;
    }
    if (MenuResetIfMinimised(this))
        return;
    CabConPresetCheck();
    states_->applyAll();
}

void F_CabCon::firstActivation()
{
    // The result is ignored because the presets are loaded below anyway; CabConPresetCheck passes
    // the same counters later to notice changes.
    SYNC_LibSame(CableMode, libSync_);
    for (std::size_t box = 0; box < 6; ++box) {
        // QPlainTextEdit has no maximum length of its own, hence the helper for the multi-line
        // boxes.
        if (auto* line = qobject_cast<QLineEdit*>(Txt_FixedD[box]))
            line->setMaxLength(kEntryBoxes[box].maxLength);
        else
            XTextBoxLimit(*qobject_cast<QPlainTextEdit*>(Txt_FixedD[box]), kEntryBoxes[box].maxLength);
    }
    for (QPlainTextEdit* text : Txt_UsrData)
        XTextBoxLimit(*text, kFreeTextLength);
    // Comes before the entries, since showing one builds the title from CaptStr, which is set
    // here.
    CCDB_LibraryLoad(*this);
    CCDB_CabConsLoad(*this, -1);
    // The load leaves no row selected unless an entry has key -1, so setting row 0 is a change and
    // reaches lst_CabCon_Click by signal. An empty list has no row to set, and the direct call
    // just records -1 in CurrListIndex.
    if (lst_CabCon->count() == 0)
        lst_CabCon_Click();
    else
        lst_CabCon->setCurrentRow(0);
    states_->menu.RecordCaption = CableMode ? "Cables" : "Connectors";
    SetMenuBar();
}

// The preset lists are read again when the presets of the window's kind changed since.
void F_CabCon::CabConPresetCheck()
{
    if (!SYNC_LibSame(CableMode, libSync_))
        CCDB_LibraryLoad(*this);
}

void F_CabCon::lst_CabCon_Click()
{
    CurrListIndex = lst_CabCon->currentRow();
    if (CurrListIndex < 0)
        return;
    const dao::RecordsetPtr rows = Dat_Labs->Recordset();
    if (!rows)
        return;
    try {
        // The search runs on a clone, so the data control keeps its entry while looking and also
        // when nothing matches. A clone shares bookmarks with its original, which lets the found
        // position be handed over.
        const dao::RecordsetPtr copy = rows->Clone();
        copy->FindFirst("CCDPC = " + QString::number(lst_CabCon->item(CurrListIndex)->data(Qt::UserRole).toInt()));
        if (!copy->NoMatch()) {
            rows->setBookmark(copy->Bookmark());
            return;
        }
        // Deleted by another program since the list was read: the list is read again, and the
        // entry now at its place is shown.
        const int place = CurrListIndex;
        // Resets CurrListIndex to -1, which is why the row was put in place beforehand.
        CCDB_CabConsLoad(*this, -1);
        // With the last of five rows gone, place 4 and a count of 4 select row 3. The selection
        // comes back into this method by signal; an empty list sends none, so the boxes are
        // cleared directly.
        if (lst_CabCon->count() > 0)
            lst_CabCon->setCurrentRow(std::min(place, lst_CabCon->count() - 1));
        else
            Dat_Labs_Reposition();
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_CabCon - lst_CabCon_Click");
    }
}

// The data control shows another entry (or none): the boxes, the caption, the menu and toolbar
// follow it, and so does the list.
void F_CabCon::Dat_Labs_Reposition()
{
    // Cleared first, so that the early return and a failed read both leave the flags saying
    // unchanged and not editable.
    DataChanged = false;
    editable_ = false;
    CabConCaptionSet();
    const dao::RecordsetPtr rows = Dat_Labs->Recordset();
    // At BOF or EOF there is no current record, and reading its fields would fail.
    if (!rows || rows->BOF() || rows->EOF_()) {
        boxesShow(false, true);
        CabConStateSet(false);
        return;
    }
    try {
        // Nonzero marks the user's own entry; addEntry stores -1 here.
        editable_ = rows->Fields("CCDUD").Value().toInt() != 0;
        boxesShow(true, !editable_);
        CabConStateSet(false);
        const int item = XLBoxFindItemData(lst_CabCon, rows->Fields("CCDPC").Value().toInt());
        // The list names the entry as it is stored, also after a save that no box left announced.
        if (item >= 0)
            lst_CabCon->item(item)->setText(rows->Fields("CCDD").Value().toString());
        if (item >= 0 && item != lst_CabCon->currentRow()) {
            // Unblocked, the new row would run lst_CabCon_Click and move the recordset again from
            // inside its own notification. As that handler is silenced, CurrListIndex is set by
            // hand.
            const QSignalBlocker quiet(lst_CabCon);
            lst_CabCon->setCurrentRow(item);
            CurrListIndex = item;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_CabCon - Dat_Labs_Reposition");
    }
}

void F_CabCon::boxesShow(bool shown, bool locked)
{
    for (QWidget* box : Txt_FixedD) {
        box->setVisible(shown);
        BoxLock(box, locked);
    }
    for (QPlainTextEdit* text : Txt_UsrData) {
        text->setVisible(shown);
        text->setReadOnly(locked);
    }
}

// Reads the name from the box, not the record, so an unsaved name shows too: "Cable Library: NEW
// BLANK ENTRY".
void F_CabCon::CabConCaptionSet() { setWindowTitle(CaptStr + ": " + fixedText(0)); }

void F_CabCon::nameBoxLeft()
{
    auto* name = qobject_cast<QLineEdit*>(Txt_FixedD[0]);
    // editingFinished also comes when the box is left without typing. isModified is true only
    // after an edit by the user, and clearing it below makes the next plain visit do nothing.
    if (!name->isModified())
        return;
    name->setModified(false);
    // Shows the name ahead of saving; Dat_Labs_Reposition later replaces it with the stored one,
    // which also takes it back on undo.
    if (QListWidgetItem* item = lst_CabCon->currentItem())
        item->setText(name->text());
    CabConCaptionSet();
}

// A chosen preset line goes in at the free-text box's caret, in place of its selection.
void F_CabCon::presetChosen(int combo, int item)
{
    QComboBox* presets = Cmb_Presets[std::size_t(combo)];
    QPlainTextEdit* text = Txt_UsrData[std::size_t(combo)];
    if (item >= 0 && !text->isReadOnly()) {
        // The line break puts the caret on a new line, so that presets chosen one after another
        // stack up.
        text->insertPlainText(RTrim(presets->itemText(item)) + u'\n');
        CabConStateSet(true);
    }
    // Back to no choice and disabled until the text box gets the focus again, where eventFilter
    // enables the combo.
    presets->setCurrentIndex(-1);
    presets->setEnabled(false);
}

// ---- states ----

void F_CabCon::CabConStateSet(bool changed)
{
    // The flags from here to textTab_ are what the conditions in registerCommands test, so they
    // must be up to date before the toolbar and menu are applied below.
    DataChanged = changed;
    const dao::RecordsetPtr rows = Dat_Labs->Recordset();
    recordsExist_ = XRSHasRecords(rows.get());
    // recordsExist_ is tested first, so BOF and EOF_ are asked only of a recordset that has
    // records.
    currentEntry_ = recordsExist_ && !rows->BOF() && !rows->EOF_();
    textTab_ = C1Tab_CabCon->currentIndex() != 0;

    ToolbarState& toolbar = states_->toolbar;
    // Starts from the defaults, so no button keeps its state from the previous entry.
    toolbar = ToolbarState();
    toolbar.show(Command::RecordAddNew, !textTab_ && !changed);
    toolbar.show(Command::AllowEdit, editable_);
    toolbar.EditModeOn = Flag(editable_);
    // The same three conditions as saveable in registerCommands; keep the two in step.
    toolbar.show(Command::RecordSave, recordsExist_ && editable_ && changed);
    TBarStateApply(toolbar);

    MenuState& menu = states_->menu;
    // Copy alters nothing and so works on a locked entry too, unlike the commands below.
    menu.enable(Command::EditCopy, currentEntry_);
    menu.enable({Command::EditCut, Command::EditPaste, Command::EditClear}, editable_ && currentEntry_);
    menu.enable(Command::EditUndo, editable_ && currentEntry_ && changed);
    SetMenuBar();
}

// The check mark of Allow Editing; the commands say when they are enabled where they are registered.
void F_CabCon::fillMenuState() { states_->menu.AllowEditChecked = editable_; }

void F_CabCon::SetMenuBar() { states_->applyMenu(); }

// Asks the fields themselves, because the window's DataChanged misses edits that neither the key
// filter nor presetChosen saw, such as a paste from the menu.
bool F_CabCon::boxesChanged() const
{
    return std::any_of(bound_.begin(), bound_.end(), [](const BoundField* field) { return field->DataChanged(); });
}

// ---- commands ----

// Each command with when it is enabled, from where the window stands: the entry, the tab page, the
// edit mode and a change not yet saved.
void F_CabCon::registerCommands()
{
    // Reads the members whenever it is asked, not when it is registered, and so follows the last
    // CabConStateSet.
    const auto saveable = [this] { return recordsExist_ && editable_ && DataChanged; };
    RegisterCommand(*this, Command::RecordSave, LoggedCommand("F_CabCon", Command::RecordSave, [this] { saveEntry(); }),
                    saveable);
    // Undo needs a saveable change and the first page in front.
    RegisterCommand(*this, Command::RecordUndo, LoggedCommand("F_CabCon", Command::RecordUndo, [this] { undoEntry(); }),
                    [this, saveable] { return saveable() && C1Tab_CabCon->currentIndex() == 0; });
    // Does not switch editing on or off: editable_ comes from the entry alone, and the command
    // applies the states again.
    RegisterCommand(*this, Command::AllowEdit,
                    LoggedCommand("F_CabCon", Command::AllowEdit, [this] { CabConStateSet(DataChanged); }),
                    [this] { return editable_; });
    RegisterCommand(*this, Command::RecordAddNew,
                    LoggedCommand("F_CabCon", Command::RecordAddNew, [this] { addEntry(); }),
                    [this] { return !textTab_ && !DataChanged; });
    // An unsaved change has to be saved or undone before the entry can be deleted.
    RegisterCommand(*this, Command::RecordDelete,
                    LoggedCommand("F_CabCon", Command::RecordDelete, [this] { deleteEntry(); }),
                    [this] { return !textTab_ && editable_ && !DataChanged && currentEntry_; });
    // Works from every page and for locked entries too, but not with unsaved changes.
    RegisterCommand(
        *this, Command::PrintReport, [this] { CCDB_PrintCabCon(*this); },
        [this] { return currentEntry_ && !DataChanged; });
    // An edit that changed a box marks the entry changed.
    RegisterTextBoxEditCommands(*this, [this] {
        if (boxesChanged() && !DataChanged)
            CabConStateSet(true);
    });
}

// Moving to the current entry stores the boxes' edits and shows the entry again.
void F_CabCon::saveEntry()
{
    // The Dat_Labs_Reposition that follows clears DataChanged and with it the Save button.
    if (const dao::RecordsetPtr rows = Dat_Labs->Recordset(); XRSHasRecords(rows.get()))
        rows->Move(0);
}

void F_CabCon::undoEntry()
{
    // Refills the boxes from the record. It must come first, as Dat_Labs_Reposition takes the
    // title from the name box; that call then clears DataChanged and restores the list text.
    Dat_Labs->UpdateControls();
    Dat_Labs_Reposition();
}

void F_CabCon::addEntry()
{
    const QString kind = CableMode ? "Cable" : "Connector";
    // The answer is compared with the positions in this list: 0 adds a blank entry, 1 a copy, and
    // anything else ends the command. Without a current entry, position 1 stays empty.
    QStringList captions(16);
    captions[0] = "Add Blank " + kind;
    if (currentEntry_)
        captions[1] = "Add Copy of " + kind + ": " + fixedText(0);
    const qint16 chosen = PopupMenuGroups(captions);
    if (chosen != 0 && chosen != 1)
        return;
    const dao::RecordsetPtr rows = Dat_Labs->Recordset();
    // The new record is built on a clone, so the data control stays on the entry that serves as
    // the source of the copy.
    const dao::RecordsetPtr added = rows->Clone();
    added->AddNew();
    QString name = "NEW BLANK ENTRY";
    if (chosen == 1) {
        if (!XRecSetCopy(*rows, *added)) {
            // Drops the record begun by AddNew, so that a failed copy stores nothing.
            added->CancelUpdate();
            return;
        }
        // Keeps the last 30 characters, so the mark survives and a long name loses its start:
        // "RG58" becomes "RG58 C", while 30 characters plus " C" lose their first two.
        name = (rows->Fields("CCDD").Value().toString() + " C").right(kNameLength);
    }
    // Written after the copy to override what it brought along. CCDUD in particular makes the copy
    // of a locked entry editable.
    added->Fields("CCDDT").setValue(QDateTime::currentDateTime());
    added->Fields("CCDD").setValue(name);
    added->Fields("CCDUD").setValue(-1);
    added->Update();
    // Update does not move to the new record, so its bookmark is needed before the key can be
    // read.
    added->setBookmark(added->LastModified());
    const qint32 key = added->Fields("CCDPC").Value().toInt();
    // Reading the list again puts the new entry at its place by name and selects it by key.
    CCDB_CabConsLoad(*this, key);
    showSelectedEntry();
}

void F_CabCon::deleteEntry()
{
    const QString question =
        "Delete" + QString(CableMode ? " Cable?" : " Connector?") + "\r\n" + fixedText(0) + "\r\nfrom Library";
    if (MsgBox(question, vb::vbYesNo | vb::vbQuestion, CaptStr) != vb::vbYes)
        return;
    const dao::RecordsetPtr rows = Dat_Labs->Recordset();
    try {
        // Only the error for an already deleted record is passed over; any other leaves the method
        // before the list is read again.
        rows->Delete();
    } catch (const VbError& error) {
        // Deleted by another program since it was shown: gone, as asked.
        if (error.Number != dao::err::RecordDeleted)
            throw;
    }
    // After Delete the removed record is still the current one but cannot be read, so the
    // recordset is moved off it. MoveFirst would fail on an empty recordset, hence the count.
    if (rows->RecordCount() > 0)
        rows->MoveFirst();
    CCDB_CabConsLoad(*this, -1);
    showSelectedEntry();
}

void F_CabCon::showSelectedEntry()
{
    if (lst_CabCon->count() == 0)
        return;
    // Setting row 0 shows the entry by signal. A row that is already current would send none, so
    // the click handler is called directly.
    if (lst_CabCon->currentRow() < 0)
        lst_CabCon->setCurrentRow(0);
    else
        lst_CabCon_Click();
}

void F_CabCon::closeEvent(QCloseEvent* event)
{
    // Unsaved edits are stored without asking, while the window and its recordset still exist.
    if (DataChanged)
        TriggerCommand(*this, Command::RecordSave);
    ChildWindow::closeEvent(event);
}
