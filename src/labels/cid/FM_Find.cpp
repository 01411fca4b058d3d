/*
 * Shows the find dialog for one slot and turns its controls into that slot's search settings and a
 * find command. The constructor builds two pages, preset and advanced, and the buttons; the first
 * show loads the slot's settings into a working copy and the controls. While the dialog is open,
 * choosing a field reshapes its row and choosing a join shows or hides the row below. A find
 * button reads the controls back, checks the numbers, stores the settings, builds the SQL and
 * closes the dialog. Cancel leaves the stored settings as they were.
 */
#include "labels/cid/FM_Find.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XLBoxCBox.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "labels/cid/DialogParts.h"
#include "labels/cid/M_SortFind.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"

namespace {

constexpr qint16 kFindHelpId = 11;
constexpr int kPresetTextLength = 30;
// A value panel holds a value of thirty characters.
constexpr int kValuePanelTwips = 2600;

// What an advanced row offers for the field it compares.
struct RowKind {
    std::vector<int> tests;  // rows of gFindTests, in the order offered
    enum Value { TextBox, FlowList, BoolList } value;
    int maxLength;  // of the value box
    // Saved with the row's settings; 1 marks a row whose text must be a whole number, which
    // numberRowsHoldNumbers checks.
    qint16 matchMode;
    bool digitsOnly;
};

// Chooses by position in gSortFindFields, so a reordering of that table must be followed here.
// Field 12, for example, offers ten tests and a box of nine digits, while field 25 offers a single
// test and a list of values.
RowKind rowKind(int field)
{
    static const std::vector<int> textTests = {0, 1, 2, 3, 8, 9, 10, 11};
    static const std::vector<int> numberTests = {0, 4, 5, 6, 7, 8, 12, 13, 14, 15};
    switch (field) {
    case 4:
        return {{0}, RowKind::FlowList, 0, 3, false};
    case 12:
    case 29:
        return {numberTests, RowKind::TextBox, 9, 1, true};
    case 21:
        return {textTests, RowKind::TextBox, 10, 0, false};
    case 25:
    case 26:
    case 27:
    case 28:
        return {{0}, RowKind::BoolList, 0, 2, false};
    default:
        return {textTests, RowKind::TextBox, 30, 0, false};
    }
}

}  // namespace

FM_Find::FM_Find(QWidget* parent) : QDialog(parent)
{
    setObjectName("FM_Find");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QHBoxLayout(this);
    C1Tab_GetFind = new QTabWidget(this);
    C1Tab_GetFind->setObjectName("C1Tab_GetFind");
    outer->addWidget(C1Tab_GetFind, 1);
    buildPresetPage();
    buildAdvancedPage();
    buildButtons();
}

void FM_Find::buildPresetPage()
{
    auto* page = new QWidget(C1Tab_GetFind);
    auto* pageLayout = new QVBoxLayout(page);
    Frm_Preset = new QGroupBox("Vosta Labels to Load from Database:", page);
    Frm_Preset->setObjectName("Frm_Preset");
    Frm_Preset->setToolTip("Basic Selection/Find");
    pageLayout->addWidget(Frm_Preset);
    pageLayout->addStretch(1);
    auto* grid = new QGridLayout(Frm_Preset);

    Txt_PMatch = new QLineEdit(Frm_Preset);
    Txt_PMatch->setObjectName("Txt_PMatch");
    Txt_PMatch->setMaxLength(kPresetTextLength);
    new KeyCodeFilter(Txt_PMatch, XKeyFilterInvalid);
    Cmb_PStatus = DropDownList("Cmb_PStatus", Frm_Preset);
    Cmb_PType = DropDownList("Cmb_PType", Frm_Preset);
    // The first option takes no value, so its slot is null and the loop adds no control for it.
    QWidget* const controls[] = {nullptr, Txt_PMatch, Cmb_PStatus, Cmb_PType};
    const char* const captions[] = {"&All Vosta Labels in the Database", "Vosta Labels Con&taining:",
                                    "Vosta Labels with &Status:", "Vosta Labels of T&ype:"};
    for (int i = 0; i < 4; ++i) {
        Opt_PMode[i] = new QRadioButton(captions[i], Frm_Preset);
        Opt_PMode[i]->setObjectName(ControlName("Opt_PMode", i));
        OnChosen(Opt_PMode[i], chosenPreset_, i);
        // Option i sits in grid row 2i with its "OR" just above: option 2 is in row 4 and its "OR"
        // in row 3.
        if (i > 0)
            grid->addWidget(new QLabel("OR", Frm_Preset), 2 * i - 1, 0);
        grid->addWidget(Opt_PMode[i], 2 * i, 0);
        if (controls[i]) {
            grid->addWidget(controls[i], 2 * i, 1);
            // Entering a value control checks its option, so the value being edited belongs to the
            // preset that will be used.
            OnFocusIn(controls[i], [this, i] { Opt_PMode[i]->setChecked(true); });
        }
    }
    grid->setColumnStretch(1, 1);
    C1Tab_GetFind->addTab(page, "P&reset / Basic");
}

void FM_Find::buildAdvancedPage()
{
    auto* page = new QWidget(C1Tab_GetFind);
    auto* grid = new QGridLayout(page);
    QFont courier("Courier New");
    courier.setPointSizeF(8.25);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // Join i - 1 stands in grid row i, beside the row it links to the one above.
            Cmb_AJoin[i - 1] = DropDownList(ControlName("Cmb_AJoin", i - 1), page);
            grid->addWidget(Cmb_AJoin[i - 1], i, 0);
            // activated comes from the user's choice and not from setCurrentIndex, so Form_Load
            // has to call joinClick itself.
            connect(Cmb_AJoin[i - 1], &QComboBox::activated, this, [this, i] {
                if (loaded_)
                    joinClick(i - 1);
            });
        }
        Cmb_AField[i] = DropDownList(ControlName("Cmb_AField", i), page);
        Cmb_ATest[i] = DropDownList(ControlName("Cmb_ATest", i), page);
        SSPan_Adv[i] = new QFrame(page);
        SSPan_Adv[i]->setObjectName(ControlName("SSPan_Adv", i));
        SSPan_Adv[i]->setMinimumWidth(TwipsToPixelsX(kValuePanelTwips));
        auto* panel = new QHBoxLayout(SSPan_Adv[i]);
        panel->setContentsMargins(TwipsToPixelsX(20), 0, 0, 0);
        Txt_AMatch[i] = new QLineEdit(SSPan_Adv[i]);
        Txt_AMatch[i]->setObjectName(ControlName("Txt_AMatch", i));
        Txt_AMatch[i]->setFont(courier);
        // digitsOnly_ is read at each key press, so the one filter follows whatever field the row
        // is set to later.
        new KeyCodeFilter(Txt_AMatch[i], [this, i](int& key) {
            if (digitsOnly_[i])
                XKeyDigitsOnly(key);
            else
                XKeyFilterInvalid(key);
        });
        Cmb_AMatch[i] = DropDownList(ControlName("Cmb_AMatch", i), SSPan_Adv[i]);
        panel->addWidget(Txt_AMatch[i]);
        panel->addWidget(Cmb_AMatch[i]);
        grid->addWidget(Cmb_AField[i], i, 1);
        grid->addWidget(Cmb_ATest[i], i, 2);
        grid->addWidget(SSPan_Adv[i], i, 3);
        connect(Cmb_AField[i], &QComboBox::activated, this, [this, i](int field) {
            if (loaded_)
                FindRowSetup(i, field);
        });
        if (i > 0) {
            Cmb_AField[i]->hide();
            Cmb_ATest[i]->hide();
            SSPan_Adv[i]->hide();
        }
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    C1Tab_GetFind->addTab(page, "Ad&vanced");
}

void FM_Find::buildButtons()
{
    auto* buttons = new QVBoxLayout;
    // The cast holds because the constructor gives the dialog a QHBoxLayout before calling this;
    // change the two together.
    static_cast<QHBoxLayout*>(layout())->addLayout(buttons);
    Cmd_Action = ActionButtons(this, buttons,
                               {{0, "&Ok"},
                                {3, "Find &First"},
                                {4, "Find &Next"},
                                {5, "Find &Previous"},
                                {6, "Find &Last"},
                                {7, "&Default"},
                                {1, "&Help"},
                                {2, "&Cancel"}});
    // Enter runs Find First unless another button takes over as default.
    Cmd_Action[3]->setDefault(true);
    for (int index : {0, 3, 4, 5, 6})
        connect(Cmd_Action[index], &QPushButton::clicked, this, [this, index] { findClick(index); });
    connect(Cmd_Action[1], &QPushButton::clicked, this, [] { HelpShowTopic(kFindHelpId); });
    connect(Cmd_Action[2], &QPushButton::clicked, this, [this] {
        OCancel = true;
        reject();
    });
    // Goes back to the first preset on the first page. The other controls keep their values, and
    // nothing is stored until a find button is clicked.
    connect(Cmd_Action[7], &QPushButton::clicked, this, [this] {
        C1Tab_GetFind->setCurrentIndex(0);
        Opt_PMode[0]->setChecked(true);
    });
}

void FM_Find::showEvent(QShowEvent* event)
{
    // Loading waits for the first show because IMyIndex is set after construction. Later show
    // events must not load again, or they would overwrite what the user has entered.
    if (!shown_) {
        shown_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void FM_Find::Form_Load()
{
    loaded_ = false;
    XFormCentre(this);
    setWindowTitle("Find/Go T0 the RECORD MATCHING");
    Cmd_Action[0]->hide();
    // Edits go to this copy, and findClick alone writes it back to the slot.
    working_ = gSortFind[IMyIndex].Find;

    ComboFill(Cmb_PStatus, CaptionsOf(gFindStatusPresets));
    ComboFill(Cmb_PType, CaptionsOf(gFindTypePresets));
    for (int i = 0; i < 4; ++i) {
        ComboFill(Cmb_AField[i], CaptionsOf(gSortFindFields));
        ComboFill(Cmb_AMatch[i], CaptionsOf(gFindBoolValues));
    }
    for (QComboBox* join : Cmb_AJoin)
        ComboFill(join, CaptionsOf(gFindJoins));
    loaded_ = true;

    for (int i = 0; i < 4; ++i) {
        const FindRow& row = working_.Rows[i];
        ComboSelect(Cmb_AField[i], row.FieldIndex);
        // Must come before the test, text and list value are restored, since it rebuilds the lists
        // they are chosen from and sets the text length. It takes the index the list really shows,
        // because ComboSelect may have replaced a saved field that is out of range.
        FindRowSetup(i, Cmb_AField[i]->currentIndex());
        Cmb_ATest[i]->setCurrentIndex(XCtlFindItemData(Cmb_ATest[i], row.TestIndex));
        Txt_AMatch[i]->setText(row.MatchText);
        ComboSelect(Cmb_AMatch[i], row.MatchIndex);
        if (i < 3) {
            ComboSelect(Cmb_AJoin[i], row.JoinIndex);
            joinClick(i);
        }
    }
    ComboSelect(Cmb_PStatus, working_.PresetStatus);
    ComboSelect(Cmb_PType, working_.PresetType);
    Txt_PMatch->setText(working_.PresetText);
    C1Tab_GetFind->setCurrentIndex(working_.TabIndex != 0 ? 1 : 0);
    // Set directly as well, because a saved mode outside 0 to 3 checks no option and so would not
    // reach chosenPreset_ through OnChosen.
    chosenPreset_ = working_.PresetMode;
    if (working_.PresetMode >= 0 && working_.PresetMode < 4)
        Opt_PMode[working_.PresetMode]->setChecked(true);
}

// Fits a row's tests, value control and match mode to `field`, keeping the chosen test where the
// new field offers it too. Tests are matched by item data, as positions differ: test 8 is fifth in
// the text list and sixth in the number list.
void FM_Find::FindRowSetup(int row, int field)
{
    // Read before clear(), which would lose it. On the first load the list is still empty, so the
    // data is invalid and test 0 is used.
    const QVariant remembered = Cmb_ATest[row]->currentData();
    const int rememberedTest = remembered.isValid() ? remembered.toInt() : 0;
    const RowKind kind = rowKind(field);

    Cmb_ATest[row]->clear();
    for (int test : kind.tests)
        Cmb_ATest[row]->addItem(gFindTests[test].Caption, test);

    QLineEdit* box = Txt_AMatch[row];
    QComboBox* list = Cmb_AMatch[row];
    if (kind.value == RowKind::TextBox) {
        list->hide();
        box->show();
        // Text carried over from a longer field is cut to fit: going from a 30-character field to
        // field 21 keeps the first 10 characters.
        box->setMaxLength(kind.maxLength);
        if (box->text().size() > kind.maxLength)
            box->setText(box->text().left(kind.maxLength));
        // The key filter sees keys and not text already in the box, so words left from a text
        // field are cleared here.
        if (kind.digitsOnly && !FindWholeNumber(box->text()))
            box->clear();
    } else {
        const QStringList captions =
            kind.value == RowKind::FlowList ? CaptionsOf(gFindFlowValues) : CaptionsOf(gFindBoolValues);
        ComboFill(list, captions);
        box->hide();
        list->show();
    }
    digitsOnly_[row] = kind.digitsOnly;
    // No control shows the match mode, so findClick does not collect it; it has to be kept up to
    // date here.
    working_.Rows[row].MatchMode = kind.matchMode;
    Cmb_ATest[row]->setCurrentIndex(XCtlFindItemData(Cmb_ATest[row], rememberedTest));
}

// A join other than the empty one shows the row below it; rows further down keep their state.
void FM_Find::joinClick(int join)
{
    // Join 0 governs row 1, and so on. Hiding a row leaves its values in place, and they come back
    // when the join is set again.
    const bool shown = Cmb_AJoin[join]->currentIndex() != 0;
    Cmb_AField[join + 1]->setVisible(shown);
    Cmb_ATest[join + 1]->setVisible(shown);
    SSPan_Adv[join + 1]->setVisible(shown);
}

// The rows the criteria take in (row 0, and each row whose join above is set) must hold whole
// numbers where they compare numbers; the first that does not is refused with a status text.
bool FM_Find::numberRowsHoldNumbers()
{
    // The advanced rows play no part in a preset search, so a bad number there must not block it.
    if (working_.TabIndex == 0)
        return true;
    for (int i = 0; i < 4; ++i) {
        // Looks at the join directly above and no further: with the first join empty and the
        // second set, row 1 is passed over but row 2 is checked.
        const bool takesPart = i == 0 || working_.Rows[i - 1].JoinIndex != 0;
        const FindRow& row = working_.Rows[i];
        if (takesPart && row.MatchMode == 1 && !FindWholeNumber(row.MatchText)) {
            XPrompt(true, kFindNumberRefused);
            Txt_AMatch[i]->setFocus();
            return false;
        }
    }
    return true;
}

void FM_Find::findClick(int button)
{
    working_.PresetMode = chosenPreset_;
    working_.PresetStatus = qint16(Cmb_PStatus->currentIndex());
    working_.PresetType = qint16(Cmb_PType->currentIndex());
    working_.PresetText = Txt_PMatch->text();
    for (int i = 0; i < 4; ++i) {
        FindRow& row = working_.Rows[i];
        row.FieldIndex = qint16(Cmb_AField[i]->currentIndex());
        // The test is stored as its row in gFindTests, since its position in the list depends on
        // the field.
        row.TestIndex = Cmb_ATest[i]->currentData().toInt();
        row.MatchText = Txt_AMatch[i]->text();
        row.MatchIndex = qint16(Cmb_AMatch[i]->currentIndex());
        if (i < 3)
            row.JoinIndex = qint16(Cmb_AJoin[i]->currentIndex());
    }
    working_.TabIndex = qint16(C1Tab_GetFind->currentIndex());
    // Comes before the copy into gSortFind, so a refused search leaves the slot's settings
    // unchanged and the dialog open.
    if (!numberRowsHoldNumbers())
        return;

    SortFindState& state = gSortFind[IMyIndex];
    state.Find = working_;
    // Works from the slot's state, so the new settings must already be stored in it.
    FindSQLBuild(state);
    static const std::map<int, Command> commands = {
        {3, Command::FindFirst}, {4, Command::FindNext}, {5, Command::FindPrevious}, {6, Command::FindLast}};
    if (const auto command = commands.find(button); command != commands.end())
        OFindCmd = command->second;
    OCancel = false;
    accept();
}

void FM_Find::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Esc by itself without setting OCancel; clicking Cancel sets it first.
    if (!EscapeClicks(event, Cmd_Action[2]))
        QDialog::keyPressEvent(event);
}

Command FindDialogShow(qint16 slot, QWidget* parent)
{
    FM_Find dialog(parent);
    // Must be set before the dialog is shown, because the first show loads the settings of this
    // slot.
    dialog.IMyIndex = slot;
    ExecModal(dialog);
    return dialog.OCancel ? Command::Count : dialog.OFindCmd;
}
