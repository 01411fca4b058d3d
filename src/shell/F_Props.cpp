/*
 * Shows and edits the properties of the database in slot IMyIndex, which must be set before the
 * window is first shown. The constructor only builds the tab pages; the first show event loads
 * them from the row of table C and from the slot record gDBSlots, and each later activation
 * refreshes just the lock state and the file details. Edits stay in the controls until done, which
 * writes the row and then copies the values to the slot record. Locking and unlocking are the
 * exception and change the slot record at once. After a failure failed_ blocks saving and the
 * window closes itself.
 */
#include "shell/F_Props.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_SystemFileinfo.h"
#include "core/M_XScreen.h"
#include "layouts/M_Layout.h"
#include "library/FM_Browse.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "shell/ViewLock.h"
#include "stock/FM_LabType.h"
#include "platform/ui/ControlAction.h"

namespace {

// Width and height are in twips; the constructor converts them to pixels for the fixed window
// size.
constexpr int kWidth = 8880;
constexpr int kHeight = 7350;
constexpr qint32 kBackColour = XRGB(192, 192, 192);
constexpr int kNotesMaxLength = 16384;
constexpr int kPermissionNotesMaxLength = 255;
// lock and unlock both cut the entered text to this length, so the two must go on using the same
// limit or a longer password would no longer match.
constexpr int kPasswordMaxLength = 30;
constexpr qint16 kHelpTopic = 27;

// The column of table C and the member of the slot record of each permission box, by box index.
struct Permission {
    const char* column;
    // A pointer to the member, so that one loop can set the matching field of whichever slot
    // record it is applied to.
    qint16 DBSlotInfo::*member;
};
// The position here is the box number used for Chk_Per and in the groups of createPermissionsPage.
// Box 5, for instance, is the Add box of Layouts and belongs to PUZZBA. Moving an entry without
// renumbering the groups would tie a tick to another column.
constexpr std::array<Permission, 10> kPermissions = {{
    {"PUZZAA", &DBSlotInfo::PUZZAA},
    {"PUZZAE", &DBSlotInfo::PUZZAE},
    {"PUZZAD", &DBSlotInfo::PUZZAD},
    {"PUZZBD", &DBSlotInfo::PUZZBD},
    {"PUZZBE", &DBSlotInfo::PUZZBE},
    {"PUZZBA", &DBSlotInfo::PUZZBA},
    {"PUZZTE", &DBSlotInfo::PUZZTE},
    {"PUZZTA", &DBSlotInfo::PUZZTA},
    {"PUZZTD", &DBSlotInfo::PUZZTD},
    {"PUZZSE", &DBSlotInfo::PUZZSE},
}};
// The column of table C of each permission notes box, by box index.
constexpr std::array<const char*, 4> kPermissionNotes = {"PUZZAN", "PUZZBN", "PUZZTN", "PUZZSCN"};
constexpr const char* kNotesColumn = "SZZGN";
constexpr const char* kLockColumn = "PUZZSP";

// The position in this list is the number kept in the slot's DZZVW, so 3 stands for "Equipment".
// New entries belong at the end, and "None" must stay first because the Temp Store shows only the
// first entry.
const QStringList kDefaultViews = {"None",   "Single Vosta Label", "Multiple Vosta Labels", "Equipment", "Zepora",
                                   "NoteIts"};
// The position is the number kept in the slot's DZZFLO. A stored number outside the list is shown
// as kFlowAToB.
const QStringList kSignalFlows = {"A To/From B", "A to B", "B to A"};
constexpr int kFlowAToB = 1;

QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// The length of a text box's text as last loaded or accepted.
constexpr char kAcceptedLength[] = "acceptedLength";

// The document's character count includes its closing paragraph mark, so an empty box counts 1 and
// the result is 0.
int textLength(const QPlainTextEdit* box) { return box->document()->characterCount() - 1; }

// Typing and pasting may not take the text past `maxLength`: what goes past it is taken back
// from just before the cursor, where it went in.  A longer text loaded from the database keeps
// its length, and takes nothing more.
void limitTyping(QPlainTextEdit* box, int maxLength)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const int length = textLength(box);
        const int accepted = box->property(kAcceptedLength).toInt();
        // Both conditions are needed: a text over the limit may still be shortened, and only
        // growth past the last accepted length is undone.
        if (length > maxLength && length > accepted) {
            QTextCursor cursor = box->textCursor();
            // With a limit of 255 and 250 accepted, pasting 20 characters gives 270, and min(15,
            // 20) takes back 15. With a loaded text of 300, typing one more gives 301, and min(46,
            // 1) takes back only that one.
            const int excess = std::min(length - maxLength, length - accepted);
            cursor.setPosition(std::max(0, cursor.position() - excess), QTextCursor::KeepAnchor);
            // The removal changes the text and so runs this handler again; that inner run records
            // the new length, which is why the outer one returns without doing so.
            cursor.removeSelectedText();
            return;
        }
        // Deleting lowers the accepted length too: a loaded text of 300 cut to 290 can't grow past
        // 290 again while it is over the limit of 255.
        box->setProperty(kAcceptedLength, length);
    });
}

// Shows a stored text whole, whatever the typing limit of the box.
void loadText(QPlainTextEdit* box, const QString& text)
{
    // Keeps the typing limit's handler from running on the stored text. As the handler then
    // records nothing, the accepted length has to be set by hand below; otherwise the next
    // keystroke would be judged against the length of an earlier text.
    const QSignalBlocker quiet(box);
    box->setPlainText(text);
    box->setProperty(kAcceptedLength, textLength(box));
}

// A multi-line box with both scroll bars that takes at most `maxLength` typed characters.
QPlainTextEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A limit of 0 means none; the read-only info box uses it.
    if (maxLength > 0)
        limitTyping(box, maxLength);
    return box;
}

// The label fills its own background, because the white Window colour of its palette would
// otherwise not be painted.
QLabel* whiteLabel(QWidget* parent, const QString& name, const QString& tip)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setToolTip(tip);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    return label;
}

// A check box's value as the check-box helpers take it: 1 ticked, 0 not.
qint32 checkValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// Sets the WindowText role, the one a QLabel draws its text with.
void setTextColour(QWidget* widget, qint32 colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, XColourToQColor(colour));
    widget->setPalette(palette);
}

}  // namespace

// The window flags ask for a title bar but no close button. Escape still ends the dialog, through
// reject and from there the overridden done, so it saves in the same way as the Close button.
F_Props::F_Props(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("F_Props");
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, XColourToQColor(kBackColour));
    setPalette(grey);
    setFixedSize(TwipsToPixelsX(kWidth), TwipsToPixelsY(kHeight));
    createControls();
}

F_Props::~F_Props() = default;

void F_Props::createControls()
{
    Dat_Admin = new DataControl(this);
    Dat_Admin->setObjectName("Dat_Admin");
    Dat_Admin->hide();
    // A data error during Refresh arrives here while formLoad is still running. dataError sets
    // failed_, which formLoad tests straight after the Refresh.
    connect(Dat_Admin, &DataControl::Error, this, [this](const VbError& error, int& response) {
        response = vb::vbDataErrContinue;
        dataError(error);
    });

    C1Tab_Main = new QTabWidget(this);
    C1Tab_Main->setObjectName("C1Tab_Main");
    // Narrow tab margins keep all five captions in view across the window's width.
    C1Tab_Main->setStyleSheet("QTabBar::tab { padding: 4px 5px; }");
    C1Tab_Main->addTab(createInfoPage(), "Database Info");
    C1Tab_Main->addTab(createNotesPage(), "Project Notes");
    C1Tab_Main->addTab(createPermissionsPage(), "Add, Edit, Delete Permissions");
    C1Tab_Main->addTab(createDefaultsPage(), "Defaults");
    C1Tab_Main->addTab(createLockingPage(), "Security/Locking");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = {"&Close", "&Help"};
    for (int i = 0; i < 2; ++i) {
        Cmd_Action[i] = new QPushButton(captions[i], this);
        Cmd_Action[i]->setObjectName(indexed("Cmd_Action", i));
        // Without this, Enter pressed elsewhere in the dialog could trigger a button.
        Cmd_Action[i]->setAutoDefault(false);
        buttons->addWidget(Cmd_Action[i]);
    }
    connect(Cmd_Action[0], &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Cmd_Action[1], &QPushButton::clicked, this, [] { HelpShowTopic(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(C1Tab_Main, 1);
    layout->addLayout(buttons);
}

QWidget* F_Props::createInfoPage()
{
    auto* page = new QWidget;
    txt_dbinfo = textBox(page, "txt_dbinfo", 0);
    txt_dbinfo->setReadOnly(true);
    txt_dbinfo->setFrameShape(QFrame::NoFrame);
    QPalette tip = txt_dbinfo->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    txt_dbinfo->setPalette(tip);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(txt_dbinfo);
    return page;
}

QWidget* F_Props::createNotesPage()
{
    auto* page = new QWidget;
    Txt_Notes = textBox(page, "Txt_Notes", kNotesMaxLength);
    Txt_Notes->setToolTip("Any Notes about this Database");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Txt_Notes);
    return page;
}

QWidget* F_Props::createPermissionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setColumnStretch(4, 1);
    struct Group {
        const char* caption;
        std::vector<std::pair<int, const char*>> boxes;
        int notes;
    };
    // The numbers are box and notes indexes, not display positions, so groups can be rearranged on
    // the page without touching the stored columns. Together they must cover all ten boxes and all
    // four notes boxes, since loading and saving loop over the whole arrays and would meet a null
    // pointer at a gap.
    const Group groups[] = {
        {"Vosta Labels", {{0, "Add"}, {1, "Edit"}, {2, "Delete"}}, 0},
        {"Equip & Sig", {{7, "Add"}, {6, "Edit"}, {8, "Delete"}}, 2},
        {"Schematic", {{9, "Edit"}}, 3},
        {"Layouts", {{5, "Add"}, {4, "Edit"}, {3, "Delete"}}, 1},
    };
    int row = 0;
    for (const Group& group : groups) {
        auto* caption = new QLabel(group.caption, page);
        QFont underlined = caption->font();
        underlined.setUnderline(true);
        caption->setFont(underlined);
        layout->addWidget(caption, row++, 0, 1, 5);
        int column = 0;
        for (const auto& [index, text] : group.boxes) {
            Chk_Per[index] = new QCheckBox(text, page);
            Chk_Per[index]->setObjectName(indexed("Chk_Per", index));
            layout->addWidget(Chk_Per[index], row, column++, Qt::AlignTop);
        }
        // A reference to the array element, so that the assignment below fills the member itself.
        QPlainTextEdit*& notes = Txt_Per[group.notes];
        notes = textBox(page, indexed("Txt_Per", group.notes), kPermissionNotesMaxLength);
        notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Notes start in column 3 in every group, even beside the single box of Schematic, so that
        // the notes boxes line up. Column 4 takes the spare width.
        layout->addWidget(notes, row++, 3, 1, 2);
    }
    return page;
}

QWidget* F_Props::createDefaultsPage()
{
    // The combo boxes stay empty here; formLoad fills them, because the list of views depends on
    // whether the slot is the Temp Store.
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setColumnStretch(1, 1);
    const char* const captions[] = {"Default Layout", "Default Vosta Label"};
    const char* const labelTips[] = {"Current Default Vosta Label Layout used when Adding Vosta Labels",
                                     "Current Default Vosta Label Type used when Adding Vosta Labels"};
    const char* const buttonTips[] = {"Select Default Layout", "Select Default Vosta Label Type"};
    for (int i = 0; i < 2; ++i) {
        layout->addWidget(new QLabel(captions[i], page), i, 0);
        Lbl_DefData[i] = whiteLabel(page, indexed("Lbl_DefData", i), labelTips[i]);
        layout->addWidget(Lbl_DefData[i], i, 1);
        Cmd_Opts[i] = new QPushButton("..", page);
        Cmd_Opts[i]->setObjectName(indexed("Cmd_Opts", i));
        Cmd_Opts[i]->setToolTip(buttonTips[i]);
        Cmd_Opts[i]->setAutoDefault(false);
        Cmd_Opts[i]->setFixedWidth(Cmd_Opts[i]->fontMetrics().horizontalAdvance("....") + 12);
        layout->addWidget(Cmd_Opts[i], i, 2);
    }
    ConnectAction(Cmd_Opts[0], &QPushButton::clicked, this, [this] { chooseDefaultLayout(); });
    connect(Cmd_Opts[1], &QPushButton::clicked, this, &F_Props::chooseDefaultStock);

    Cmb_DefaultView = new QComboBox(page);
    Cmb_DefaultView->setObjectName("Cmb_DefaultView");
    Cmb_DefaultView->setToolTip("Vosta Label View Displayed when Database Opened");
    layout->addWidget(new QLabel("Default View", page), 2, 0);
    layout->addWidget(Cmb_DefaultView, 2, 1);

    layout->addWidget(new QLabel("Multiple Vosta Label View Properrties:", page), 3, 0, 1, 3);
    const char* const gridCaptions[] = {"Fit All Grid Columns inside Window", "Alternate Colour for Grid Rows"};
    for (int i = 0; i < 2; ++i) {
        Chk_GridMode[i] = new QCheckBox(gridCaptions[i], page);
        Chk_GridMode[i]->setObjectName(indexed("Chk_GridMode", i));
        layout->addWidget(Chk_GridMode[i], 4 + i, 1, 1, 2);
    }

    Cmb_DefFlow = new QComboBox(page);
    Cmb_DefFlow->setObjectName("Cmb_DefFlow");
    Cmb_DefFlow->setToolTip("Defaul Signal Flow when blank Vosta Label Added");
    layout->addWidget(new QLabel("Default Signal Flow", page), 6, 0);
    layout->addWidget(Cmb_DefFlow, 6, 1);
    layout->setRowStretch(7, 1);
    return page;
}

QWidget* F_Props::createLockingPage()
{
    auto* page = new QWidget;
    sspan_auto = new QFrame(page);
    sspan_auto->setObjectName("sspan_auto");
    sspan_auto->setFrameShape(QFrame::Panel);
    sspan_auto->setFrameShadow(QFrame::Raised);
    auto* panel = new QGridLayout(sspan_auto);
    panel->setColumnStretch(0, 1);
    panel->addWidget(new QLabel("Database Mode", sspan_auto), 0, 0, 1, 2);

    lbl_lockstat = whiteLabel(sspan_auto, "lbl_lockstat", QString());
    QFont bold = lbl_lockstat->font();
    bold.setBold(true);
    lbl_lockstat->setFont(bold);
    lbl_lockstat->setAlignment(Qt::AlignCenter);
    // A starting text only; lockDisplayRefresh replaces text, colour and button caption when the
    // window is activated.
    lbl_lockstat->setText("Database Mode: LOCKED");
    setTextColour(lbl_lockstat, XRGB(255, 0, 0));
    panel->addWidget(lbl_lockstat, 1, 0);

    cmd_lock = new QPushButton("Unlock", sspan_auto);
    cmd_lock->setObjectName("cmd_lock");
    cmd_lock->setAutoDefault(false);
    connect(cmd_lock, &QPushButton::clicked, this, &F_Props::lockClicked);
    panel->addWidget(cmd_lock, 1, 1);

    const char* const modes[] = {"Normal Mode (All Database operations permitted)",
                                 "View Mode (Database cannot be changed)"};
    for (int i = 0; i < 2; ++i) {
        opt_lockmode[i] = new QRadioButton(modes[i], sspan_auto);
        opt_lockmode[i]->setObjectName(indexed("opt_lockmode", i));
        panel->addWidget(opt_lockmode[i], 2 + i, 0, 1, 2);
        // clicked comes only from the user, not from setChecked, so checking a button in code
        // leaves the permission boxes alone. Clicking Normal while it is already chosen does run
        // modeStep and ticks every permission again.
        connect(opt_lockmode[i], &QRadioButton::clicked, this, [this, i] { modeStep(i == 1); });
    }
    opt_lockmode[0]->setChecked(true);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sspan_auto);
    layout->addStretch();
    return page;
}

// Loading waits for the first show because IMyIndex is set after construction. loaded_ is set
// before formLoad runs, so a further show event doesn't load again and overwrite edits.
void F_Props::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    formLoad();
    if (!failed_)
        formActivate();
}

// Returning from another window or a message box refreshes the lock display and the file details,
// but not the editable fields, so unsaved edits survive.
void F_Props::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && loaded_ && !failed_)
        formActivate();
}

// The order matters: the data control must be bound to the slot's database and refreshed before
// the row can be read, and the view mode step must follow readSystemRow because it overrides the
// ticks read there. Any exception is logged, reported and ends in closing without saving.
void F_Props::formLoad()
{
    try {
        XFormCentre(this);
        const DBSlotInfo& slot = gDBSlots[IMyIndex];
        SlotDataControlSet(*Dat_Admin, IMyIndex);
        Dat_Admin->RecordSource = "C";
        Dat_Admin->Refresh();
        if (failed_)
            return;
        readSystemRow();
        // Fills sync_, which copyToSlotRecord later hands to SYNC_Bump when it announces the
        // change.
        SYNC_GetAll(IMyIndex, sync_);

        if (IMyIndex == kTempStoreSlot) {
            // The Temp Store keeps every permission and no mode or lock of its own.
            opt_lockmode[0]->setChecked(true);
            for (QCheckBox* box : Chk_Per)
                box->setEnabled(false);
            sspan_auto->setEnabled(false);
            Cmb_DefaultView->addItem(kDefaultViews.first());
            Cmb_DefaultView->setCurrentIndex(0);
            Cmb_DefaultView->setEnabled(false);
        } else {
            Cmb_DefaultView->addItems(kDefaultViews);
            // A stored number outside the list falls back to 0, "None", rather than leaving the
            // combo box without a selection, whose index -1 would be written back on closing.
            Cmb_DefaultView->setCurrentIndex(slot.DZZVW >= 0 && slot.DZZVW < kDefaultViews.size() ? slot.DZZVW : 0);
            opt_lockmode[slot.DZZMOD ? 1 : 0]->setChecked(true);
            // modeStep is called by hand since setChecked emits no clicked signal. It is left out
            // in Normal mode because it would tick every box and wipe out the permissions just
            // read from the row.
            if (slot.DZZMOD)
                modeStep(true);
        }
        Cmb_DefFlow->addItems(kSignalFlows);
        Cmb_DefFlow->setCurrentIndex(slot.DZZFLO >= 0 && slot.DZZFLO < kSignalFlows.size() ? slot.DZZFLO : kFlowAToB);

        Lbl_DefData[0]->setText(slot.SZZDLA);
        Lbl_DefData[1]->setText(slot.SZZDCL);
        // Set once here, so that an unsaved tick survives a visit to another dialog.
        Chk_GridMode[0]->setChecked(XBoolToCheck(slot.DZZFIT) == 1);
        Chk_GridMode[1]->setChecked(XBoolToCheck(slot.DZZALT) == 1);
    } catch (const std::exception& error) {
        ELogTrapped(error, "FM_ADmin Load form");
        MsgBox("error loading permisions", vb::vbOKOnly);
        closeAfterFailure();
    }
}

void F_Props::formActivate()
{
    lockDisplayRefresh();
    txt_dbinfo->setPlainText(getFileinfo(gDBSlots[IMyIndex].Path).replace("\r\n", "\n"));
}

// Reads the current row of table C, so the data control must have been refreshed successfully. Any
// number other than 0 counts as a granted permission.
void F_Props::readSystemRow()
{
    dao::Recordset& row = *Dat_Admin->Recordset();
    loadText(Txt_Notes, row.Fields(kNotesColumn).Value().toString());
    for (size_t i = 0; i < Txt_Per.size(); ++i)
        loadText(Txt_Per[i], row.Fields(kPermissionNotes[i]).Value().toString());
    for (size_t i = 0; i < Chk_Per.size(); ++i)
        Chk_Per[i]->setChecked(row.Fields(kPermissions[i].column).Value().toInt() != 0);
}

// Writes notes and permissions to the current row and tells whether that worked. The default view,
// signal flow, grid choices, mode and lock aren't part of this row update; they live in the slot
// record.
bool F_Props::writeSystemRow()
{
    const dao::RecordsetPtr row = Dat_Admin->Recordset();
    try {
        row->Edit();
        row->Fields(kNotesColumn).setValue(Txt_Notes->toPlainText());
        for (size_t i = 0; i < Txt_Per.size(); ++i)
            row->Fields(kPermissionNotes[i]).setValue(Txt_Per[i]->toPlainText());
        for (size_t i = 0; i < Chk_Per.size(); ++i)
            row->Fields(kPermissions[i].column).setValue(Chk_Per[i]->isChecked() ? -1 : 0);
        row->Update();
        return true;
    } catch (const VbError& error) {
        // Edit itself may have been what failed, so the pending change is cancelled only if one is
        // open.
        if (row->EditMode() != dao::dbEditNone)
            row->CancelUpdate();
        dataError(error);
        return false;
    }
}

// Runs only after the row was written, so the slot's permissions don't run ahead of the table.
void F_Props::copyToSlotRecord()
{
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    // The Temp Store's boxes are disabled and its permissions in the slot record stay as they are.
    if (IMyIndex != kTempStoreSlot) {
        for (size_t i = 0; i < Chk_Per.size(); ++i)
            slot.*kPermissions[i].member = Chk_Per[i]->isChecked() ? -1 : 0;
    }
    slot.DZZFIT = XCheckToBool(checkValue(Chk_GridMode[0]));
    slot.DZZALT = XCheckToBool(checkValue(Chk_GridMode[1]));
    slot.DZZMOD = viewMode_ ? -1 : 0;
    slot.DZZVW = qint16(Cmb_DefaultView->currentIndex());
    slot.SZZDLA = Lbl_DefData[0]->text();
    slot.SZZDCL = Lbl_DefData[1]->text();
    slot.DZZFLO = Cmb_DefFlow->currentIndex();
    // Comes last, so that the slot record already holds the new values when the change is
    // announced.
    SYNC_Bump(kSyncProperties, IMyIndex, sync_);
}

// The result isn't looked at: Close and Escape both save. closing_ lets the save run once, even
// when a failed write schedules a second call through closeAfterFailure. An unloaded or failed
// window writes nothing, since its controls don't hold the database's values.
void F_Props::done(int result)
{
    if (!closing_) {
        closing_ = true;
        if (!failed_ && loaded_ && writeSystemRow()) {
            try {
                copyToSlotRecord();
            } catch (const std::exception& error) {
                ELogTrapped(error, "F_Props Unload");
            }
        }
    }
    QDialog::done(result);
}

// The window cannot close while it is being shown, so it closes once the event loop runs.
void F_Props::closeAfterFailure()
{
    // Set at once, not in the timer, so that formLoad stops, later activations are ignored and
    // done skips saving.
    failed_ = true;
    // With this window as the timer's context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

// Reached both from the data control's Error signal and from a failed write in writeSystemRow.
void F_Props::dataError(const VbError& error)
{
    ELogTrapped(error, "Data Admin Error");
    closeAfterFailure();
}

void F_Props::lockDisplayRefresh()
{
    lbl_lockstat->show();
    cmd_lock->show();
    // The database counts as locked exactly while PUZZSP holds a text; no separate flag exists.
    const bool locked = !gDBSlots[IMyIndex].PUZZSP.isEmpty();
    lbl_lockstat->setText(locked ? "Database Mode: LOCKED" : "Database Mode: UNLOCKED");
    setTextColour(lbl_lockstat, locked ? XRGB(255, 0, 0) : XRGB(0, 192, 0));
    cmd_lock->setText(locked ? "Un-Lock" : "Lock");
    // The tag names what the next click does: "U" unlocks, "L" locks. lockClicked goes by it and
    // not by the caption, so captions can be reworded freely.
    cmdLockTag_ = locked ? "U" : "L";
    for (QRadioButton* option : opt_lockmode)
        option->setEnabled(!locked);
}

// View mode takes every permission away; Normal mode grants them all again.
void F_Props::modeStep(bool view)
{
    viewMode_ = view;
    for (QCheckBox* box : Chk_Per) {
        box->setChecked(!view);
        box->setEnabled(!view);
    }
    for (QPlainTextEdit* notes : Txt_Per)
        notes->setEnabled(!view);
    Txt_Notes->setEnabled(!view);
}

// Before the first lockDisplayRefresh the tag matches neither case and a click does nothing.
void F_Props::lockClicked()
{
    if (cmdLockTag_ == "L")
        lock();
    else if (cmdLockTag_ == "U")
        unlock();
}

// Every check comes before the single assignment near the end, so cancelling or failing at any
// step leaves the database unlocked.
void F_Props::lock()
{
    if (MsgBox("Are you sure you wish to Lock this Database.\r\n", vb::vbOKCancel | vb::vbQuestion, "Lock Database")
        != vb::vbOK) {
        XPrompt(true, "Lock Aborted!");
        return;
    }
    const QString answer =
        PasswordBox("Enter a 30 Character Password.\r\nPlease write it down somewhere safe!", "Lock Database")
            .trimmed();
    if (answer.isEmpty()) {
        XPrompt(true, "Invalid Password - Lock Aborted!");
        return;
    }
    // An entry of 35 characters is cut to its first 30, and the question below shows the text as
    // it will be used.
    const QString password = answer.left(kPasswordMaxLength);
    if (MsgBox("Your PASSWORD is:\r\n" + password + "\r\n\r\nLock Database with this Password.\r\n",
               vb::vbOKCancel | vb::vbQuestion, "Lock Database with Password")
        != vb::vbOK) {
        XPrompt(true, "Lock Aborted!");
        return;
    }
    // The lock text needs kViewLockLength characters; a database whose column is narrower couldn't
    // hold it, so locking is refused here.
    const qint32 room = Dat_Admin->Recordset()->Fields(kLockColumn).Size();
    if (room < kViewLockLength) {
        MsgBox("This Database has no room to store a Password.\r\nThe Database stays unlocked.",
               vb::vbOKOnly | vb::vbExclamation, "Lock Database");
        XPrompt(true, "Lock Aborted!");
        return;
    }
    gDBSlots[IMyIndex].PUZZSP = ViewLockHash(password);
    lockDisplayRefresh();
}

// Trims and cuts the entry exactly as lock does, so the same typing gives the same password. An
// empty or wrong entry leaves the lock in place.
void F_Props::unlock()
{
    const QString answer = PasswordBox("Enter your 30 Character Password.", "Un-Lock Database").trimmed();
    if (answer.isEmpty()) {
        XPrompt(true, "Un-Lock Aborted!");
        return;
    }
    if (!ViewLockMatches(gDBSlots[IMyIndex].PUZZSP, answer.left(kPasswordMaxLength))) {
        XPrompt(true, "Incorrect Password - Un-Lock Aborted!");
        return;
    }
    gDBSlots[IMyIndex].PUZZSP.clear();
    lockDisplayRefresh();
}

// Changes only the label; the choice reaches the slot record when the window closes. Cancelling
// the list keeps the present layout.
void F_Props::chooseDefaultLayout()
{
    try {
        FM_Browse list(this);
        LayShowList(list, IMyIndex);
        if (!list.OCancel)
            Lbl_DefData[0]->setText(list.OSelection);
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_Props Select Layout");
    }
}

void F_Props::chooseDefaultStock()
{
    FM_LabType picker(this);
    // CurLabTxt works both ways: it hands the present type to the picker and carries the chosen
    // one back.
    picker.CurLabTxt = Lbl_DefData[1]->text();
    picker.exec();
    if (!picker.Cancel)
        Lbl_DefData[1]->setText(picker.CurLabTxt);
}
