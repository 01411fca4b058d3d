/*
 * Finds and replaces values in one column of a slot's label grid. Form_Load starts from the slot's
 * remembered choices, columnChosen fits the entry controls to the column, and run hands a
 * ColEditChoice to ColEditRun, which talks back through DialogPrompt. During a run the buttons of
 * the second panel set action_, which waitForAction and DialogPrompt read. Events are processed
 * meanwhile, so run checks afterwards that the dialog and the grid still exist.
 */
#include "labels/grid/FM_ColEdit.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/StatusLine.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/m_AdjList.h"
#include "labels/base/M_CLFieldCombos.h"
#include "labels/base/LabelWindowState.h"
#include "labels/base/M_LabelCmds.h"
#include "labels/base/M_LabelSelect.h"
#include "labels/cid/FM_Unique.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Yields.h"
#include "layouts/M_Layout.h"
#include "library/FM_Browse.h"
#include "library/M_CCDBLists.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ControlAction.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbConvert.h"
#include "recwin/M_FieldBrowse.h"
#include "stock/FM_LabType.h"

namespace {

// Serves as a marker as well as a caption: the find box means any value only while it shows
// exactly this text.
const QString kAnyValue = QStringLiteral("ANY VALUE ------------------");

// The answer of a run waiting for an action button, heard through the dialog's buttons.
class DialogPrompt : public ColEditPrompt {
public:
    // The action is held by reference because the dialog's buttons change it while the run goes
    // on.
    DialogPrompt(QLabel* label, std::function<ColEditAction()> wait, const int& action)
        : label_(label), wait_(std::move(wait)), action_(action)
    {
    }
    ColEditAction ask(const QString& change) override
    {
        label_->setText(change);
        return wait_();
    }
    void show(const QString& text) override
    {
        // The count of labels checked comes at every tenth label: each is set, and painted as
        // often as the eye can follow.
        if (text.endsWith(QLatin1String("Checked"))) {
            XPromptProgress(text);
            return;
        }
        label_->setText(text);
        DoEvents();
    }
    // Events are processed before action_ is read, so a Cancel click delivered by the tenth call
    // already counts in that same call.
    bool cancelPressed() override
    {
        if (++asked_ % 10 == 0)  // waiting messages run at every tenth label
            DoEvents();
        return action_ == int(ColEditAction::Cancel);
    }

private:
    QLabel* label_;
    std::function<ColEditAction()> wait_;
    const int& action_;
    int asked_ = 0;
};

// The library list an option item shows: 1 cables, 2 connectors, 3 end attributes; 0 for none.
qint16 LibraryKindOf(const QString& item)
{
    if (item == "View Cable Library")
        return 1;
    if (item == "View Connector Library")
        return 2;
    return item == "View Attributes" ? 3 : 0;
}

// Fills a value list of a list column; the find list also gets "any value".
void FillValues(QComboBox* list, int column, bool find)
{
    list->clear();
    switch (column) {
    case 5:
        VItemSigFlowCombo(list);
        break;
    case 13:
        VItemCIDCombo(list);
        break;
    case 17:
        VItemDigitsCombo(list);
        break;
    case 33:
        // The find list of column 33 holds "any value" alone; the two results can be written but
        // not searched for.
        if (!find) {
            list->addItem(QStringLiteral("All Unique OK"), 0);
            list->addItem(QStringLiteral("All Unique Fail"), -1);
        }
        break;
    default:
        VItemYesNoCombo(list);
        break;
    }
    // Added last, so the column's own values keep the same positions they have without it. The
    // item's data, not its position, is what choice() passes on.
    if (find)
        list->addItem(kAnyValue, kColEditAny);
}

// The font of the texts searched for and written.
QFont fixedFont() { return QFont(QStringLiteral("Courier New"), 8); }

}  // namespace

FM_ColEdit::FM_ColEdit(QWidget* parent) : QDialog(parent)
{
    // A title without a system menu or close box: the user leaves through the dialog's buttons or
    // Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A choice that is not offered stays readable on the grey: its caption in dark grey.
    setStyleSheet(
        QStringLiteral("FM_ColEdit { background: #C0C0C0; }"
                       " QRadioButton:disabled, QCheckBox:disabled, QLabel:disabled { color: #808080; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border, sized to the panel shown
    panels_ = new QStackedWidget(this);
    layout->addWidget(panels_);

    // The order fixes the panel numbers that showPanel takes: 0 for the options, 1 for the
    // progress of a run.
    panels_->addWidget(buildOptionsPanel());
    panels_->addWidget(buildProgressPanel());
    showPanel(0);

    // The signal comes from the user's choice alone, so Form_Load has to call columnChosen itself.
    connect(Cmb_Field, &QComboBox::activated, this, &FM_ColEdit::columnChosen);
    // Both buttons start the same run; the argument says whether each change is asked about first.
    ConnectAction(Cmd_Action[0], &QPushButton::clicked, this, [this] { run(true); });
    ConnectAction(Cmd_ReplaceAll, &QPushButton::clicked, this, [this] { run(false); });
    connect(Cmd_Action[1], &QPushButton::clicked, this, [] { HelpShowTopic(4); });
    connect(Cmd_Action[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmd_Action[3], &QPushButton::clicked, this, [this] { UniqueOptionsShow(IMyIndex, this); });
}

QWidget* FM_ColEdit::buildOptionsPanel()
{
    auto* options = new QWidget(panels_);
    auto* grid = new QGridLayout(options);
    Cmb_Field = new QComboBox(options);
    Cmb_Field->setToolTip(QStringLiteral("Database Field to Search and Replace"));
    auto* fieldLabel = new QLabel(QStringLiteral("Database &Field"), options);
    fieldLabel->setBuddy(Cmb_Field);
    grid->addWidget(fieldLabel, 0, 0);
    grid->addWidget(Cmb_Field, 0, 1);
    // Fills grid rows 1 and 2, between the field list in row 0 and the search rows in row 3.
    buildReplaceBoxes(*options, *grid);
    grid->addWidget(buildSearchRows(*options), 3, 0, 1, 2);
    grid->addLayout(buildActionButtons(*options), 4, 0, 1, 2);
    return options;
}

void FM_ColEdit::buildReplaceBoxes(QWidget& options, QGridLayout& grid)
{
    const char* boxLabels[] = {"Rep&lace this", "&With:"};
    const char* boxTips[] = {"Search for this in Database", "Insert this into Database where required"};
    const char* optTips[] = {"Replace Options", "Insert Options"};
    const QFont fixed = fixedFont();
    // Index 0 is the find side and 1 the replacement side, in these arrays as well as in picked_
    // and the box arguments.
    for (int i = 0; i < 2; ++i) {
        QLineEdit* text = Txt_replace[size_t(i)] = new QLineEdit(&options);
        text->setToolTip(QString::fromLatin1(boxTips[i]));
        text->setFont(fixed);
        // The filter gets the key code by reference, so filterTypedKey can change it before the
        // box takes it.
        new KeyCodeFilter(text, [this, i](int& keyAscii) { filterTypedKey(i, keyAscii); });
        Cmb_Replace[size_t(i)] = new QComboBox(&options);
        Cmb_Replace[size_t(i)]->setFont(fixed);
        Cmd_Opt[size_t(i)] = new QToolButton(&options);
        Cmd_Opt[size_t(i)]->setText(QStringLiteral("..."));
        Cmd_Opt[size_t(i)]->setToolTip(QString::fromLatin1(optTips[i]));
        // The value list lies over its text box, one of them shown.
        auto* cell = new QGridLayout;
        cell->addWidget(text, 0, 0);
        cell->addWidget(Cmb_Replace[size_t(i)], 0, 0);
        auto* box = new QHBoxLayout;
        box->addLayout(cell, 1);
        box->addWidget(Cmd_Opt[size_t(i)]);
        auto* label = new QLabel(QString::fromLatin1(boxLabels[i]), &options);
        label->setBuddy(text);
        grid.addWidget(label, i + 1, 0);
        grid.addLayout(box, i + 1, 1);
        connect(Cmd_Opt[size_t(i)], &QToolButton::clicked, this, [this, i] { optionClicked(i); });
        if (i == 1) {
            // The armed Cable ID number mode, shown in front of the With box.
            Txt_OptPrompt = new QLabel(&options);
            Txt_OptPrompt->setFont(fixed);
            Txt_OptPrompt->setFrameShape(QFrame::StyledPanel);
            Txt_OptPrompt->setStyleSheet(QStringLiteral("background: #FFFFC0"));
            Txt_OptPrompt->hide();
            // Shares the cell of the text box and the value list, so numberPrompts has to raise it
            // to make it readable.
            cell->addWidget(Txt_OptPrompt, 0, 0);
        }
    }
    // The find box follows what it shows: a text put into it ends any value.
    connect(Txt_replace[0], &QLineEdit::textChanged, this, [this](const QString& text) {
        // The marker text itself is let through: setFindAny(true) sets it, and without this test
        // it would cancel its own choice.
        if (findAny_ && text != kAnyValue)
            setFindAny(false);
    });
}

QGroupBox* FM_ColEdit::buildSearchRows(QWidget& options)
{
    Frm_Rows = new QGroupBox(QStringLiteral("Search"), &options);
    Frm_Rows->setToolTip(QStringLiteral("Search Database"));
    auto* rows = new QVBoxLayout(Frm_Rows);
    const char* rowCaptions[] = {"C&urrent Vosta Label", "&Highlighted Vosta Labels", "&All Vosta Labels"};
    const char* rowTips[] = {"Examine Current Vosta Label", "Examine Highlighted Vosta Labels",
                             "Examine all Vosta Labels"};
    // Index 0 is the current label, 1 the highlighted ones and 2 all of them; Form_Load and
    // rowsChosen rely on this order.
    for (int i = 0; i < 3; ++i) {
        Opt_Rows[size_t(i)] = new QRadioButton(QString::fromLatin1(rowCaptions[i]), Frm_Rows);
        Opt_Rows[size_t(i)]->setToolTip(QString::fromLatin1(rowTips[i]));
        rows->addWidget(Opt_Rows[size_t(i)]);
    }
    return Frm_Rows;
}

QHBoxLayout* FM_ColEdit::buildActionButtons(QWidget& options)
{
    auto* buttons = new QHBoxLayout;
    const char* actionCaptions[] = {"&Replace", "&Help", "&Close", "&Unique Setup"};
    for (int i = 0; i < 4; ++i) {
        Cmd_Action[size_t(i)] = new QPushButton(QString::fromLatin1(actionCaptions[i]), &options);
        // Without this, Enter in a text box would press one of the buttons and could start a run.
        Cmd_Action[size_t(i)]->setAutoDefault(false);
    }
    Cmd_Action[0]->setToolTip(QStringLiteral("Start Search/Replace - Prompt User"));
    Cmd_ReplaceAll = new QPushButton(QStringLiteral("Replace &All"), &options);
    Cmd_ReplaceAll->setAutoDefault(false);
    Cmd_ReplaceAll->setToolTip(QStringLiteral("Start Search/Replace - DO NOT PROMPT USER"));
    Cmd_Action[3]->setToolTip(QStringLiteral("Set Unique Options"));
    // The order on screen differs from the indexes: "Unique Setup" is index 3 but stands before
    // Help and Close.
    for (QPushButton* button : {Cmd_Action[0], Cmd_ReplaceAll, Cmd_Action[3], Cmd_Action[1], Cmd_Action[2]})
        buttons->addWidget(button);
    return buttons;
}

QWidget* FM_ColEdit::buildProgressPanel()
{
    auto* actions = new QWidget(panels_);
    auto* actionLayout = new QVBoxLayout(actions);
    Lbl_Prompt = new QLabel(actions);
    Lbl_Prompt->setToolTip(QStringLiteral("Change(s) being made to Database"));
    Lbl_Prompt->setStyleSheet(QStringLiteral("background: white"));
    Lbl_Prompt->setFont(fixedFont());
    Lbl_Prompt->setMinimumHeight(60);
    actionLayout->addWidget(Lbl_Prompt);
    auto* frButtons = new QHBoxLayout;
    const char* frCaptions[] = {"&Replace", "Find &Next", "Replace &All", "Ca&ncel"};
    // The position of each button is cast to ColEditAction, so the captions must stay in the order
    // of its values.
    for (int i = 0; i < 4; ++i) {
        Cmd_FR_Action[size_t(i)] = new QPushButton(QString::fromLatin1(frCaptions[i]), actions);
        Cmd_FR_Action[size_t(i)]->setAutoDefault(false);
        // The run waits on these buttons and hears its Cancel on them while it yields.
        AllowInputWhileYielding(Cmd_FR_Action[size_t(i)]);
        frButtons->addWidget(Cmd_FR_Action[size_t(i)]);
        // Connected here, ahead of the quit connection that waitForAction makes: slots run in the
        // order of connection, so action_ is set before the waiting loop ends.
        connect(Cmd_FR_Action[size_t(i)], &QPushButton::clicked, this, [this, i] {
            action_ = i;
            if (i == int(ColEditAction::Cancel))
                ELogBeep(1);
        });
    }
    actionLayout->addLayout(frButtons);
    return actions;
}

FM_ColEdit::~FM_ColEdit() = default;

// Expects IMyIndex, IHasCurrent and IHasHLighted to be set beforehand. It also resets what an
// earlier opening left behind, such as the panel and the saved-marks flag.
void FM_ColEdit::Form_Load()
{
    marksSaved_ = false;
    showPanel(0);
    setWindowTitle(QStringLiteral("Global Find/Replace: ") + gDBSlots[IMyIndex].Name);
    grid_ = qobject_cast<LabelWindow*>(gSlotForms[IMyIndex].LabelGrid.data());
    Opt_Rows[0]->setEnabled(IHasCurrent);
    Opt_Rows[1]->setEnabled(IHasHLighted);
    Opt_Rows[2]->setEnabled(IHasCurrent);
    VItemCLFieldList(Cmb_Field);
    // Prefers the highlighted labels, then the current one. With neither, "All" is checked
    // although it is disabled too, so one option is always selected.
    Opt_Rows[IHasHLighted ? 1 : (IHasCurrent ? 0 : 2)]->setChecked(true);
    const GridSettings& remembered = gSlotGridCfg[IMyIndex];
    // A remembered column outside 0 to CLFieldCount - 1 falls back to column 0, since it indexes
    // the field tables.
    const int column = remembered.CurrentCol < 0 || remembered.CurrentCol >= CLFieldCount ? 0 : remembered.CurrentCol;
    Cmb_Field->setCurrentIndex(column);
    // Has to run before the texts are put back: it sets the length limits and may clear both
    // boxes. As remembered is a reference, texts it empties there stay empty below.
    columnChosen(column);
    // The equipment and signal columns have just emptied what was remembered.
    Txt_replace[0]->setText(remembered.FindText);
    Txt_replace[1]->setText(remembered.ReplaceText);
    XFormCentre(this);
}

// Brings every control that depends on the column into line. A Text column shows the boxes with
// their option buttons, a List column shows the value lists, and any other column hides both along
// with the search rows and the replace buttons.
void FM_ColEdit::columnChosen(int column)
{
    column_ = column;
    if (grid_)
        grid_->restoreColumn(column);
    Txt_OptPrompt->hide();
    // An armed number mode belongs to the cable ID number column and must not carry over to
    // another one.
    numberMode_ = 0;
    GridSettings& remembered = gSlotGridCfg[IMyIndex];
    const ColEditEntry entry = ColEditEntryOf(column);
    // The three columns that refer to a record in another table, equipment or signal, by its key.
    const bool link = column == 0 || column == 6 || column == 7;
    setFindAny(findAny_);  // the column's length, unless any value is shown
    Txt_replace[1]->setMaxLength(ColEditMaxLength(column));
    for (int i = 0; i < 2; ++i) {
        Txt_replace[size_t(i)]->setVisible(entry == ColEditEntry::Text);
        Cmd_Opt[size_t(i)]->setVisible(entry == ColEditEntry::Text);
        Cmb_Replace[size_t(i)]->setVisible(entry == ColEditEntry::List);
    }
    // Equipment, signal, layout and label type are picked, not typed.
    const bool picked = link || column == 31 || column == 32;
    Txt_replace[0]->setReadOnly(picked);
    Txt_replace[1]->setReadOnly(picked);
    // The box text of a link column is only a display; the key in picked_ goes with it. Text and
    // key are dropped together, and the remembered texts too, because no key is remembered with
    // them.
    if (link) {
        Txt_replace[0]->clear();
        Txt_replace[1]->clear();
        remembered.FindText.clear();
        remembered.ReplaceText.clear();
        picked_ = {};
    } else if (picked) {
        // Layout and label type have no key, so the find text may stay; the replacement has to be
        // picked again.
        Txt_replace[1]->clear();
    }
    if (entry == ColEditEntry::List) {
        FillValues(Cmb_Replace[0], column, true);
        FillValues(Cmb_Replace[1], column, false);
        // The remembered position may come from a longer list of another column. If it lies past
        // the end, the list stays on its first item.
        if (remembered.FindItem < Cmb_Replace[0]->count())
            Cmb_Replace[0]->setCurrentIndex(remembered.FindItem);
        if (remembered.ReplaceItem < Cmb_Replace[1]->count())
            Cmb_Replace[1]->setCurrentIndex(remembered.ReplaceItem);
    }
    Frm_Rows->setVisible(entry != ColEditEntry::None);
    Cmd_Action[0]->setVisible(entry != ColEditEntry::None);
    Cmd_ReplaceAll->setVisible(entry != ColEditEntry::None);
}

void FM_ColEdit::setFindAny(bool any)
{
    // Set before the text, because the textChanged handler reads it while the text is being
    // replaced.
    findAny_ = any;
    // The any-value text is shown whole whatever the column's length.
    Txt_replace[0]->setMaxLength(any ? int(kAnyValue.size()) : ColEditMaxLength(column_));
    if (any)
        Txt_replace[0]->setText(kAnyValue);
}

// Runs for each typed key of either box. Tab, line feed, Return, Esc and copy leave the marker
// alone; another key, Backspace included, wipes it whole, so that no typed character is mixed into
// it.
void FM_ColEdit::filterTypedKey(int box, int& keyAscii)
{
    constexpr int kTab = 9, kLineFeed = 10, kReturn = 13, kEscape = 27, kCopy = 3;
    const bool edits =
        keyAscii != kTab && keyAscii != kLineFeed && keyAscii != kReturn && keyAscii != kEscape && keyAscii != kCopy;
    if (box == 0 && findAny_ && edits && !Txt_replace[0]->isReadOnly())
        Txt_replace[0]->clear();  // emptied, the box no longer stands for any value
    // Column 15 is the cable ID number, so it takes digits alone.
    if (column_ == 15)
        XKeyDigitsOnly(keyAscii);
    else
        XKeyFilterInvalid(keyAscii);
}

// Lists the menu for one box and the current column. The texts double as commands: optionChosen
// compares them word for word, so a changed wording has to be changed there as well. The find side
// offers "Every Value", while the replacement side has the entries that write something, such as
// disconnecting or offsetting. A column without text entry gets an empty list, and then no menu
// opens.
QStringList FM_ColEdit::optionItems(int box) const
{
    const QString any = QStringLiteral("Every Value"), fields = QStringLiteral("View Database Fields");
    const auto withLibrary = [&](const QString& library) {
        return box == 0 ? QStringList{any, fields, library} : QStringList{fields, library};
    };
    switch (column_) {
    case 0:
    case 7:
        return box == 0 ? QStringList{any, "Select Equipment"}
                        : QStringList{"Select Equipment", "Disconnect Cable from Equipment"};
    case 6:
        return box == 0 ? QStringList{any, "Select Signal"} : QStringList{"Select Signal", "Delete Signal"};
    case 2:
    case 9:
        return withLibrary(QStringLiteral("View Connector Library"));
    case 3:
    case 10:
        return withLibrary(QStringLiteral("View Attributes"));
    case 24:
        return withLibrary(QStringLiteral("View Cable Library"));
    case 31:
        return box == 0 ? QStringList{any, fields, "Select Vosta Label Layout"}
                        : QStringList{"Select Vosta Label Layout"};
    case 32:
        return box == 0 ? QStringList{any, fields, "Select Vosta Label Type"} : QStringList{"Select Vosta Label Type"};
    case 15:
        return box == 0 ? QStringList{any, fields}
                        : QStringList{fields, "Current Value Offset by....",
                                      "Set New Value for Current and Offset for remainder"};
    default:
        if (ColEditEntryOf(column_) != ColEditEntry::Text)
            return {};
        return box == 0 ? QStringList{any, fields} : QStringList{fields};
    }
}

void FM_ColEdit::optionClicked(int box)
{
    // Opening the menu of either box disarms the number mode, even when the menu is then
    // dismissed.
    Txt_OptPrompt->hide();
    numberMode_ = 0;
    const QStringList items = optionItems(box);
    const qint16 chosen = items.isEmpty() ? -1 : PopupMenuList(items, -1);
    if (chosen >= 0)
        optionChosen(box, items[chosen]);
}

void FM_ColEdit::optionChosen(int box, const QString& item)
{
    QLineEdit* text = Txt_replace[size_t(box)];
    // Stays null without a grid or its data; the choices that browse the database then do nothing.
    dao::Database* db = grid_ && grid_->dat_labs() ? grid_->dat_labs()->Database().get() : nullptr;
    const QString caption = gCLFieldCaption[column_];
    QString value;
    qint32 record = 0;
    if (item == "Every Value") {
        // Sets the find side whichever box is given, which fits because optionItems offers this
        // item for box 0 alone.
        setFindAny(true);
    } else if (item == "View Database Fields") {
        record = -1;
        if (db && LabelFieldBrowse(*db, gCLFieldName[column_], value, 1500, caption, true, record, QString()))
            text->setText(value);
    } else if (const qint16 kind = LibraryKindOf(item); kind > 0) {
        bool details = false;
        // A picker that ends without a choice leaves the box as it was; the layout and label type
        // pickers below do the same.
        if (CCDB_Pick(this, kind, QString(), value, details))
            text->setText(value);
    } else if (item == "Select Vosta Label Layout") {
        FM_Browse list(this);
        LayShowList(list, IMyIndex);
        if (!list.OCancel)
            text->setText(list.OSelection);
    } else if (item == "Select Vosta Label Type") {
        FM_LabType picker(this);
        picker.exec();
        if (!picker.Cancel)
            text->setText(picker.CurLabTxt);
    } else if (item == "Select Equipment" || item == "Select Signal") {
        const bool equipment = item == "Select Equipment";
        // Equipment is picked from TEQ by TEQNA, a signal from SD_ by NA among the rows where CA
        // is 0.
        if (db
            && FieldBrowse(*db, equipment ? QStringLiteral("TEQNA") : QStringLiteral("NA"),
                           equipment ? QStringLiteral("TEQ") : QStringLiteral("SD_"), value, 1500, caption, true,
                           record, equipment ? QString() : QStringLiteral(" where CA = 0"))) {
            text->setText(value);
            // The key is kept beside the displayed name, and choice() passes both on.
            picked_[size_t(box)] = record;
        }
    } else if (item == "Disconnect Cable from Equipment" || item == "Delete Signal") {
        text->setText(item == "Delete Signal" ? item : QStringLiteral("Disconnect from Equipment"));
        // Key 0 goes with the texts that undo a link, so a key picked earlier for this box is not
        // used.
        picked_[size_t(box)] = 0;
    } else if (item == "Current Value Offset by....") {
        numberPrompts(false);
    } else if (item == "Set New Value for Current and Offset for remainder") {
        numberPrompts(true);
    }
}

// Asks for the numbers of a cable ID change and arms the mode once every answer holds. With
// setNew, a start of 100 and an offset of 5 show "Starting Cable ID: 100, Offset by: 5". Leaving a
// prompt empty, or a refused answer, ends with the mode still 0, as optionClicked set it.
void FM_ColEdit::numberPrompts(bool setNew)
{
    // A numeric answer of at most 10 characters, rounded, within the bounds.
    const auto number = [](const QString& answer, qint64 low, qint64 high, qint32& value) {
        // Ten characters are just enough for -999999999.
        if (!IsNumeric(answer) || answer.size() > 10)
            return false;
        // Halves go to the even neighbour in the default rounding mode: "12.5" gives 12 and "13.5"
        // gives 14.
        const double read = std::nearbyint(CDbl(answer));
        if (read < double(low) || read > double(high))
            return false;
        // Written only when all checks pass, so a refused answer leaves the member unchanged. The
        // bounds were tested on the double, before the narrowing to qint32.
        value = qint32(read);
        return true;
    };
    Txt_OptPrompt->clear();
    QString shown;
    if (setNew) {
        const QString answer =
            InputBox(QStringLiteral("Enter Starting Cable ID\r\n\r\nAn Offset is added to this value.\r\n\r\n"
                                    "Cable ID CANNOT be Negative."),
                     QStringLiteral("Set New Cable ID"));
        if (answer.isEmpty())
            return;
        // The start is stored before the offset is asked for. If the second prompt is abandoned it
        // has no effect, because numberMode_ is still 0.
        if (!number(answer, 0, kCableIdLimit, start_)) {
            XPrompt(true, QStringLiteral("Cable ID must be between: 0 and 999999999"));
            return;
        }
        shown = "Starting Cable ID: " + QString::number(start_) + ", ";
    }
    const QString answer =
        setNew
            ? InputBox(QStringLiteral("Enter the Offset for the NEW Cable ID\r\n\r\nCable ID CANNOT be Negative.\r\n"
                                      "If Offset makes the Cable ID Negative\r\nthen the Cable ID will be set to 0)"),
                       QStringLiteral("Offset for NEW Cable ID"))
            : InputBox(QStringLiteral("Enter the Offset for EXITSTING Cable ID\r\n\r\nCable ID CANNOT be Negative.\r\n"
                                      "If Cable ID is Negative\r\nit will be set to 0)"),
                       QStringLiteral("Offset EXISTING Cable ID"));
    if (answer.isEmpty())
        return;
    if (!number(answer, -kCableIdLimit, kCableIdLimit, offset_)) {
        XPrompt(true, QStringLiteral("Offset must be a Number between: -999999999 and 999999999"));
        return;
    }
    // Armed last, when all the numbers it depends on are in place.
    numberMode_ = setNew ? kColEditSetNew : kColEditOffsetOld;
    Txt_OptPrompt->setText(shown + "Offset by: " + QString::number(offset_));
    Txt_OptPrompt->show();
    Txt_OptPrompt->raise();
}

// Takes a snapshot of the controls for the run. Texts, list items and number mode are all filled
// in whatever the column's kind, so the column number has to go with them.
ColEditChoice FM_ColEdit::choice() const
{
    ColEditChoice c;
    c.column = column_;
    c.findAny = findAny_;
    c.findText = Txt_replace[0]->text();
    c.findRecord = picked_[0];
    c.withText = Txt_replace[1]->text();
    c.withRecord = picked_[1];
    // A list without a selection leaves the default in place. Otherwise the item's data is taken:
    // for column 33 that is 0 for "All Unique OK" and -1 for "All Unique Fail".
    if (Cmb_Replace[0]->currentIndex() >= 0)
        c.findItem = Cmb_Replace[0]->currentData().toInt();
    if (Cmb_Replace[1]->currentIndex() >= 0) {
        c.withItem = Cmb_Replace[1]->currentData().toInt();
        c.withItemText = Cmb_Replace[1]->currentText();
    }
    c.numberMode = numberMode_;
    c.start = start_;
    c.offset = offset_;
    return c;
}

// Falls through to All when neither of the first two options is checked.
ColEditRows FM_ColEdit::rowsChosen() const
{
    if (Opt_Rows[1]->isChecked())
        return ColEditRows::Highlighted;
    return Opt_Rows[0]->isChecked() ? ColEditRows::Current : ColEditRows::All;
}

// Keeps the choices in the slot's grid settings, where Form_Load and columnChosen read them at the
// next opening.
void FM_ColEdit::rememberChoices()
{
    GridSettings& remembered = gSlotGridCfg[IMyIndex];
    remembered.CurrentCol = qint16(column_);
    remembered.FindText = findAny_ ? QString() : Txt_replace[0]->text();  // any value is chosen anew
    remembered.ReplaceText = Txt_replace[1]->text();
    remembered.FindItem = qint16(Cmb_Replace[0]->currentIndex());
    remembered.ReplaceItem = qint16(Cmb_Replace[1]->currentIndex());
}

void FM_ColEdit::showActionButtons(ColEditRows rows, bool prompting)
{
    // Only a run that asks offers the answers; a single label has no next one to find.
    const bool several = rows != ColEditRows::Current;
    // Cancel is not touched here, so it stays on offer in a run that does not ask.
    Cmd_FR_Action[size_t(ColEditAction::Replace)]->setVisible(prompting);
    Cmd_FR_Action[size_t(ColEditAction::FindNext)]->setVisible(prompting && several);
    Cmd_FR_Action[size_t(ColEditAction::ReplaceAll)]->setVisible(prompting && several);
}

void FM_ColEdit::showPanel(int panel)
{
    for (int i = 0; i < panels_->count(); ++i) {
        // A stacked widget is as large as its largest page. Ignored takes the hidden page out of
        // that reckoning, so the fixed-size dialog shrinks to the panel shown.
        const QSizePolicy::Policy policy = i == panel ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        panels_->widget(i)->setSizePolicy(policy, policy);
    }
    panels_->setCurrentIndex(panel);
    // Applies the new size at once instead of at the next pass through the event loop.
    layout()->activate();
}

ColEditAction FM_ColEdit::waitForAction()
{
    // A nested loop heard by the action buttons; closing the dialog meanwhile counts as Cancel.
    action_ = -1;
    QEventLoop loop;
    QPointer<FM_ColEdit> alive(this);
    // These connections end with the local loop, so repeated questions do not pile them up.
    for (QPushButton* button : Cmd_FR_Action)
        connect(button, &QPushButton::clicked, &loop, &QEventLoop::quit);
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    {
        // The scope covers the wait alone and ends before the answer is looked at.
        YieldScope waiting;
        loop.exec();
    }
    // The pointer is tested first, because action_ cannot be read once the dialog has been
    // destroyed.
    if (!alive || action_ < 0)
        return ColEditAction::Cancel;
    return ColEditAction(action_);
}

// Carries out one find and replace: it writes pending edits, saves the highlights, runs ColEditRun
// under the progress panel, then reads the grid again and reports the count. The order matters,
// since the requery drops the grid's rows and highlights, which are put back from what was saved
// before. A failure before the run reports 0 labels changed and leaves the dialog open.
void FM_ColEdit::run(bool prompting)
{
    if (!grid_ || !grid_->dat_labs() || !grid_->dat_labs()->Recordset())
        return;
    const FailureBoxAwaitsOutcome box;
    const auto stopped = [](qint32 changed) {
        XPromptStoppedOutcome("Vosta Labels Changed: " + QString::number(changed) + " before a failure");
    };
    DataControl* data = grid_->dat_labs();
    // The run writes the labels itself: an edit pending in the grid is written first.
    if (!grid_->saveCurrentLabel())
        return stopped(0);
    // The highlights are saved once per opening, and the flag is set only after that succeeded, so
    // a failed attempt is made again at the next click.
    if (!marksSaved_) {
        if (!RecordSelStatusSet(LabelSelectionOf(*grid_), true))
            return stopped(0);
        marksSaved_ = true;
    }
    // Done before the run, so the choices are remembered even when it fails or is cancelled.
    rememberChoices();
    // The bookmarks are copied out, so the run works on a fixed list even if the grid's selection
    // changes while events are processed.
    std::vector<QByteArray> highlighted;
    if (const DBGridSelBookmarks* selection = grid_->selBookmarks())
        for (int i = 0; i < selection->Count(); ++i)
            highlighted.push_back(selection->Item(i));
    const ColEditRows rows = rowsChosen();
    // The fallback position for the requery, used when the run reports neither a changed label to
    // return to nor a start.
    const qint32 current = LabelCurrentKey(*data);
    Lbl_Prompt->clear();
    showActionButtons(rows, prompting);
    showPanel(1);
    // Clears an answer left from before; an old Cancel would make cancelPressed stop the run at
    // once.
    action_ = -1;
    DialogPrompt prompt(
        Lbl_Prompt, [this] { return waitForAction(); }, action_);
    QPointer<FM_ColEdit> alive(this);
    ColEditOutcome outcome;
    try {
        // The database's other windows read the changed labels again when next activated, so that
        // none of them writes a stale row back over a replacement.
        outcome = ColEditRun({*data->Database(), IMyIndex, grid_->editState().Sync}, *data->Recordset(), rows,
                             highlighted, choice(), prompting, prompt);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DoColEdit"));
        // After an exception the outcome still has its defaults. These flags mark it as ended
        // early, so the steps below still bring the grid back and report a failure.
        outcome.stopped = true;
        outcome.failed = true;
    }
    // Either may have been closed while events were processed; nothing below can be done without
    // both.
    if (!alive || !grid_)
        return;
    // The adjacency rows follow the labels changed (a deleted mark among them) while the run's
    // action still runs: a failure is said as the run's, with the labels the file holds changed.
    if (outcome.changed > 0 && data->Database() && !EAL_ReBuildAdjList(data->Database().get()))
        outcome.failed = true;
    // Back to the label the run started from, or to the last one changed when it stopped early.
    const qint32 back = outcome.stopped && outcome.lastChangedKey >= 0 ? outcome.lastChangedKey
                        : outcome.startKey >= 0                        ? outcome.startKey
                                                                       : current;
    // A requery that fails leaves the grid without labels read: no highlight is restored, and the
    // failure is said with what the file holds.
    grid_->requeryAt(back);
    if (!data->Recordset())
        outcome.failed = true;
    // Puts the grid back on the edited column after the requery.
    grid_->restoreColumn(column_);
    showPanel(0);
    // Needs the rows read again first, as it restores the highlights saved before the run.
    RecordRestoreSelBMarks(LabelSelectionOf(*grid_));
    SetLabChanged(*grid_, grid_->editState().DataChanged);
    // A refusal outranks a failure, and a failure outranks the plain count, so exactly one message
    // is shown.
    if (!outcome.refusal.isEmpty())
        XPrompt(true, outcome.refusal);
    else if (outcome.failed)
        stopped(outcome.changed);
    else
        XPrompt(false, "Vosta Labels Changed: " + QString::number(outcome.changed));
    accept();  // one run per opening
}

// QDialog sends both accept and reject through here, so OCancel is true after every ending, a
// completed run included. The base call emits finished, which also ends a loop waiting in
// waitForAction.
void FM_ColEdit::done(int result)
{
    OCancel = true;
    QDialog::done(result);
}
