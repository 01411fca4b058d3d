/*
 * Runs a modal dialog on a working copy of one slot's sort settings. The constructor builds the
 * controls, but they are filled at the first show, because SortDialogShow sets the slot after
 * construction. Ok copies the working settings back into gSortFind and has the slot's SQL rebuilt;
 * any other ending leaves the slot as it was.
 */
#include "labels/cid/fm_sort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/cid/DialogParts.h"
#include "labels/cid/M_SortFind.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"

namespace {

constexpr qint16 kSortHelpId = 11;

QStringList fieldCaptions() { return CaptionsOf(gSortFindFields); }

// Keeps the order of gSortDirs, so a list position is the same DirIndex or PresetDir whatever text
// surrounds the caption.
QStringList dirCaptions(const QString& before = QString(), const QString& after = QString())
{
    QStringList captions;
    for (const SortFindTerm& dir : gSortDirs)
        captions << before + dir.Caption + after;
    return captions;
}

}  // namespace

fm_sort::fm_sort(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_sort");
    resize(TwipsToPixelsX(6945), TwipsToPixelsY(3480));
    buildPages();
}

void fm_sort::buildPages()
{
    auto* outer = new QHBoxLayout(this);
    C1Tab_Sort = new QTabWidget(this);
    C1Tab_Sort->setObjectName("C1Tab_Sort");
    outer->addWidget(C1Tab_Sort, 1);

    auto* basic = new QWidget(C1Tab_Sort);
    auto* basicLayout = new QVBoxLayout(basic);
    Frm_BasicSort = new QGroupBox("Sort Vosta Labels by: ", basic);
    Frm_BasicSort->setObjectName("Frm_BasicSort");
    Frm_BasicSort->setToolTip("Basic Sort Options");
    basicLayout->addWidget(Frm_BasicSort);
    auto* options = new QGridLayout(Frm_BasicSort);
    // The order is that of the PresetKind values: okClick stores the chosen option's index through
    // chosenBasic_.
    const char* const captions[] = {"Cable ID - Number", "Cable ID - Text/Number/Text", "Database Field",
                                    "Record Number"};
    Cmb_SortDBField = DropDownList("Cmb_SortDBField", Frm_BasicSort);
    for (int i = 0; i < 4; ++i) {
        Opt_BasicSort[i] = new QRadioButton(captions[i], Frm_BasicSort);
        Opt_BasicSort[i]->setObjectName(ControlName("Opt_BasicSort", i));
        OnChosen(Opt_BasicSort[i], chosenBasic_, i);
        if (i > 0) {
            auto* orLabel = new QLabel("OR", Frm_BasicSort);
            orLabel->setObjectName(ControlName("Lbl_gen", 3 + i));
            options->addWidget(orLabel, 2 * i - 1, 0);
        }
        // Options take rows 0, 2, 4 and 6, with the "OR" labels on the odd rows between them.
        // Option 2 spans one column, which leaves room beside it for the field list.
        options->addWidget(Opt_BasicSort[i], 2 * i, 0, 1, i == 2 ? 1 : 2);
    }
    options->addWidget(Cmb_SortDBField, 4, 1);
    Cmb_PstSort = DropDownList("Cmb_PstSort", Frm_BasicSort);
    options->addWidget(Cmb_PstSort, 7, 0, 1, 2);
    // Entering the field list selects its option, so a field cannot be picked while another preset
    // stays chosen.
    OnFocusIn(Cmb_SortDBField, [this] { Opt_BasicSort[2]->setChecked(true); });
    basicLayout->addStretch(1);
    C1Tab_Sort->addTab(basic, "Preset / Basic Sorting");

    auto* advanced = new QWidget(C1Tab_Sort);
    auto* keys = new QGridLayout(advanced);
    auto* sortBy = new QLabel("Sort By:", advanced);
    sortBy->setObjectName("Lbl_gen(3)");
    keys->addWidget(sortBy, 0, 1);
    for (int k = 0; k < 4; ++k) {
        Cmb_ASField[k] = DropDownList(ControlName("Cmb_ASField", k), advanced);
        Cmb_ASMode[k] = DropDownList(ControlName("Cmb_ASMode", k), advanced);
        keys->addWidget(Cmb_ASField[k], k + 1, 1);
        keys->addWidget(Cmb_ASMode[k], k + 1, 2);
        // Join list k - 1 stands to the left of key k and is stored with key k - 1; four keys
        // therefore have three joins.
        if (k > 0) {
            QComboBox* join = DropDownList(ControlName("Cmb_ASJoin", k - 1), advanced);
            Cmb_ASJoin[k - 1] = join;
            keys->addWidget(join, k + 1, 0);
            connect(join, &QComboBox::activated, this, [this, k] { joinClick(k - 1); });
        }
    }
    keys->setColumnStretch(1, 1);
    keys->setRowStretch(5, 1);
    C1Tab_Sort->addTab(advanced, "Advanced Sorting");

    auto* buttons = new QVBoxLayout;
    outer->addLayout(buttons);
    Cmd_Action = ActionButtons(this, buttons, {{0, "&Ok"}, {1, "&Help"}, {2, "&Cancel"}, {7, "&Default"}});
    Cmd_Action[0]->setDefault(true);
    connect(Cmd_Action[0], &QPushButton::clicked, this, &fm_sort::okClick);
    connect(Cmd_Action[1], &QPushButton::clicked, this, [] { HelpShowTopic(kSortHelpId); });
    connect(Cmd_Action[2], &QPushButton::clicked, this, [this] {
        OCancel = true;
        reject();
    });
    connect(Cmd_Action[7], &QPushButton::clicked, this, &fm_sort::defaultClick);
}

void fm_sort::showEvent(QShowEvent* event)
{
    // A dialog can receive further show events, and loading again would throw away the user's
    // choices.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void fm_sort::Form_Load()
{
    XFormCentre(this);
    setWindowTitle("Sort Vosta Labels from the Database");
    // Edits go to this copy, so leaving without Ok needs no undo.
    working_ = gSortFind[IMyIndex].Sort;

    ComboFill(Cmb_SortDBField, fieldCaptions());
    ComboFill(Cmb_PstSort, dirCaptions("Sort Vosta Labels in ", " Order"));
    for (int k = 0; k < 4; ++k) {
        ComboFill(Cmb_ASField[k], fieldCaptions());
        ComboFill(Cmb_ASMode[k], dirCaptions());
    }
    for (QComboBox* join : Cmb_ASJoin)
        ComboFill(join, QStringList(gSortJoins.begin(), gSortJoins.end()));

    for (int k = 0; k < 4; ++k) {
        ComboSelect(Cmb_ASField[k], working_.Keys[k].FieldIndex);
        ComboSelect(Cmb_ASMode[k], working_.Keys[k].DirIndex);
        if (k < 3) {
            ComboSelect(Cmb_ASJoin[k], working_.Keys[k].JoinIndex);
            // Selecting an item from code does not emit activated, so the visibility of the next
            // key is set by hand.
            joinClick(k);
        }
    }
    ComboSelect(Cmb_SortDBField, working_.PresetField);
    ComboSelect(Cmb_PstSort, working_.PresetDir);
    C1Tab_Sort->setCurrentIndex(working_.TabIndex != 0 ? 1 : 0);
    // Set apart from the button: a stored kind outside 0 to 3 checks no option and is kept until
    // the user picks one.
    chosenBasic_ = working_.PresetKind;
    if (working_.PresetKind >= 0 && working_.PresetKind < 4)
        Opt_BasicSort[working_.PresetKind]->setChecked(true);
}

// A key takes part when the join list above it says "Then By"; its lists show only then.
void fm_sort::joinClick(int join)
{
    // Each join governs just the key below it. A hidden key keeps its selections, and okClick
    // stores them too.
    const bool thenBy = Cmb_ASJoin[join]->currentIndex() != 0;
    Cmb_ASField[join + 1]->setVisible(thenBy);
    Cmb_ASMode[join + 1]->setVisible(thenBy);
}

// Both pages are stored whichever one is showing; TabIndex records the page that was open.
void fm_sort::okClick()
{
    for (int k = 0; k < 4; ++k) {
        working_.Keys[k].FieldIndex = qint16(Cmb_ASField[k]->currentIndex());
        working_.Keys[k].DirIndex = qint16(Cmb_ASMode[k]->currentIndex());
        if (k < 3)
            working_.Keys[k].JoinIndex = qint16(Cmb_ASJoin[k]->currentIndex());
    }
    working_.TabIndex = qint16(C1Tab_Sort->currentIndex());
    working_.PresetKind = chosenBasic_;
    working_.PresetField = qint16(Cmb_SortDBField->currentIndex());
    working_.PresetDir = qint16(Cmb_PstSort->currentIndex());
    SortFindState& state = gSortFind[IMyIndex];
    state.Sort = working_;
    // SortSQLBuild is handed the whole state, so the new settings must be in it first.
    SortSQLBuild(state);
    OCancel = false;
    accept();
}

// Changes the controls alone; nothing is stored until Ok. The keys of the advanced page keep their
// values.
void fm_sort::defaultClick()
{
    C1Tab_Sort->setCurrentIndex(0);
    Opt_BasicSort[1]->setChecked(true);
    // The page switch above must come first, as a list on a hidden page does not count as visible.
    if (Cmb_PstSort->isVisible())
        Cmb_PstSort->setCurrentIndex(0);
}

// Esc is the Cancel button; the close box leaves OCancel false.
void fm_sort::keyPressEvent(QKeyEvent* event)
{
    if (!EscapeClicks(event, Cmd_Action[2]))
        QDialog::keyPressEvent(event);
}

// Returns true when the user cancelled, not when the choice was accepted. The slot has to be set
// before ExecModal, since the first show reads the settings through it.
bool SortDialogShow(qint16 slot, QWidget* parent)
{
    fm_sort dialog(parent);
    dialog.IMyIndex = slot;
    ExecModal(dialog);
    return dialog.OCancel;
}
