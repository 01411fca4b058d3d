// The Signals window's controls as its design lays them out.
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "signals/window/f_signals.h"
#include "platform/ui/ControlAction.h"

namespace {

// One column of a grid as the tables below list it. A column's place in its table is the number
// the page builders later use in Columns(n), so inserting or moving an entry means changing those
// numbers too.
struct GridColumn {
    const char* caption;
    const char* field;  // empty: a column of the window's own
    int width;
    bool shown;
};

// The three hidden columns are bound to their fields like the others. Column 4 has no field, and
// SignalList leaves it out of the printed list for that reason.
constexpr GridColumn kSignalColumns[] = {
    {"PC", "G_TZZPC", 600, false}, {"_AC", "AC", 600, false}, {"_BC", "BC", 600, false},
    {"Signal", "NA", 2600, true},  {"", "", 900, true},       {"Notes", "NO", 6000, true},
};
constexpr GridColumn kVirtualColumns[] = {
    {"PC", "G_TZZPC", 600, false},
    {"Virtual Signal", "NA", 3000, true},
    {"Notes", "NO", 7000, true},
};
// The member's virtual signal (column 3) shows the name of the virtual signal its BPC names.
constexpr GridColumn kMemberColumns[] = {
    {"PC", "G_TZZPC", 600, false},         {"BPC", "BPC", 600, false},          {"CPC", "CPC", 600, false},
    {"Virtual Signal", "BPC", 2400, true}, {"Description", "NO", 3000, true},   {"Type", "SY", 1500, true},
    {"System", "FM", 1500, true},          {"Format/Coding", "EN", 1500, true}, {"Modulation", "MO", 1500, true},
    {"Transport", "TR", 1500, true},
};

template <size_t N>
void addColumns(DBGrid& grid, const GridColumn (&columns)[N])
{
    grid.HoldFields();
    // New columns go after those the grid already has, so table positions and Columns(n) numbers
    // agree only when this count is 0.
    const int first = grid.Columns().Count();
    QStringList fields;
    for (const GridColumn& c : columns)
        fields << c.field;
    // All fields go in with one Append, because the loop after it needs the column objects to
    // exist before it can set their captions, widths and visibility.
    grid.Columns().Append(fields);
    for (size_t i = 0; i < N; ++i) {
        const GridColumn& c = columns[i];
        DBGridColumn& column = grid.Columns()(first + int(i));
        column.setCaption(c.caption);
        column.setWidth(c.width);
        column.setVisible(c.shown);
    }
}

// The grid is a child of its page and starts closed to edits. The tags run 0 for the signals, 1
// for the virtuals and 2 for the members; buildPresetsPage gives the presets grid 3.
DBGrid* makeGrid(const QString& name, const QString& tag, QWidget* parent)
{
    auto* grid = new DBGrid(parent);
    grid->setObjectName(name);
    grid->setProperty("Tag", tag);
    grid->setAllowUpdate(false);
    grid->setAllowColSelect(false);
    return grid;
}

}  // namespace

void f_signals::buildWindow()
{
    setObjectName("f_signals");
    // Without this a child widget leaves its background to its parent, and the grey set in the
    // palette would not be painted.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    SSPan_TBar = new QFrame(this);
    SSPan_TBar->setObjectName("SSPan_TBar");
    SSPan_TBar->setFrameShape(QFrame::StyledPanel);
    // At 1440 twips to the inch, 495 twips are 33 pixels on a screen of 96 dots per inch.
    SSPan_TBar->setFixedHeight(TwipsToPixelsY(495));
    auto* bar = new QHBoxLayout(SSPan_TBar);
    bar->setContentsMargins(2, 2, 2, 2);
    cmd_local[0] = new QToolButton(SSPan_TBar);
    cmd_local[0]->setObjectName("cmd_local(0)");
    cmd_local[0]->setText("?");
    cmd_local[0]->setToolTip(tr("Help on the Signals window"));
    bar->addWidget(cmd_local[0]);
    bar->addStretch();

    C1Tab1_Main = new QTabWidget(this);
    C1Tab1_Main->setObjectName("C1Tab1_Main");
    const QStringList captions =
        QString("Signals|[VIRTUAL SIGNAL] Management|[VIRTUAL SIGNAL] Preset attributes").split('|');
    // Tab positions are not page numbers: tab 0 holds C1El_Sigs[1], tab 1 holds C1El_Sigs[0] and
    // tab 2 holds C1El_Sigs[2]. layoutPage goes by the array, not by the tab.
    C1Tab1_Main->addTab(buildSignalsPage(), captions[0]);
    C1Tab1_Main->addTab(buildVirtualsPage(), captions[1]);
    C1Tab1_Main->addTab(buildPresetsPage(), captions[2]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SSPan_TBar);
    layout->addWidget(C1Tab1_Main, 1);
    buildDataControls();
    // Filled after the page builders have run, because it copies the grid pointers they set.
    // RecordSave walks this list; the presets grid is not in it.
    grids_ = {tdbg_signals, tdbg_VirtInSig, tdbg_virtuals};
}

// The page is made without a parent, and addTab in buildWindow takes it over. The event filter
// lets the window see the page's events before the page does.
QWidget* f_signals::newPage(int index)
{
    auto* page = new QWidget;
    page->setObjectName(QString("C1El_Sigs(%1)").arg(index));
    C1El_Sigs[size_t(index)] = page;
    page->installEventFilter(this);
    return page;
}

QWidget* f_signals::buildSignalsPage()
{
    QWidget* page = newPage(1);
    tdbg_signals = makeGrid("tdbg_signals", "0", page);
    addColumns(*tdbg_signals, kSignalColumns);
    tdbg_signals->Columns(4).setFetchStyle(true);
    for (int col : {3, 4, 5})
        tdbg_signals->Columns(col).setButton(true);
    // With no field behind column 4, text typed there would have nowhere to be stored.
    tdbg_signals->Columns(4).setLocked(true);

    tbar_inc_virtuals = new QToolBar(page);
    tbar_inc_virtuals->setObjectName("tbar_inc_virtuals");
    tbar_inc_virtuals->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
    };
    for (const Button& b :
         {Button{"V_ADD", "Add", "Add New Virtual Signal"}, Button{"V_ADDC", "Add Copy", "Add Copy of Virtual Signal"},
          Button{"V_SORT", "Sort", "Sort Virtual Signals"}, Button{"V_DEL", "Delete", "Delete Virtual Signal"}}) {
        QAction* action = tbar_inc_virtuals->addAction(tr(b.caption));
        action->setObjectName(b.key);
        action->setToolTip(tr(b.tip));
        // The lambda outlives b, which refers to an element of the loop's temporary list, so it
        // captures a key of its own. tbar_inc_virtuals_ButtonClick compares this text to choose
        // the action.
        const QString key = b.key;
        ConnectAction(action, &QAction::triggered, this, [this, key] { tbar_inc_virtuals_ButtonClick(key); });
    }

    tdbg_VirtInSig = makeGrid("tdbg_VirtInSig", "2", page);
    addColumns(*tdbg_VirtInSig, kMemberColumns);
    // Column 3 is bound to BPC, the same field as hidden column 1; translation lets it show a text
    // in place of the stored value.
    tdbg_VirtInSig->Columns(3).valueItems().Translate = true;
    tdbg_VirtInSig->Columns(3).setAlignment(dbgLeft);
    tdbg_VirtInSig->Columns(3).setLocked(true);
    // Of the shown member columns, only Description (4) goes without a button.
    for (int col : {3, 5, 6, 7, 8, 9})
        tdbg_VirtInSig->Columns(col).setButton(true);
    tdbg_VirtInSig->hide();
    tbar_inc_virtuals->hide();

    // The lists are created after the grids on the same page, so they stack above them when shown.
    for (int i = 0; i < 2; ++i) {
        lst_data[i] = new QListWidget(page);
        lst_data[i]->setObjectName(QString("lst_data(%1)").arg(i));
        lst_data[i]->setSortingEnabled(true);
        lst_data[i]->resize(TwipsToPixelsX(2325), TwipsToPixelsY(2760));
        lst_data[i]->setFocusPolicy(Qt::NoFocus);  // a pick leaves the keys with the grid
        lst_data[i]->hide();
        // The clicked item is passed on, not its row, since sorting makes a row number say nothing
        // about the order of insertion.
        connect(lst_data[i], &QListWidget::itemClicked, this,
                [this, i](QListWidgetItem* item) { lst_data_Click(i, item); });
    }
    return page;
}

QWidget* f_signals::buildVirtualsPage()
{
    QWidget* page = newPage(0);
    tdbg_virtuals = makeGrid("tdbg_virtuals", "1", page);
    addColumns(*tdbg_virtuals, kVirtualColumns);
    return page;
}

QWidget* f_signals::buildPresetsPage()
{
    QWidget* page = newPage(2);
    // The presets grid already exists at this point and is only moved under the page, before
    // presets_ sets it up.
    VSFG_SigPresets->setParent(page);
    VSFG_SigPresets->setObjectName("VSFG_SigPresets");
    VSFG_SigPresets->setProperty("Tag", "3");
    presets_.setUp();
    return page;
}

void f_signals::buildDataControls()
{
    struct Data {
        DataControl** control;
        const char* name;
        const char* caption;
    };
    // Each entry holds the address of a window member, so the loop can store the new control
    // there. The window owns all four controls, which stay hidden.
    for (const Data& d :
         {Data{&dat_signal_only, "dat_signal_only", "signals only"},
          Data{&dat_virtuals, "dat_virtuals", "virtuals only"}, Data{&dat_presets, "dat_presets", "presets"},
          Data{&dat_virtuals_in_signal, "dat_virtuals_in_signal", "virtuals in signal grid"}}) {
        *d.control = new DataControl(this);
        (*d.control)->setObjectName(d.name);
        (*d.control)->setCaption(d.caption);
        (*d.control)->hide();
    }
}

// The page's grids share its space: the signals take about 60 per cent of the first page's
// height, the member toolbar and the members the rest.
void f_signals::layoutPage(QWidget* page)
{
    const double pageWidth = PixelsToTwipsX(page->width());
    const double pageHeight = PixelsToTwipsY(page->height());
    // A page narrower than 100 twips would give a negative width, which becomes 200. The height is
    // instead held at 200 or more.
    double w = pageWidth - 100;
    if (w < 0)
        w = 200;
    const double h = std::max(pageHeight - 100, 200.0);
    const auto place = [](QWidget* control, double left, double top, double width, double height) {
        control->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
    };
    if (page == C1El_Sigs[0]) {
        place(tdbg_virtuals, 50, 50, w, h);
    } else if (page == C1El_Sigs[2]) {
        place(VSFG_SigPresets, 50, 50, w, h);
    } else {
        // On a page 6100 twips high, h is 6000 and k is 600. The signals grid then runs from 50 to
        // 3625 and the toolbar starts at 3650, which leaves a gap of 25.
        const double k = std::nearbyint(h / 10);
        const double gridTop = 50;
        place(tdbg_signals, 50, gridTop, w, 6 * k - 25);
        const double barTop = gridTop + 6 * k;
        // The toolbar's own height comes in pixels and is turned into twips to add up with the
        // rest. At 375 twips, the example page has its members start at 4045 and get 2025.
        const double barHeight = PixelsToTwipsY(tbar_inc_virtuals->sizeHint().height());
        place(tbar_inc_virtuals, 50, barTop, w, barHeight);
        const double memberTop = barTop + barHeight + 20;
        // The lower limit keeps the height from turning negative on a very short page.
        place(tdbg_VirtInSig, 50, memberTop, w, std::max(pageHeight - 30 - memberTop, 100.0));
    }
}
