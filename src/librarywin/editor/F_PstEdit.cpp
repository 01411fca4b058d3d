/*
 * Edits the preset lists of the library, each held as one record of table TCCDPST whose text a
 * data control binds to the text box. Choosing a list moves the recordset to its record; a pending
 * edit is stored on that move, and the Validate handler counts it on the library's change counter.
 * Moves, typing and commands end in PresetStateRefresh, which keeps the flags that the toolbar,
 * the menus and the Save and Undo commands go by. Form_Load has to run before the window is used,
 * since it creates the states_ object that PresetStateRefresh works on.
 */
#include "librarywin/editor/F_PstEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_MainMenu.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_Sync.h"
#include "core/M_XLBoxCBox.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "core/M_XTextBox.h"
#include "library/M_CCDB.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kHelpTopic = 25;
// The most characters the text box takes for a whole list, set in Form_Load.
constexpr int kPresetLength = 12400;

// The lists of the editor: the kind its entry carries, its caption, the preset kind of its
// record and the library change counter a saved change counts on.
struct PresetList {
    qint16 kind;
    const char* caption;
    // The value of CCDPSTM in the list's record, by which the record is found.
    qint16 code;
    // Index into gLibSyncRec.C.
    int counter;
};

// The row order is the order of the combo's entries. Kinds 4 and 5 share the cables counter and 6
// and 7 the connectors counter, so a change of either list of a pair counts on the same one.
const PresetList kPresetLists[] = {
    {3, "End A/End B Termination Attributes", 30, kLibSyncEndAttributes},
    {4, "Cable Techical", 0, kLibSyncCables},
    {5, "Cable Conductors/Pairs", 1, kLibSyncCables},
    {6, "Connector Technical", 10, kLibSyncConnectors},
    {7, "Connector Pins", 11, kLibSyncConnectors},
    {8, "Wiring/Signals", 40, kLibSyncSignals},
};

// Null for a kind outside the table, such as the 0 that currentKind_ starts with, so the result
// needs a check.
const PresetList* ListOfKind(qint32 kind)
{
    for (const PresetList& list : kPresetLists)
        if (list.kind == kind)
            return &list;
    return nullptr;
}

// Finds the list from a stored record: code 11 gives Connector Pins and with it the connectors
// counter.
const PresetList* ListOfCode(qint32 code)
{
    for (const PresetList& list : kPresetLists)
        if (list.code == code)
            return &list;
    return nullptr;
}

}  // namespace

F_PstEdit::F_PstEdit()
{
    setObjectName("F_PstEdit");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Preset Data Editor");
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    buildControls();
    registerCommands();
}

F_PstEdit::~F_PstEdit() = default;

QSize F_PstEdit::sizeHint() const { return {TwipsToPixelsX(6810), TwipsToPixelsY(6210)}; }

void F_PstEdit::buildControls()
{
    QVBoxLayout* layout = LibraryLayoutSetup(*this, kHelpTopic, cmd_local0);

    Cmb_Presets = new QComboBox(this);
    Cmb_Presets->setObjectName("Cmb_Presets");
    Cmb_Presets->setToolTip("Select required Preset to Modify");
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so Form_Load
    // calls the handler itself.
    ConnectAction(Cmb_Presets, &QComboBox::activated, this, [this] { Cmb_Presets_Click(); });
    layout->addWidget(Cmb_Presets);

    Txt_UsrData = new QPlainTextEdit(this);
    Txt_UsrData->setObjectName("Txt_UsrData");
    Txt_UsrData->setToolTip("Preset Data");
    Txt_UsrData->setLineWrapMode(QPlainTextEdit::NoWrap);
    Txt_UsrData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Txt_UsrData, 1);
    // Every key counts as a change, also one the filter drops.
    new KeyCodeFilter(Txt_UsrData, [this](int& keyAscii) {
        XKeyFilterInvalid(keyAscii);
        PresetStateRefresh(true);
    });

    Dat_Presets = new DataControl(this);
    Dat_Presets->setObjectName("Dat_Presets");
    Dat_Presets->hide();
    text_ = Dat_Presets->bind(Txt_UsrData, "CCDCU");
    // Catches changes made without a key, such as a paste from the menu. The signal also comes
    // when a record's text is loaded, hence the question to the bound field whether its data
    // changed.
    connect(Txt_UsrData, &QPlainTextEdit::textChanged, this, [this] {
        if (text_->DataChanged())
            PresetStateRefresh(true);
    });
    connect(Dat_Presets, &DataControl::Validate, this, &F_PstEdit::Dat_Presets_Validate);
    // A record just moved to shows its stored text, so nothing is pending any more.
    connect(Dat_Presets, &DataControl::Reposition, this, [this] { PresetStateRefresh(false); });
    connect(Dat_Presets, &DataControl::Error, this,
            [](const VbError& error, int&) { ELogTrapped(error, "Dat_Presets_Error "); });
}

void F_PstEdit::Form_Load()
{
    // Made before the data control is refreshed: a Reposition signal runs PresetStateRefresh,
    // which uses states_.
    states_ = new ChildMenuStates(this, 13);
    states_->menu.RecordCaption = "Presets";
    states_->refresh = [this] { fillMenuState(); };
    // The kind travels as item data, so the selection below and the click handler don't depend on
    // an entry's position.
    for (const PresetList& list : kPresetLists)
        Cmb_Presets->addItem(list.caption, list.kind);
    FileDataControlSet(*Dat_Presets, gLibPath);
    Dat_Presets->RecordSource = "TCCDPST";
    Dat_Presets->Refresh();
    {
        const QSignalBlocker quiet(Cmb_Presets);
        Cmb_Presets->setCurrentIndex(XCBoxIndexOfItemData(Cmb_Presets, IPSTSelect));
    }
    Cmb_Presets_Click();
    XTextBoxLimit(*Txt_UsrData, kPresetLength);
    PresetStateRefresh(false);
}

// Shows the list of the chosen entry; the list shown so far is saved first when it changed.
void F_PstEdit::Cmb_Presets_Click()
{
    if (Cmb_Presets->currentIndex() < 0)
        return;
    currentKind_ = Cmb_Presets->currentData().toInt();
    const PresetList* list = ListOfKind(currentKind_);
    const dao::RecordsetPtr rows = Dat_Presets->Recordset();
    if (!list || !rows)
        return;
    try {
        const QString criterion = "CCDPSTM = " + QString::number(list->code);
        // Kind 5, for example, has code 1 and searches for "CCDPSTM = 1". The hit becomes the
        // current record, which the bound box then shows.
        rows->FindFirst(criterion);
        if (!rows->NoMatch())
            return;
        // A library without this list gets an empty one, which the user can then fill.
        rows->AddNew();
        rows->Fields("CCDPSTM").setValue(list->code);
        rows->Fields("CCDCU").setValue(QString());
        rows->Update();
        // Rereading the set gives up the position, so the search is repeated to make the new,
        // empty list current.
        rows->Requery();
        rows->FindFirst(criterion);
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_PstEdit - Cmb_Presets_Click");
    }
}

// A list about to be saved counts a change of its kind.
void F_PstEdit::Dat_Presets_Validate(int& action, int& save)
{
    (void)action;
    const dao::RecordsetPtr rows = Dat_Presets->Recordset();
    // Nothing is counted when there is nothing to store, or when no record is current whose code
    // could be read.
    if (save == 0 || !rows || rows->BOF() || rows->EOF_())
        return;
    // The list is told by the record being saved and not by the combo, which already names the
    // next list when the user switches.
    if (const PresetList* list = ListOfCode(rows->Fields("CCDPSTM").Value().toInt())) {
        qint32& counter = gLibSyncRec.C[std::size_t(list->counter)];
        // Added as unsigned, so the counter wraps from 2147483647 to -2147483648 instead of
        // overflowing a signed number.
        counter = qint32(quint32(counter) + 1);
    }
}

// Takes `changed` on the caller's word and stores it for the Save and Undo commands. The menu is
// applied last, after its entries have been set.
void F_PstEdit::PresetStateRefresh(bool changed)
{
    changed_ = changed;
    const dao::RecordsetPtr rows = Dat_Presets->Recordset();
    hasRecords_ = XRSHasRecords(rows.get());
    // hasRecords_ is tested first, so the position is asked only of a set that has records.
    currentRecord_ = hasRecords_ && !rows->BOF() && !rows->EOF_();
    ToolbarState& toolbar = states_->toolbar;
    toolbar.show(Command::AllowEdit, false);
    toolbar.show(Command::RecordSave, hasRecords_ && changed);
    TBarStateApply(toolbar);
    MenuState& menu = states_->menu;
    const bool editing = Txt_UsrData->isVisible() && currentRecord_;
    menu.enable({Command::EditCut, Command::EditCopy, Command::EditPaste, Command::EditClear}, editing);
    menu.enable(Command::EditUndo, editing && changed);
    SetMenuBar();
}

// The editor has no edit mode: Allow Editing stays unchecked (and disabled, as no command of it is
// registered).
void F_PstEdit::fillMenuState() { states_->menu.AllowEditChecked = false; }

void F_PstEdit::SetMenuBar() { states_->applyMenu(); }

void F_PstEdit::registerCommands()
{
    // Save and Undo Changes follow the toolbar's Save button: a change of a list with entries.
    const auto saveable = [this] { return hasRecords_ && changed_; };
    // The condition reads the flags when it is called, so PresetStateRefresh has nothing to
    // register again.
    RegisterCommand(
        *this, Command::RecordSave, [this] { recordCommand(true); }, saveable);
    RegisterCommand(
        *this, Command::RecordUndo, [this] { recordCommand(false); }, saveable);
    RegisterTextBoxEditCommands(*this);
}

void F_PstEdit::recordCommand(bool save)
{
    try {
        const dao::RecordsetPtr rows = Dat_Presets->Recordset();
        if (!XRSHasRecords(rows.get()))
            return;
        if (save) {
            // Setting the bookmark to itself is a move to the same record: it makes the data
            // control store the edit as on any move, while the list stays on show.
            rows->setBookmark(rows->Bookmark());
            // Asked again after the move, so an edit that is still pending keeps Save enabled.
            PresetStateRefresh(text_->DataChanged());
        } else {
            // Fills the box from the record again, which drops what was typed.
            Dat_Presets->UpdateControls();
            PresetStateRefresh(false);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("F_PstEdit", save ? Command::RecordSave : Command::RecordUndo));
    }
}

// Leaving the window stores the list's pending change, as leaving the list does.
void F_PstEdit::closeEvent(QCloseEvent* event)
{
    // Saved before the base class handles the close, as the window deletes itself once closed. The
    // command takes the same path as the Save button.
    if (text_->DataChanged())
        TriggerCommand(*this, Command::RecordSave);
    ChildWindow::closeEvent(event);
}

void PresetEditorShow(qint16 preset)
{
    if (!gLibReady)
        return;
    if (!gPresetForm) {
        auto* editor = new F_PstEdit;
        // Set before Form_Load, which reads it once. An editor that is already open skips this
        // block and keeps its list.
        editor->IPSTSelect = preset;
        editor->Form_Load();
        gPresetForm = editor;
    }
    LibraryWindowShow(*gPresetForm);
}
