// The assistant's lists: loading them from the database, ticking, the select options of the
// signal list and the commands of the list buttons.
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "faultfind/fm_qzfsigfilt.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Marks whatever concerns virtual signals: the tick and name cells of their own rows, and the
// options cell of a plain signal that belongs to at least one of them.
constexpr qint32 kVirtualRowColour = 0xE0FFE0;
// Shared by RefreshSelectOptions, which writes the text into the cell, and the edit handler, which
// offers it as a choice, so that the text shown and the text offered stay the same.
const QString kAndVirtuals = QStringLiteral("And Virtuals: ");

// The signal list's columns.
enum SignalCol { kTick = 0, kName = 1, kOptions = 2, kVirtuals = 3, kKey = 4, kKind = 5, kMark = 6 };

// Only the value 1 counts as ticked. A null field converts to 0 and so gives "False", as does any
// other number, -1 included.
QString Tick(const QVariant& mark) { return mark.toInt() == 1 ? QStringLiteral("True") : QStringLiteral("False"); }

QString Text(const dao::Recordset& rows, const char* column) { return rows.Fields(column).Value().toString(); }

// A null or non-numeric value reads as 0, so callers get a usable number without testing for null
// first.
qint32 Long(const dao::Recordset& rows, const char* column) { return rows.Fields(column).Value().toInt(); }

// Appends a row of `cells` to `grid` and gives its cells `fromCol` to `toCol` the colours.
int AppendRow(FlexGrid& grid, const QStringList& cells)
{
    // Rows() counts the heading, so the old count is the index of the new row: a list holding only
    // its heading has 1 row, and the first record lands in row 1.
    const int row = grid.Rows();
    grid.setRows(row + 1);
    for (int col = 0; col < cells.size(); ++col)
        grid.setTextMatrix(row, col, cells[col]);
    return row;
}

// Leaving `fore` out keeps the text colour of the cells as it is, which is how the virtual rows
// get only a background.
void Colour(FlexGrid& grid, int row, int fromCol, int toCol, qint32 back, std::optional<qint32> fore = {})
{
    grid.setCell(FlexCellSetting::BackColor, row, fromCol, row, toCol, XColourToQColor(back));
    if (fore)
        grid.setCell(FlexCellSetting::ForeColor, row, fromCol, row, toCol, XColourToQColor(*fore));
}

// The rows of the signal list of `kind` (-1 every row) get their tick from `tick`.
template <typename Tick>
void Ticks(FlexGrid& grid, int kind, Tick tick)
{
    // Starts at 1 to leave the heading alone. The kind column holds 0 for a signal and 1 for a
    // virtual signal, and `tick` receives the old text so that it can reverse it.
    for (int row = 1; row < grid.Rows(); ++row)
        if (kind < 0 || qint32(grid.ValueMatrix(row, kKind)) == kind)
            grid.setTextMatrix(row, kTick, tick(grid.TextMatrix(row, kTick)));
}

// Everything but the exact text "True" counts as unticked, so an empty cell becomes "True".
QString Switched(const QString& tick) { return tick == "True" ? QStringLiteral("False") : QStringLiteral("True"); }

}  // namespace

// Brings the whole window in line with its slot. The order matters: the lists are cut back first,
// then advanced_ and db_ are set, because the two loaders read from db_ and the signal loader ends
// in RefreshSelectOptions, which looks at advanced_. An exception is logged and ends the loading
// where it stood, but OkEnable still runs.
void fm_qzfsigfilt::Form_Activate()
{
    activated_ = true;
    try {
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceFaultFind], -1);
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        if (IRefSchematic && IRefSchematic->Paths)
            IRefSchematic->Paths->IBFS_ShowResult = false;
        // One row is the heading. Without this a second activation would append the records below
        // those already listed.
        for (FlexGrid* grid : {VSFG_Sigs, VSFG_Equip, VSFG_EquPath[0], VSFG_EquPath[1]})
            grid->setRows(1);
        txt_AssistSum->setPlainText(QString(slot.FFFINF + "\r\n").replace("\r\n", "\n"));
        cmb_BFS_Option->clear();
        cmb_BFS_Option->addItem("Set QZF View to Shortest Path Mode", 0);
        cmb_BFS_Option->addItem("Do not change QZF View", 1);
        cmb_BFS_Option->setCurrentIndex(slot.DZZBFSV);
        cmb_bfs_depth->clear();
        // The item data is one less than the count shown: "Find 1 Path" carries 0 and "Find 3
        // Paths" carries 2. The stored depth is used as a list index, so 0 means one path.
        for (int count = 1; count <= kBFSPassCount; ++count)
            cmb_bfs_depth->addItem("Find " + QString::number(count) + (count == 1 ? " Path" : " Paths"), count - 1);
        cmb_bfs_depth->setCurrentIndex(slot.FaultDepth);
        // Both lists show their longest entry whole in the font of this screen.
        for (QComboBox* list : {cmb_bfs_depth, cmb_BFS_Option}) {
            // The size hint follows the contents only under this policy. The list is widened where
            // needed and never made narrower than it was.
            list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            list->resize(std::max(list->width(), list->sizeHint().width()), list->height());
        }
        layoutPage(3);
        Chk_Advanced->setChecked(slot.FFASM < 2 && slot.FFASM != 0);
        // Values of 2 and above become 0 here and also leave the box unticked, while 1 passes
        // through and is the one value for which the select options are filled in.
        advanced_ = slot.FFASM < 2 ? slot.FFASM : 0;
        // The schematic's own database takes precedence; the slot's path is used only when no
        // schematic is attached. Both loaders below depend on this connection.
        db_ = FileConnection(IRefSchematic ? IRefSchematic->DatabaseName : slot.Path);
        loadEquipment();
        loadSignals();
        TabCaptionsSet();
        opt_hide_dim[slot.DZZSFDM == 1 ? 1 : 0]->setChecked(true);
        C1Tab_Assist->setCurrentIndex(ITabIndex >= 0 && ITabIndex < 4 ? ITabIndex : 0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt activate");
    }
    OkEnable();
}

// One pass over the table fills three grids: the equipment list with its ticks, and the two path
// lists, from which one piece of equipment each can be chosen.
void fm_qzfsigfilt::loadEquipment()
{
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    dao::RecordsetPtr equipment = db_->OpenRecordset("select * from TEQ order by TEQNA asc", dao::dbOpenSnapshot);
    if (equipment->EOF_()) {
        // With no equipment the stored choice is put back to 0, and the second option of each pair
        // is hidden, so a mode that needs equipment cannot be selected.
        slot.EQSE = 0;
        Opt_equip_Click(0);
        Opt_equip[0]->setEnabled(false);
        Opt_equip[1]->hide();
        opt_equipFilt_Click(0);
        opt_equipFilt[0]->setEnabled(false);
        opt_equipFilt[1]->hide();
        return;
    }
    // Row 0 is the heading, so 0 stands for "no stored equipment found" in either path list.
    std::array<int, 2> remembered{0, 0};
    for (FlexGrid* grid : {VSFG_Equip, VSFG_EquPath[0], VSFG_EquPath[1]})
        grid->setRedraw(false);
    for (; !equipment->EOF_(); equipment->MoveNext()) {
        const qint32 key = Long(*equipment, "G_TZZPC");
        const QString name = Text(*equipment, "TEQNA");
        const qint32 back = Long(*equipment, "TEQEQBC");
        const qint32 fore = Long(*equipment, "TEQEQFC");
        const int row =
            AppendRow(*VSFG_Equip, {Tick(equipment->Fields("TEQSELEC").Value()), name, Text(*equipment, "TEQLOC"),
                                    Text(*equipment, "TEQCUNC"), QString::number(key)});
        Colour(*VSFG_Equip, row, 1, 1, back, fore);
        for (int side : {0, 1}) {
            FlexGrid& list = *VSFG_EquPath[size_t(side)];
            const int pathRow = AppendRow(list, {name, QString::number(key)});
            Colour(list, pathRow, 0, 0, back, fore);
            // Side 0 looks for the stored FPC key and side 1 for TPC; the row is kept until the
            // grids draw again.
            if (key == (side == 0 ? slot.FPC : slot.TPC))
                remembered[size_t(side)] = pathRow;
        }
    }
    VSFG_Equip->setRedraw(true);
    // Stops at column 3, which leaves the key in column 4 out of the sizing.
    VSFG_Equip->AutoSize(0, 3);
    opt_equipFilt_Click(slot.ESM == 1 ? 1 : 0);
    for (int side : {0, 1}) {
        FlexGrid& list = *VSFG_EquPath[size_t(side)];
        list.setRedraw(true);
        const int row = remembered[size_t(side)];
        // A stored key that is no longer in the table left 0 here, and the list then keeps its
        // current row.
        if (row > 0 && row < list.Rows()) {
            list.setRow(row);
            list.ShowCell(row, 0);
        }
    }
    Opt_equip_Click(slot.EQSE == 1 ? 1 : 0);
}

// Lists the plain signals first and the virtual signals after them. Each kind shows the names of
// the other, worked out from two in-memory tables rather than a query for each row. Without any
// plain signal it returns early and lists no virtual signals either.
void fm_qzfsigfilt::loadSignals()
{
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    dao::RecordsetPtr signalRows =
        db_->OpenRecordset("select * from SD_ where CA = 0 order by NA asc", dao::dbOpenSnapshot);
    if (signalRows->EOF_()) {
        opt_sigFilt_Click(0);
        opt_sigFilt[0]->setEnabled(false);
        opt_sigFilt[1]->hide();
        return;
    }
    // Every member row and every virtual signal, read once: the names each signal belongs to and
    // each virtual signal holds come from them in memory.
    struct Virtual {
        qint32 key;
        QString name;
        QString tick;
    };
    QHash<qint32, QString> virtualNames;
    std::vector<Virtual> virtuals;
    dao::RecordsetPtr virtualRows = db_->OpenRecordset("select * from SDB_ order by NA asc", dao::dbOpenSnapshot);
    for (; !virtualRows->EOF_(); virtualRows->MoveNext()) {
        virtuals.push_back(
            {Long(*virtualRows, "G_TZZPC"), Text(*virtualRows, "NA"), Tick(virtualRows->Fields("SIGS_").Value())});
        virtualNames.insert(virtuals.back().key, virtuals.back().name);
    }
    QHash<qint32, QStringList> containing;       // signal: its virtual signals
    QHash<qint32, std::vector<qint32>> members;  // virtual signal: its signals
    dao::RecordsetPtr memberRows =
        db_->OpenRecordset("select CPC, BPC from SD_ where CA = 1 order by NA asc", dao::dbOpenSnapshot);
    // Each member row feeds both directions. Rows (signal 7, group 2) and (signal 7, group 3) give
    // containing[7] the names of groups 2 and 3, and put 7 into members[2] and members[3]. A group
    // without a virtual signal adds no name.
    for (; !memberRows->EOF_(); memberRows->MoveNext()) {
        const qint32 signal = Long(*memberRows, "CPC");
        const qint32 group = Long(*memberRows, "BPC");
        if (virtualNames.contains(group))
            containing[signal] << virtualNames.value(group);
        members[group].push_back(signal);
    }
    VSFG_Sigs->setRedraw(false);
    QHash<qint32, QString> signalNames;
    for (; !signalRows->EOF_(); signalRows->MoveNext()) {
        const qint32 key = Long(*signalRows, "G_TZZPC");
        signalNames.insert(key, Text(*signalRows, "NA"));
        // The options cell starts empty because RefreshSelectOptions derives it from the mark
        // column, which is filled here from SIGS_A. The "0" marks the row as a plain signal.
        const int row = AppendRow(*VSFG_Sigs, {Tick(signalRows->Fields("SIGS_").Value()), Text(*signalRows, "NA"), "",
                                               containing.value(key).join(", "), QString::number(key), "0",
                                               QString::number(Long(*signalRows, "SIGS_A"))});
        Colour(*VSFG_Sigs, row, 1, 1, Long(*signalRows, "BC"), Long(*signalRows, "AC"));
    }
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    for (const auto& [key, name, tick] : virtuals) {
        QStringList names;
        // A member whose signal was not among the rows just listed has no name to show and is
        // passed over.
        for (const qint32 signal : members.value(key))
            if (signalNames.contains(signal))
                names << signalNames.value(signal);
        // The members were collected in the order of their member rows, so the names are sorted
        // here, ignoring case.
        std::sort(names.begin(), names.end(), byName);
        // A virtual row uses the options column for the names of its signals. Its kind "1" keeps
        // RefreshSelectOptions from overwriting them.
        const int row = AppendRow(*VSFG_Sigs, {tick, name, names.join(", "), "- - -", QString::number(key), "1", ""});
        Colour(*VSFG_Sigs, row, 0, 1, kVirtualRowColour);
    }
    VSFG_Sigs->setRedraw(true);
    VSFG_Sigs->AutoSize(0, 1);
    opt_sigFilt_Click(slot.SSM == 1 ? 1 : 0);
    RefreshSelectOptions();
}

// The mark column holds the state and the options text is only its display, so whatever changes a
// mark in code calls this afterwards. It does nothing unless advanced_ is 1.
void fm_qzfsigfilt::RefreshSelectOptions()
{
    if (advanced_ != 1)
        return;
    for (int row = 1; row < VSFG_Sigs->Rows(); ++row) {
        if (qint32(VSFG_Sigs->ValueMatrix(row, kKind)) != 0)
            continue;
        const QString virtuals = VSFG_Sigs->TextMatrix(row, kVirtuals);
        VSFG_Sigs->setTextMatrix(row, kOptions,
                                 VSFG_Sigs->ValueMatrix(row, kMark) != 0 ? kAndVirtuals + virtuals : QString());
        // The plain background is written too, so a row without virtual signals loses any colour
        // the cell had before.
        const QColor back = virtuals.trimmed().isEmpty() ? VSFG_Sigs->BackColor() : XColourToQColor(kVirtualRowColour);
        VSFG_Sigs->setCell(FlexCellSetting::BackColor, row, kOptions, back);
    }
}

// Works on the grid's current cell and serves any list whose ticks are in column 0. The heading
// row and the other columns are ignored.
void fm_qzfsigfilt::TickClick(FlexGrid& grid)
{
    const int row = grid.Row();
    if (grid.Col() != kTick || row < 1 || row >= grid.Rows())
        return;
    grid.setTextMatrix(row, kTick, Switched(grid.TextMatrix(row, kTick)));
}

// Restricts editing to the options column; ticks are switched by TickClick and not by an editor.
void fm_qzfsigfilt::VSFG_Sigs_RowColChange()
{
    VSFG_Sigs->setEditable(VSFG_Sigs->Col() == kOptions ? flexEDKbdMouse : flexEDNone);
}

void fm_qzfsigfilt::VSFG_Sigs_BeforeEdit(int row, int col)
{
    if (col != kOptions)
        return;
    const QString virtuals = VSFG_Sigs->TextMatrix(row, kVirtuals);
    const bool signalRow = qint32(VSFG_Sigs->ValueMatrix(row, kKind)) == 0;
    // A bar separates the choices, so a signal in A and B is offered a blank and "And Virtuals: A,
    // B". Other rows get an empty list, which also removes the choices left from the row edited
    // before.
    VSFG_Sigs->setComboList(signalRow && !virtuals.trimmed().isEmpty() ? " |" + kAndVirtuals + virtuals : QString());
}

void fm_qzfsigfilt::VSFG_Sigs_AfterEdit(int row, int col)
{
    // The blank choice is a single space, so the text is trimmed before the test. Storing the mark
    // keeps the choice when the options text is next rebuilt.
    if (col == kOptions)
        VSFG_Sigs->setTextMatrix(row, kMark, VSFG_Sigs->TextMatrix(row, kOptions).trimmed().isEmpty() ? "0" : "1");
}

void fm_qzfsigfilt::EquipmentCommand(int button)
{
    for (int row = 1; row < VSFG_Equip->Rows(); ++row) {
        const QString tick = VSFG_Equip->TextMatrix(row, kTick);
        // Button 5 unticks, 6 ticks and any other number reverses each row by itself.
        VSFG_Equip->setTextMatrix(row, kTick, button == 5 ? "False" : button == 6 ? "True" : Switched(tick));
    }
}

void fm_qzfsigfilt::SignalButtonClick(int button)
{
    // The position in these lists is the command number, separators included, so the three must
    // keep the same layout. Reverse has a blank at position 3 for that reason: its virtual signals
    // stay at 5.
    static const QStringList clear = {
        "Clear All", "-", "Clear Signals", "Clear Signal 'Select Options'", "-", "Clear Virtual Signals"};
    static const QStringList select = {
        "Select All", "-", "Select Signals", "Select 'Select Options'", "-", "Select Virtual Signals"};
    static const QStringList reverse = {"Reverse All", "-", "Reverse Signals", " ", "-", "Reverse Virtual Signals"};
    const qint16 entry = PopupMenuGroups(button == 8 ? clear : button == 9 ? select : reverse);
    // A negative result means that nothing was chosen.
    if (entry >= 0)
        SignalCommand(button, entry);
}

void fm_qzfsigfilt::SignalCommand(int button, int entry)
{
    const auto tick = [button](const QString& old) {
        return button == 8 ? QStringLiteral("False") : button == 9 ? QStringLiteral("True") : Switched(old);
    };
    switch (entry) {
    case 0:
        Ticks(*VSFG_Sigs, -1, tick);
        break;
    case 2:
        Ticks(*VSFG_Sigs, 0, tick);
        break;
    case 5:
        Ticks(*VSFG_Sigs, 1, tick);
        break;
    case 3:
        // Entry 3 changes marks and leaves ticks alone. Clearing applies to every row, while
        // selecting skips virtual signals and signals that belong to none, since they have no
        // option to select. Reversing changes nothing here.
        for (int row = 1; row < VSFG_Sigs->Rows(); ++row) {
            if (button == 8)
                VSFG_Sigs->setTextMatrix(row, kMark, "0");
            else if (button == 9 && qint32(VSFG_Sigs->ValueMatrix(row, kKind)) == 0
                     && !VSFG_Sigs->TextMatrix(row, kVirtuals).trimmed().isEmpty())
                VSFG_Sigs->setTextMatrix(row, kMark, "1");
        }
        break;
    default:
        break;
    }
    RefreshSelectOptions();
}
