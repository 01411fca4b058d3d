// The Applies To panel of the notes window: the records the current note applies to, going to
// one of them in its view, and linking the note to another record or unlinking it.
#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/MainServices.h"
#include "notes/f_allnoteit.h"
#include "notes/m_noteit.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ControlAction.h"

namespace {

// The values double as indexes into cmd_App_Opt, as positions in the caption list of
// buildAppliesPanel and as the argument of cmd_App_Opt_Click, so all of these have to keep the
// same order.
enum AppliesButton { kGoto = 0, kAdd = 1, kDelete = 2, kClose = 3 };

// A column of the add list: its caption and field.
struct AddColumn {
    const char* caption;
    const char* field;
};

// What the add list offers for each kind: its columns and rows.
struct AddKind {
    qint32 objectType;
    std::vector<AddColumn> columns;
    const char* source;  // empty: the label views' rows of the slot
};

// These become grid columns 1 to 5, since column 0 holds the key. The equipment names stay
// qualified because the label query joins TEQ twice, and TEQ_A is the copy for the B end.
const std::vector<AddColumn> kLabelColumns = {{"Cable ID (CID)", "LZZIC"},
                                              {"A - Equipment", "TEQ.TEQNA"},
                                              {"A - Termination", "LZZAD"},
                                              {"B - Termination", "LZZBD"},
                                              {"B - Equipment", "TEQ_A.TEQNA"}};

// The kind is used as an index without a check, so callers must keep it within 0 to 4, as
// InitAddTDBListBox and appliesAdd do.
const AddKind& AddKindOf(int kind)
{
    // The rows follow the order of the opt_addRefs options: 0 is Vosta Label, 4 is Wiring. Those
    // two list the same labels and differ only in the object type written to the link.
    static const AddKind kKinds[] = {
        {NI_Cable, kLabelColumns, ""},
        {NI_Signal, {{"Signal", "NA"}, {"Note", "NO"}}, "select * from SD_ order by NA"},
        {NI_Equipment, {{"Equipment", "TEQNA"}, {"Function", "TEQCUNC"}}, "select * from TEQ order by TEQNA"},
        {NI_Layout, {{"Layout", "YZZNA"}, {"", ""}}, "select * from B order by YZZNA"},
        {NI_Wiring, kLabelColumns, ""},
    };
    return kKinds[kind];
}

// The labels in the order and under the filter of the slot's label views.
QString LabelRows(qint16 slot)
{
    // A source already kept for the slot wins over the default below. It has to supply the field
    // names of kLabelColumns and G_TZZPC, as the grid binds to them by name.
    const QString& source = gSortFind[slot].RecordSource;
    if (!source.isEmpty())
        return source;
    // Left joins keep a label in the list when one or both of its ends have no equipment. Only
    // TEQNA is taken from the joined tables, so the G_TZZPC of the result is the label's own key.
    return "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA FROM (A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC)"
           " LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC";
}

}  // namespace

// Builds the panel once as a hidden child of the window, with one tab for the existing links and
// one for adding a link. The four buttons are created first because they are then spread over the
// header and both tabs.
void f_allnoteit::buildAppliesPanel()
{
    sspan_appliesto = new QFrame(this);
    sspan_appliesto->setObjectName("sspan_appliesto");
    sspan_appliesto->setFrameShape(QFrame::Panel);
    sspan_appliesto->setFrameShadow(QFrame::Raised);
    sspan_appliesto->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(sspan_appliesto);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel("Applies to Options"), 1);
    for (int i = 0; i < 4; ++i) {
        static const char* const kCaptions[] = {"Goto", "Add", "Delete", "X"};
        cmd_App_Opt[i] = new QPushButton(kCaptions[i]);
        cmd_App_Opt[i]->setObjectName(QString("cmd_App_Opt(%1)").arg(i));
        ConnectAction(cmd_App_Opt[i], &QPushButton::clicked, this, [this, i] { cmd_App_Opt_Click(i); });
    }
    cmd_App_Opt[kClose]->setFixedWidth(24);
    header->addWidget(cmd_App_Opt[kClose]);
    layout->addLayout(header);

    c1tab_options = new QTabWidget;
    c1tab_options->setObjectName("c1tab_options");
    layout->addWidget(c1tab_options);

    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    lst_AppliesToGoto = new QListWidget;
    lst_AppliesToGoto->setObjectName("lst_AppliesToGoto");
    lst_AppliesToGoto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    listLayout->addWidget(lst_AppliesToGoto);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmd_App_Opt[kGoto]);
    listButtons->addWidget(cmd_App_Opt[kDelete]);
    listButtons->addStretch();
    listLayout->addLayout(listButtons);
    c1tab_options->addTab(listPage, "Applies To");
    // This signal also follows keyboard moves and setCurrentRow, so showAppliesList gets the right
    // buttons by selecting a row in code.
    connect(lst_AppliesToGoto, &QListWidget::currentRowChanged, this, [this] { lst_AppliesToGoto_Click(); });
    ConnectAction(lst_AppliesToGoto, &QListWidget::itemDoubleClicked, this, [this] { cmd_App_Opt_Click(kGoto); });

    auto* addPage = new QWidget;
    auto* addLayout = new QVBoxLayout(addPage);
    auto* to = new QGroupBox("To:");
    auto* toLayout = new QHBoxLayout(to);
    static const char* const kKinds[] = {"Vosta Label", "Signal", "Equipment", "Layout", "Wiring", "Another Noteit"};
    for (int i = 0; i < 6; ++i) {
        opt_addRefs[i] = new QRadioButton(kKinds[i]);
        opt_addRefs[i]->setObjectName(QString("opt_addRefs(%1)").arg(i));
        toLayout->addWidget(opt_addRefs[i]);
        // The clicked signal comes from the user and not from setChecked, so checking the first
        // option below loads nothing. The list is filled when its tab is opened.
        connect(opt_addRefs[i], &QRadioButton::clicked, this, [this, i] { opt_addRefs_Click(i); });
    }
    opt_addRefs[0]->setChecked(true);
    opt_addRefs[5]->hide();
    addLayout->addWidget(to);
    dat_AddBrowseRs = new DataControl(addPage);
    dat_AddBrowseRs->setObjectName("dat_AddBrowseRs");
    dat_AddBrowseRs->ReadOnly = true;
    dat_AddBrowseRs->hide();
    TDBLst_AddRef = new DBGrid;
    TDBLst_AddRef->setObjectName("TDBLst_AddRef");
    TDBLst_AddRef->HoldFields();
    TDBLst_AddRef->setAllowUpdate(false);
    TDBLst_AddRef->setMarqueeStyle(dbgHighlightRow);
    TDBLst_AddRef->setDataSource(dat_AddBrowseRs);
    addLayout->addWidget(TDBLst_AddRef, 1);
    addLayout->addWidget(cmd_App_Opt[kAdd]);
    cmd_App_Opt[kAdd]->setEnabled(false);
    // Choosing a row, by a click or by moving to it, allows adding it.
    connect(TDBLst_AddRef, &DBGrid::RowColChange, this, [this] { cmd_App_Opt[kAdd]->setEnabled(true); });
    connect(TDBLst_AddRef, &DBGrid::Click, this, [this] { cmd_App_Opt[kAdd]->setEnabled(true); });
    c1tab_options->addTab(addPage, "Add Reference");
    // The add list is queried each time its tab becomes current, for the kind chosen last, so
    // opening the panel on the first tab costs no query for it.
    connect(c1tab_options, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            InitAddTDBListBox(addKind_);
    });

    // Wide enough for the captions of its options in the window's font.
    sspan_appliesto->resize(std::max(TwipsToPixelsX(6600), sspan_appliesto->minimumSizeHint().width()),
                            TwipsToPixelsY(4200));
    sspan_appliesto->hide();
}

// What the panel shows when the "..." button of the Applies To column opens it.
void f_allnoteit::showAppliesList()
{
    // Both buttons start hidden because an empty list produces no row change that would hide them.
    // With rows present, selecting the first one below brings them back through
    // lst_AppliesToGoto_Click.
    cmd_App_Opt[kDelete]->hide();
    cmd_App_Opt[kGoto]->hide();
    // Links can be added only in edit mode, so the add tab is disabled otherwise.
    c1tab_options->setTabEnabled(1, EditMode);
    c1tab_options->setCurrentIndex(0);
    LoadAppliesTo();
    if (lst_AppliesToGoto->count() > 0)
        lst_AppliesToGoto->setCurrentRow(0);
}

// Fills the list and appliesLinkKeys_ side by side: the item at row n carries the key of the
// linked record, and element n holds the key of the link itself. Goto uses the first and Delete
// the second, so one must not be sorted or changed without the other. Without a database, or when
// the links can't be read, both stay empty and the result is false.
bool f_allnoteit::LoadAppliesTo()
{
    try {
        lst_AppliesToGoto->clear();
        appliesLinkKeys_.clear();
        NoteApplies applies;
        if (!db_ || !NotesAppliesOf(*db_, CurNoteKey, applies))
            return false;
        for (const NoteAppliesRow& row : applies.rows) {
            auto* item = new QListWidgetItem(row.text, lst_AppliesToGoto);
            item->setData(Qt::UserRole, row.objectKey);
            appliesLinkKeys_.push_back(row.linkKey);
        }
        lst_AppliesToGoto->show();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit LoadAppliesTo");
        return false;
    }
}

// Goto works in a read-only window too, while Delete also needs edit mode.
void f_allnoteit::lst_AppliesToGoto_Click()
{
    const bool selected = lst_AppliesToGoto->currentRow() >= 0;
    cmd_App_Opt[kGoto]->setVisible(selected);
    cmd_App_Opt[kDelete]->setVisible(selected && EditMode);
}

void f_allnoteit::opt_addRefs_Click(int index)
{
    // Kept so that returning to the add tab loads the same kind again.
    addKind_ = index;
    InitAddTDBListBox(index);
}

// Points the add grid at the rows of one kind: columns first, then the record source, then the
// load. For kind 1 the grid gets a hidden key column, "Signal" from NA in column 1 and "Note" from
// NO in column 2. Kind 5 is accepted but leaves the grid's rows and columns as they were.
bool f_allnoteit::InitAddTDBListBox(int kind)
{
    try {
        cmd_App_Opt[kAdd]->setEnabled(false);
        if (kind < 0 || kind > 5)
            return false;
        if (kind < 5) {
            const AddKind& add = AddKindOf(kind);
            TDBLstColumnSetup(int(add.columns.size()));
            for (int i = 0; i < int(add.columns.size()); ++i) {
                TDBLst_AddRef->Columns(i + 1).setCaption(add.columns[std::size_t(i)].caption);
                TDBLst_AddRef->Columns(i + 1).setDataField(add.columns[std::size_t(i)].field);
            }
            SlotDataControlSet(*dat_AddBrowseRs, IMyIndex);
            dat_AddBrowseRs->RecordSource = *add.source ? QString(add.source) : LabelRows(IMyIndex);
            TDBLst_AddRef->ReBind();
            dat_AddBrowseRs->Refresh();
            // Sizing follows the refresh so that it can take the loaded rows into account, and
            // starts at 1 to pass over the hidden key column.
            for (int i = 1; i < TDBLst_AddRef->Columns().Count(); ++i)
                TDBLst_AddRef->Columns(i).AutoSize();
            // Loading may move the grid's row, and RowColChange enables Add. Disabling it again
            // here makes the user choose a row first.
            cmd_App_Opt[kAdd]->setEnabled(false);
        }
        // appliesAdd reads the kind from this property, which is set last, after the rows of that
        // kind have been loaded.
        TDBLst_AddRef->setProperty("kind", kind);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit - InitAddTDBListBox");
        return false;
    }
}

// Brings the grid to one hidden key column plus the visible ones. Going from signals to labels,
// for example, takes it from 3 columns to 6.
bool f_allnoteit::TDBLstColumnSetup(int visibleColumns)
{
    try {
        DBGridColumns& columns = TDBLst_AddRef->Columns();
        while (columns.Count() > visibleColumns + 1)
            columns.Remove(1);
        while (columns.Count() < visibleColumns + 1)
            columns.Add(0);
        // Adding at 0 can shift the old key column to a visible place, so the key binding and the
        // visibility of each column are set afresh. Captions and fields of the others are left to
        // the caller.
        columns(0).setDataField("G_TZZPC");
        columns(0).setVisible(false);
        for (int i = 1; i <= visibleColumns; ++i)
            columns(i).setVisible(true);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit - TDBLstColumnSetup");
        return false;
    }
}

// Looks up the equipment keys at both ends of a label. Both start at -1, and false means a key
// below 1, no database, no such label or a failed query. A true result doesn't promise equipment
// at either end, so the caller still tests each key for being above 0.
bool f_allnoteit::GetCableEquip(qint32 cableKey, qint32& endA, qint32& endB)
{
    endA = endB = -1;
    try {
        if (cableKey <= 0 || !db_)
            return false;
        dao::RecordsetPtr label = db_->OpenRecordset("SELECT LZZAPPI, LZZBPPI FROM A WHERE G_TZZPC = ?",
                                                     dao::dbOpenForwardOnly, dao::dbReadOnly, {cableKey});
        if (label->EOF_())
            return false;
        endA = label->Fields(0).Value().toInt();
        endB = label->Fields(1).Value().toInt();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit - GetCableEquip");
        return false;
    }
}

// The panel's buttons and a double click on the list both come through here. The handlers it calls
// don't catch exceptions themselves, so this is where they are logged.
void f_allnoteit::cmd_App_Opt_Click(int index)
{
    try {
        switch (index) {
        case kGoto:
            appliesGoto();
            break;
        case kAdd:
            appliesAdd();
            break;
        case kDelete:
            appliesDelete();
            break;
        case kClose:
            sspan_appliesto->hide();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit cmd_App_Opt_Click");
    }
}

// Opens the view of the slot that shows the linked record, by the kind letter the row begins
// with.  The schematic is given its centre equipment, not a pending key, which it never takes.
void f_allnoteit::appliesGoto()
{
    QListWidgetItem* row = lst_AppliesToGoto->currentItem();
    if (!row)
        return;
    const qint32 key = row->data(Qt::UserRole).toInt();
    // The letter is the first character of the displayed text, so changing how the rows begin
    // would break the choice of view.
    const QChar letter = row->text().isEmpty() ? QChar() : row->text().at(0);
    if (!QString("CESWLN").contains(letter) || letter.isNull())
        return;
    // The panel is closed before any menu opens. A row beginning with N passes the test above but
    // has no view below, so it only closes the panel.
    sspan_appliesto->hide();
    if (letter == 'C') {
        qint32 endA = -1, endB = -1;
        const bool found = GetCableEquip(key, endA, endB);
        QStringList captions{"'Zepora' containg cable", "Single Vosta Label View", "Multiple Vosta Label View"};
        while (captions.size() < 16)
            captions << QString();
        // With no equipment key above 0 at either end, the value passed drops from 7 to 6, which
        // clears its lowest bit. Case 0 depends on such a key, since it stores one as the
        // schematic's centre.
        switch (PopupMenuList(captions, found && (endA > 0 || endB > 0) ? 7 : 6)) {
        case 0:
            // The A end is preferred: ends 0 and 42 give 42, while ends 17 and 42 give 17.
            gDBSlots[IMyIndex].DZZCEPC = endA > 0 ? endA : endB;
            openSlotView(-1, kKindSchematic);
            break;
        case 1:
            openSlotView(key, kKindSingleLabel);
            break;
        case 2:
            openSlotView(key, kKindLabelGrid);
            break;
        default:
            break;
        }
    } else if (letter == 'E') {
        QStringList captions{"Zepora", "Equipment Editor"};
        while (captions.size() < 16)
            captions << QString();
        switch (PopupMenuGroups(captions)) {
        case 0:
            // The linked equipment is itself the centre, and it has to be stored before the view
            // is asked for.
            gDBSlots[IMyIndex].DZZCEPC = key;
            openSlotView(-1, kKindSchematic);
            break;
        case 1:
            openSlotView(key, kKindEquipment);
            break;
        default:
            break;
        }
    } else if (letter == 'S') {
        openSlotView(key, kKindSignals);
    } else if (letter == 'W') {
        openSlotView(key, kKindWiring);
    } else if (letter == 'L') {
        openSlotView(key, kKindLayouts);
    }
}

// Leaves the record's key for the view (none when `key` is -1) and opens the view once the
// current event has returned.
void f_allnoteit::openSlotView(qint32 key, qint16 kind)
{
    // The key is left before the request so that it is already waiting when the view opens.
    if (key != -1)
        NI_GotoKeySet(IMyIndex, key);
    if (MainServices* main = XMainServices())
        main->openSlotView(IMyIndex, kind);
}

// Links the current note to the record on the add grid's current row, then rebuilds the window's
// contents and reopens the panel where the user left it.
void f_allnoteit::appliesAdd()
{
    const int kind = TDBLst_AddRef->property("kind").toInt();
    const dao::RecordsetPtr rows = dat_AddBrowseRs->Recordset();
    // Being at either end of the recordset means there is no current row, as in an empty list.
    // Kinds above 4 are refused because AddKindOf has no entry for them.
    if (!cmd_App_Opt[kAdd]->isEnabled() || !rows || rows->BOF() || rows->EOF_() || kind < 0 || kind > 4)
        return;
    const qint32 objectKey = rows->Fields("G_TZZPC").Value().toInt();
    dao::RecordsetPtr links = db_->OpenRecordset("NIL_", dao::dbOpenDynaset);
    qint32 linkKey = 0;
    NI_AddLinkRec(*links, CurNoteKey, objectKey, AddKindOf(kind).objectType, linkKey);
    // Following the current row hides the panel, so after a reload the panel's list, the cell
    // button and the panel are all set up again.
    reload();
    showAppliesList();
    // showAppliesList has just gone to the first tab, so this is a real tab change: it reloads the
    // add list and leaves Add disabled until a row is chosen.
    c1tab_options->setCurrentIndex(1);
    placeCellButton();
    sspan_appliesto->show();
}

void f_allnoteit::appliesDelete()
{
    const int row = lst_AppliesToGoto->currentRow();
    // The row indexes appliesLinkKeys_. If the two differed in length, the key found there could
    // belong to another link, so nothing is deleted.
    if (row < 0 || lst_AppliesToGoto->count() != int(appliesLinkKeys_.size()))
        return;
    const QString prompt = "Delete Noteit's Reference to: " + lst_AppliesToGoto->item(row)->text();
    if (MsgBox(prompt, vb::vbOKCancel | vb::vbQuestion, "Delete Reference") != vb::vbOK)
        return;
    // Only the link is removed; the note and the record it pointed to remain.
    NI_DelLinkRec(*db_, appliesLinkKeys_[std::size_t(row)]);
    reload();
    showAppliesList();
    placeCellButton();
    sspan_appliesto->show();
}
