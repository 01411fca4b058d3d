/*
 * Builds the add dialog's controls in code, presets them from the slot record and, on Ok, writes
 * the choices back there for the caller to act on. LabelAddAsk hands over the recordset and
 * database, then RecordDialogCancelled sets the slot inputs and runs Form_Load before showing the
 * dialog. Edits in the Cable ID boxes and lists flow through preview into cid_, which accept
 * stores as the slot's template when a new Cable ID is wanted. The loaded_ flag keeps values set
 * by the code itself from flowing back into cid_ half filled.
 */
#include "labels/base/FM_AddLab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/DialogButtons.h"
#include "labels/base/M_CLFieldCombos.h"
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/FM_Unique.h"
#include "labels/cid/M_CIDNumCheck.h"
#include "platform/dao/Recordset.h"
#include "recwin/M_FieldBrowse.h"

namespace {

// A copy of the window's recordset standing on its current label, for the increment/decrement
// dialog's before and after texts; none when there is no current label.
dao::RecordsetPtr CloneOnCurrentLabel(dao::Recordset* rs)
{
    // Before the first or after the last row there is no current record, and so no bookmark to
    // take.
    if (!rs || rs->BOF() || rs->EOF_())
        return {};
    // The clone has a position of its own, so the window's recordset stays on its label while the
    // setup dialog works with the copy.
    dao::RecordsetPtr clone = rs->Clone();
    clone->setBookmark(rs->Bookmark());
    return clone;
}

QString Red(bool red) { return red ? QStringLiteral("color: #FF0000") : QString(); }

}  // namespace

// Builds and connects the controls but reads no settings: the slot is not known yet, so everything
// that depends on IMyIndex waits for Form_Load.
FM_AddLab::FM_AddLab(QWidget* parent) : QDialog(parent)
{
    // The parts are made in the order the focus moves through them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildCountRow());
    layout->addWidget(buildAdvancedBox());
    layout->addWidget(buildCidBox());
    Cmd_Actions = OkCancelHelp(this, layout, 14);
    Cmd_Actions[0]->setDefault(true);  // Enter adds, whichever box holds the focus
    // Connected before Form_Load fills the box, so that a remembered count above 1 is highlighted
    // from the start.
    connect(Txt_AddCount, &QLineEdit::textChanged, this, &FM_AddLab::countChanged);
}

QHBoxLayout* FM_AddLab::buildCountRow()
{
    auto* countRow = new QHBoxLayout;
    auto* countLabel = new QLabel(QStringLiteral("ADD:"), this);
    countLabel->setToolTip(QStringLiteral("Add Vosta Labels to Database"));
    Txt_AddCount = new QLineEdit(this);
    Txt_AddCount->setToolTip(QStringLiteral("Number of Vosta Labels to Add"));
    Txt_AddCount->setAlignment(Qt::AlignRight);
    // Three characters and a range of 0 to 999 keep the count well inside the qint16 that accept
    // narrows it to.
    Txt_AddCount->setMaxLength(3);
    Txt_AddCount->setValidator(new QIntValidator(0, 999, Txt_AddCount));
    Txt_AddCount->setAutoFillBackground(true);
    countRow->addWidget(countLabel);
    countRow->addWidget(Txt_AddCount);
    // Radio buttons exclude each other among the children of one parent, so this box keeps the
    // three add options independent of the Cable ID source pair.
    auto* options = new QGroupBox(this);
    options->setToolTip(QStringLiteral("Select Vosta Labels to Add"));
    auto* optionsLayout = new QVBoxLayout(options);
    const char* optionCaptions[] = {"&Blank Vosta Labels", "Copy of C&urrent Vosta Label",
                                    "Copy of &Highlighted Vosta Labels"};
    const char* optionTips[] = {"Add a New/Blank Vosta Label", "Add Copy of Current Vosta Label",
                                "Add Copy of Highlighted Vosta Labels"};
    for (int i = 0; i < 3; ++i) {
        Opt_AddOpt[size_t(i)] = new QRadioButton(QString::fromLatin1(optionCaptions[i]), options);
        Opt_AddOpt[size_t(i)]->setToolTip(QString::fromLatin1(optionTips[i]));
        optionsLayout->addWidget(Opt_AddOpt[size_t(i)]);
        // The signal comes from the button going off as well as from the one going on; reacting to
        // the latter alone runs addOptionChosen once per change, with the new index.
        connect(Opt_AddOpt[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                addOptionChosen(i);
        });
    }
    countRow->addWidget(options);
    return countRow;
}

QGroupBox* FM_AddLab::buildAdvancedBox()
{
    Frm_Misc = new QGroupBox(QStringLiteral("ADVANCED: Auto Numbering and Unique"), this);
    Frm_Misc->setToolTip(QStringLiteral("Advanced Add Options"));
    auto* miscLayout = new QHBoxLayout(Frm_Misc);
    Chk_IncDec = new QCheckBox(QStringLiteral("A&pply INC/DEC during Add"), Frm_Misc);
    Cmd_SetUp[0] = new QPushButton(QStringLiteral("&Setup"), Frm_Misc);
    Cmd_SetUp[0]->setToolTip(QStringLiteral("Setup Increment/Decrement (INC/DEC) Processing "));
    Cmd_SetUp[1] = new QPushButton(QStringLiteral("Set Unique &Attributes"), Frm_Misc);
    Cmd_SetUp[1]->setToolTip(QStringLiteral("Set Unique Status"));
    miscLayout->addWidget(Chk_IncDec);
    miscLayout->addWidget(Cmd_SetUp[0]);
    miscLayout->addWidget(Cmd_SetUp[1]);
    connect(Chk_IncDec, &QCheckBox::toggled, this, [this](bool on) { Chk_IncDec->setStyleSheet(Red(on)); });
    // Confirming the setup also ticks the apply box, while cancelling leaves the tick as it was.
    // The clone is made at each click and belongs to that one call.
    connect(Cmd_SetUp[0], &QPushButton::clicked, this, [this] {
        const bool cancelled = IncDecOptionsShow(CloneOnCurrentLabel(rs), IMyIndex, this);
        if (!Chk_IncDec->isChecked() && !cancelled)
            Chk_IncDec->setChecked(true);
    });
    connect(Cmd_SetUp[1], &QPushButton::clicked, this, [this] { UniqueOptionsShow(IMyIndex, this); });

    return Frm_Misc;
}

QGroupBox* FM_AddLab::buildCidBox()
{
    Frm_CID = new QGroupBox(QStringLiteral("Cable Identification Code (CID)"), this);
    Frm_CID->setToolTip(QStringLiteral("Cable Identification Code (CID) Options"));
    auto* cidLayout = new QVBoxLayout(Frm_CID);
    auto* sourceRow = new QHBoxLayout;
    Opt_CIDSource[0] = new QRadioButton(QStringLiteral("Set New CID"), Frm_CID);
    Opt_CIDSource[0]->setToolTip(QStringLiteral("Create a New CID"));
    Opt_CIDSource[1] = new QRadioButton(QStringLiteral("Keep Existing Vosta Label's CID"), Frm_CID);
    Opt_CIDSource[1]->setToolTip(QStringLiteral("Use Exising CID"));
    for (QRadioButton* source : Opt_CIDSource) {
        sourceRow->addWidget(source);
        // Neither button is checked until Form_Load, so sourceChosen does not run before the
        // controls it touches, some of them made further down, exist.
        connect(source, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                sourceChosen();
        });
    }
    cidLayout->addLayout(sourceRow);
    // Frm_CID has to exist by now, as the editor's boxes and lists take it as their parent.
    cidLayout->addLayout(buildCidEditor());
    auto* nextRow = new QHBoxLayout;
    Cmd_CidNext = new QPushButton(QStringLiteral("Get Next Highest Number"), Frm_CID);
    Cmd_CidNext->setToolTip(QStringLiteral("Search Database for Highest Number"));
    connect(Cmd_CidNext, &QPushButton::clicked, this, &FM_AddLab::nextHighestNumber);
    // One browse button serves all four boxes. The event filter stores the index of the box that
    // last got the focus in the "box" property, and the click reads it back, so moving on to the
    // button itself does not lose the box. It stays hidden until a box has had the focus.
    cmd_Option = new QToolButton(Frm_CID);
    cmd_Option->setText(QStringLiteral(".."));
    cmd_Option->setToolTip(QStringLiteral("Local Options"));
    cmd_Option->hide();
    connect(cmd_Option, &QToolButton::clicked, this, [this] { browse(cmd_Option->property("box").toInt()); });
    nextRow->addWidget(Cmd_CidNext);
    nextRow->addWidget(cmd_Option);
    cidLayout->addLayout(nextRow);
    Chk_NextCID = new QCheckBox(Frm_CID);
    // Turns red on being unticked, the reverse of Chk_IncDec, which turns red on being ticked.
    connect(Chk_NextCID, &QCheckBox::toggled, this, [this](bool on) { Chk_NextCID->setStyleSheet(Red(!on)); });
    cidLayout->addWidget(Chk_NextCID);
    return Frm_CID;
}

QFormLayout* FM_AddLab::buildCidEditor()
{
    auto* editor = new QFormLayout;
    const char* boxLabels[] = {"Text &1", "Text &2", "&Number", "Preview CID:"};
    const char* boxTips[] = {"First Text Field used in CID", "Trailing Text Field in CID", "Number part of CID",
                             "CID as will be printed on Vosta Labels"};
    QFont fixed(QStringLiteral("Courier New"), 9);
    for (int i = 0; i < 4; ++i) {
        Txt_Field[size_t(i)] = new QLineEdit(Frm_CID);
        Txt_Field[size_t(i)]->setToolTip(QString::fromLatin1(boxTips[i]));
        Txt_Field[size_t(i)]->setFont(fixed);
        // Nine digits give at most 999999999, which fits the qint32 of the Cable ID number; ten
        // could exceed 2147483647.
        Txt_Field[size_t(i)]->setMaxLength(i == 2 ? 9 : CIDMaxLength);
        if (i == 2)
            CID_GuardNumberBox(Txt_Field[size_t(i)]);
        // Lets eventFilter follow the focus without a line edit class of its own.
        Txt_Field[size_t(i)]->installEventFilter(this);
        auto* label = new QLabel(QString::fromLatin1(boxLabels[i]), Frm_CID);
        label->setBuddy(Txt_Field[size_t(i)]);
        editor->addRow(label, Txt_Field[size_t(i)]);
        // The preview box is left out because preview itself writes it; connected, it would call
        // preview again from within.
        if (i < 3)
            connect(Txt_Field[size_t(i)], &QLineEdit::textChanged, this, [this] { preview(); });
    }
    Txt_Field[2]->setValidator(new QIntValidator(0, 999999999, Txt_Field[2]));
    // A read-only box still takes the focus, which is how the browse button comes to offer whole
    // Cable IDs.
    Txt_Field[3]->setReadOnly(true);
    Txt_Field[3]->setStyleSheet(QStringLiteral("background: #FFFFC0"));
    Cmb_CIDn0 = new QComboBox(Frm_CID);
    Cmb_CIDn0->setToolTip(QStringLiteral("If number has leading 0's"));
    Cmb_CIDMode = new QComboBox(Frm_CID);
    Cmb_CIDMode->setToolTip(QStringLiteral("CID Mode"));
    editor->addRow(QStringLiteral("&Leading 0's"), Cmb_CIDn0);
    editor->addRow(QStringLiteral("&Mode"), Cmb_CIDMode);
    // QComboBox::activated reports choices by the user, not setCurrentIndex, so filling the lists
    // from code does not run preview. The text boxes have no such distinction and rely on loaded_.
    for (QComboBox* list : {Cmb_CIDn0, Cmb_CIDMode})
        connect(list, &QComboBox::activated, this, [this] { preview(); });
    return editor;
}

// Presets every choice from the slot record; the inputs must be set first. The order matters: the
// lists are filled before a row is selected, the buttons are enabled before isEnabled is asked,
// and the Cable ID source is set before the add option, which may overrule it.
void FM_AddLab::Form_Load()
{
    loaded_ = false;
    const DBSlotInfo& settings = gDBSlots[IMyIndex];
    setWindowTitle(QStringLiteral("Add Vosta Labels to ") + settings.Name);
    XFormCentre(this);
    // A stored 0, as left by an Ok with an empty count, comes back as 1.
    Txt_AddCount->setText(QString::number(settings.AddCount < 1 ? 1 : settings.AddCount));
    Chk_IncDec->setChecked(settings.AddApplyIncDec != 0);
    Chk_NextCID->setChecked(settings.SZZAI != 0);
    Opt_CIDSource[settings.AddNewCID ? 0 : 1]->setChecked(true);
    // Called directly as well, because setChecked emits nothing when the button is already
    // checked.
    sourceChosen();
    VItemDigitsCombo(Cmb_CIDn0);
    VItemCIDCombo(Cmb_CIDMode);
    // This is a copy, so the corrections below reach the slot's template only if accept stores it.
    CIDRecord cid = gSlotCID[IMyIndex];
    // Mode and LeadZeros double as row numbers in the two lists, so they must lie in 0 to 4 and 0
    // to 9. A stored Mode of 7, for instance, gives way to gCIDDefault.Mode.
    if (cid.Mode < 0 || cid.Mode > 4)
        cid.Mode = gCIDDefault.Mode;
    if (cid.LeadZeros < 0 || cid.LeadZeros > 9)
        cid.LeadZeros = gCIDDefault.LeadZeros;
    showCableID(cid);
    Opt_AddOpt[1]->setEnabled(HasCurrent);
    Opt_AddOpt[2]->setEnabled(HasSelected);
    // Being before the first and after the last row at once means that there are no rows, which
    // leaves blank labels as the preset. Otherwise the caller's wish for a copy comes first, then
    // highlighted labels, then the remembered kind if its button is enabled. With AddKind 2 and
    // nothing highlighted, button 2 is disabled and option stays 0.
    const bool empty = !rs || (rs->BOF() && rs->EOF_());
    int option = 0;
    if (empty)
        option = 0;
    else if (IAddCopy)
        option = 1;
    else if (HasSelected)
        option = 2;
    else if (settings.AddKind >= 0 && settings.AddKind < 3 && Opt_AddOpt[size_t(settings.AddKind)]->isEnabled())
        option = settings.AddKind;
    Opt_AddOpt[size_t(option)]->setChecked(true);
    addOptionChosen(option);
    loaded_ = true;
}

// Makes `cid` the working Cable ID and shows it. Without the pause in loaded_, the first setText
// would run preview, which would overwrite cid_ with a mix of new text and the old contents of the
// other boxes. The earlier state is put back, so preview stays off during Form_Load and comes on
// again after a browse.
void FM_AddLab::showCableID(const CIDRecord& cid)
{
    cid_ = cid;
    const bool wasLoaded = loaded_;
    loaded_ = false;
    Txt_Field[0]->setText(cid.Text1);
    Txt_Field[1]->setText(cid.Text2);
    Txt_Field[2]->setText(QString::number(cid.Number));
    Txt_Field[3]->setText(cid.CableID);
    Cmb_CIDn0->setCurrentIndex(cid.LeadZeros);
    Cmb_CIDMode->setCurrentIndex(cid.Mode);
    loaded_ = wasLoaded;
}

// Blank labels have no source to count up from or to keep a Cable ID of, so both choices are
// closed to them. Returning to a copy option enables "Keep Existing" again but does not reselect
// it.
void FM_AddLab::addOptionChosen(int option)
{
    option_ = option;
    const bool copies = option != 0;
    Chk_IncDec->setEnabled(copies);
    Cmd_SetUp[0]->setEnabled(copies);
    // Checked before its partner is disabled, so that a disabled button does not remain the chosen
    // one; the change also runs sourceChosen, which opens the editor.
    if (!copies)
        Opt_CIDSource[0]->setChecked(true);
    Opt_CIDSource[1]->setEnabled(copies);
}

void FM_AddLab::sourceChosen()
{
    const bool newCID = Opt_CIDSource[0]->isChecked();
    // Only the caption depends on the source; accept stores the same tick in SZZAI either way.
    Chk_NextCID->setText(newCID ? QStringLiteral("&Increment CID After Adding each Vosta Label")
                                : QStringLiteral("&Increment CID Before Adding each Vosta Label"));
    for (QWidget* control : std::initializer_list<QWidget*>{Txt_Field[0], Txt_Field[1], Txt_Field[2], Cmb_CIDn0,
                                                            Cmb_CIDMode, Cmd_CidNext, cmd_Option})
        control->setEnabled(newCID);
}

// Rebuilds cid_ from the editor and shows the result. List rows are taken as the values
// themselves, matching showCableID.
void FM_AddLab::preview()
{
    if (!loaded_)
        return;
    cid_.Mode = qint16(Cmb_CIDMode->currentIndex());
    cid_.LeadZeros = qint16(Cmb_CIDn0->currentIndex());
    cid_.Text1 = Txt_Field[0]->text();
    cid_.Text2 = Txt_Field[1]->text();
    // An empty or unreadable number counts as 0. Typed zeros in front are lost here, "007" giving
    // 7; LeadZeros carries them instead.
    bool number = false;
    const double value = Txt_Field[2]->text().toDouble(&number);
    cid_.Number = number ? qint32(std::nearbyint(value)) : 0;
    Txt_Field[3]->setText(CID_Make(cid_) ? cid_.CableID : QString());
}

void FM_AddLab::countChanged()
{
    // Empty text converts to 0, so it looks the same as a count of 1.
    const bool many = Txt_AddCount->text().toInt() > 1;
    Txt_AddCount->setStyleSheet(many ? QStringLiteral("color: white; background: #FF0000; font-weight: bold")
                                     : QString());
}

void FM_AddLab::nextHighestNumber()
{
    // A highest number of 41 puts 42 in the box, and the text change then refreshes the preview.
    // Without a database, or when the search fails, the box is left alone.
    qint32 highest = -1;
    if (db && CID_NextRS(*db, QStringLiteral("A"), highest))
        Txt_Field[2]->setText(QString::number(highest + 1));
}

void FM_AddLab::browse(int box)
{
    if (!db)
        return;
    // The rows follow the order of Txt_Field, so `box` indexes both.
    static const struct {
        const char* title;
        const char* field;
    } browsed[] = {{"Cable ID - Text 1", "LZZIT1"},
                   {"Cable ID - Text 2", "LZZIT2"},
                   {"Cable ID - Number", "LZZIN"},
                   {"Cable ID", "LZZIC"}};
    // The index may come from a widget property or an outside caller, so it is checked before it
    // reaches the table.
    if (box < 0 || box > 3)
        return;
    QString value;
    // The three parts need just the chosen value; for a whole Cable ID, recordId is used
    // afterwards to find the label it belongs to.
    qint32 recordId = box == 3 ? 0 : -1;
    if (!LabelFieldBrowse(*db, QString::fromLatin1(browsed[box].field), value, 1500,
                          QString::fromLatin1(browsed[box].title), true, recordId, QString()))
        return;
    if (box < 3) {
        Txt_Field[size_t(box)]->setText(value);
        return;
    }
    CIDRecord picked;
    if (rs && CID_GetFromPC(recordId, QStringLiteral("G_TZZPC"), picked, *rs)) {
        showCableID(picked);
        // showCableID held preview back, so the Cable ID is composed again here from the picked
        // parts.
        preview();
    }
}

bool FM_AddLab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < 4; ++i)
            if (watched == Txt_Field[size_t(i)]) {
                cmd_Option->setProperty("box", i);
                // The parts can be browsed only for a new Cable ID, while the preview box shows
                // the button under either source.
                cmd_Option->setVisible(Opt_CIDSource[0]->isChecked() || i == 3);
            }
    if (event->type() == QEvent::FocusOut && watched == Txt_Field[2])
        CID_TextNumCheck(Txt_Field[2]);
    // The event is passed on, so the boxes still handle the focus themselves.
    return QDialog::eventFilter(watched, event);
}

// Runs for Ok; a rejected dialog leaves the slot record as it was and Cancel at true.
void FM_AddLab::accept()
{
    DBSlotInfo& settings = gDBSlots[IMyIndex];
    settings.AddKind = qint16(option_);
    settings.AddApplyIncDec = Chk_IncDec->isChecked() ? -1 : 0;
    bool numeric = false;
    const int count = Txt_AddCount->text().toInt(&numeric);
    settings.AddCount = numeric ? qint16(count) : 0;
    settings.SZZAI = Chk_NextCID->isChecked() ? -1 : 0;
    settings.AddNewCID = Opt_CIDSource[0]->isChecked() ? -1 : 0;
    // A count of 0 is reported as cancelled, although the other choices are still remembered.
    Cancel = settings.AddCount == 0;
    // Keeping existing Cable IDs leaves the slot's template untouched.
    if (settings.AddNewCID)
        gSlotCID[IMyIndex] = cid_;
    QDialog::accept();
}

// Gives true when nothing is to be added. The inputs set here must precede RecordDialogCancelled,
// which runs Form_Load and with it the first use of `rs`.
bool LabelAddAsk(const LabelCommandView& view, bool addCopy)
{
    FM_AddLab dialog;
    dialog.IAddCopy = addCopy;
    dialog.rs = view.recordset;
    dialog.db = view.database;
    return RecordDialogCancelled(dialog, view);
}
