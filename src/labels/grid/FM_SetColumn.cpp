/*
 * Edits the visibility and display order of a grid's columns, writing every change straight into
 * the grid's column objects. A button click runs Cmd_Action_Click, which changes the columns and
 * has ColumnListRefresh rebuild the list; the rebuild ends in selectionChanged, which adapts the
 * buttons to the selected line. Each list item carries its column index under Qt::UserRole, so a
 * line leads back to its column in whatever order the columns stand. Without a grid, Close is the
 * one button that acts.
 */
#include "labels/grid/FM_SetColumn.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ControlAction.h"

namespace {

// The grid's columns in display order.
std::vector<int> columnsInOrder(DBGrid& grid)
{
    std::vector<int> columns(grid.Columns().Count());
    for (int i = 0; i < int(columns.size()); ++i)
        columns[i] = i;
    // Columns with equal Order keep their index order. Orders 2, 0, 1 for columns 0, 1, 2 give the
    // list 1, 2, 0.
    std::stable_sort(columns.begin(), columns.end(),
                     [&](int a, int b) { return grid.Columns(a).Order() < grid.Columns(b).Order(); });
    return columns;
}

// The caption of the window that holds the grid: its nearest container with a caption, which
// for a child window of the main window is the child's own, not the program's.
QString holderCaption(const QWidget& grid)
{
    for (const QWidget* holder = grid.parentWidget(); holder; holder = holder->parentWidget())
        if (!holder->windowTitle().isEmpty())
            return holder->windowTitle();
    return QString();
}

}  // namespace

FM_SetColumn::FM_SetColumn(DBGrid* grid, QWidget* parent) : QDialog(parent), IGrid(grid)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsToPixelsX(6435), TwipsToPixelsY(6075));
    auto* layout = new QHBoxLayout(this);
    Lst_Fields = new QListWidget(this);
    // The lines are padded with spaces, so they line up in a fixed-pitch font only.
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    Lst_Fields->setFont(mono);
    layout->addWidget(Lst_Fields, 1);

    struct ButtonSpec {
        Action index;
        const char* caption;
        const char* tip;
    };
    // Listed from top to bottom as laid out, which differs from the index order. The dots stand
    // until selectionChanged finds a selected line and writes Hide or Show.
    const ButtonSpec buttons[] = {
        {kMoveUp, "Move &Up", "Move the column earlier"},
        {kMoveDown, "Move &Down", "Move the Column Later"},
        {kShowAll, "Show All", "Show All Columns"},
        {kToggle, "........", ""},
        {kHideAll, "Hide All", "Hide All Columns"},
        {kDefault, "Default", "Show All Columns and Set the order to default"},
        {kClose, "&Close", ""},
    };
    auto* column = new QVBoxLayout;
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QPushButton(tr(spec.caption), this);
        button->setToolTip(tr(spec.tip));
        // Keeps a focused button from becoming the default, so Enter stays with Close.
        button->setAutoDefault(false);
        ConnectAction(button, &QPushButton::clicked, this, [this, index = spec.index] { Cmd_Action_Click(index); });
        Cmd_Action[spec.index] = button;
        column->addWidget(button);
    }
    column->addStretch();
    Cmd_Action[kClose]->setDefault(true);
    layout->addLayout(column);
    connect(Lst_Fields, &QListWidget::currentRowChanged, this, &FM_SetColumn::selectionChanged);

    if (IGrid) {
        setWindowTitle(holderCaption(*IGrid));
        ColumnListRefresh();
    }
}

int FM_SetColumn::selectedColumn() const
{
    const QListWidgetItem* item = Lst_Fields->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void FM_SetColumn::ColumnListRefresh()
{
    if (!IGrid)
        return;
    // Read before clear(), which loses the selection; -1 for no selection becomes 0.
    const int selected = std::max(0, Lst_Fields->currentRow());
    const std::vector<int> columns = columnsInOrder(*IGrid);
    qsizetype longest = 0;
    for (int i : columns)
        longest = std::max(longest, IGrid->Columns(i).Caption().size());
    Lst_Fields->clear();
    for (int i : columns) {
        const DBGridColumn& c = IGrid->Columns(i);
        // With a longest caption of 8 characters, all captions are padded to 13.
        auto* item =
            new QListWidgetItem(c.Caption().leftJustified(longest + 5) + (c.Visible() ? " Visible" : "    Hidden"));
        item->setData(Qt::UserRole, i);
        Lst_Fields->addItem(item);
    }
    if (Lst_Fields->count() > 0)
        Lst_Fields->setCurrentRow(std::min(selected, Lst_Fields->count() - 1));
    // Called directly as well, because an empty list signals no row change that would set the
    // buttons.
    selectionChanged();
}

void FM_SetColumn::selectionChanged()
{
    const int row = Lst_Fields->currentRow();
    const QListWidgetItem* item = Lst_Fields->currentItem();
    if (item) {
        const bool visible = item->text().contains("Visible");
        Cmd_Action[kToggle]->setText(visible ? tr("Hide") : tr("Show"));
        Cmd_Action[kToggle]->setToolTip(visible ? tr("Hide this Column") : tr("Show this Column"));
    }
    Cmd_Action[kMoveUp]->setEnabled(item && row > 0);
    Cmd_Action[kMoveDown]->setEnabled(item && row < Lst_Fields->count() - 1);
}

void FM_SetColumn::Cmd_Action_Click(int index)
{
    if (index == kClose) {
        accept();
        return;
    }
    if (!IGrid)
        return;
    DBGridColumns& columns = IGrid->Columns();
    const int column = selectedColumn();
    int row = Lst_Fields->currentRow();
    switch (index) {
    case kToggle:
        if (column >= 0)
            columns(column).setVisible(!columns(column).Visible());
        break;
    case kMoveUp:
    case kMoveDown: {
        if (column < 0)
            return;
        const int step = index == kMoveUp ? -1 : 1;
        // A column at position 0 moved up would get -1 and is refused, as is a step past the last
        // position.
        const int position = columns(column).Order() + step;
        if (position < 0 || position >= columns.Count())
            return;
        columns(column).setOrder(position);
        row += step;
        // The selection moves along first, because ColumnListRefresh keeps the row, not the
        // column.
        Lst_Fields->setCurrentRow(row);
        break;
    }
    case kShowAll:
    case kHideAll:
        for (int i = 0; i < columns.Count(); ++i)
            columns(i).setVisible(index == kShowAll);
        break;
    case kDefault:
        // The default order is the column index itself.
        for (int i = 0; i < columns.Count(); ++i) {
            columns(i).setVisible(true);
            columns(i).setOrder(i);
        }
        break;
    default:
        return;
    }
    ColumnListRefresh();
}
