/*
 * Runs the dialog in which a report is chosen, redesigned, previewed, printed and exported. The
 * first show reads the settings of the report kind and fills the report list; choosing an entry
 * resets model_ and loads it, and the designer's handlers then write straight into model_ and set
 * RptChanged. Turning to the third tab builds a copy of the model, opens its query and hands the
 * pages to the preview, which draws them on demand. The members previewed_, records_ and renderer_
 * belong together: renderer_ is made from the other two when first needed, so it has to be dropped
 * before either is replaced. An export does not use the preview's records but runs the stored
 * query_ again.
 */
#include "reports/fm_ReportGen.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_System.h"
#include "core/M_XCDialog.h"
#include "core/FM_Cancel.h"
#include "core/M_XScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Cp1252.h"
#include "platform/prompts/UserAction.h"
#include "reports/ReportBuild.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportToolButton.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportFileWriters.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/m_reportsv2.h"
#include "platform/ui/ControlAction.h"

namespace {

const QString kNewReport = QStringLiteral("New/Blank Report");
// In the order of the check boxes on the designer page, which is not the order of the model's
// sections; kSectionOfCheckBox translates from one to the other.
const QStringList kSectionCaptions{"Report Header", "Page Header", "Report Data", "Page Footer", "Report Footer"};
// The index is the option number that cmd_Option_Click switches on. The doubled ampersand shows as
// a single one, since Qt takes a lone one as the mark of a shortcut key.
const QStringList kOptionCaptions{"Font", "Alignment", "Load Image", "Insert Pages", "Insert Date && Time"};
// The index is the command number that cmd_det_opt_Click switches on, so a reordering here has to
// be matched there.
const QStringList kDetailCaptions{"Insert Column", "Delete Column", "Insert Row", "Delete Row", "Font", "Align"};
// Entry i belongs to page list i + 2, because lists 0 and 1 hold paper and orientation.
const QStringList kMarginPrefixes{"Left Margin: ", "Right Margin: ", "Top Margin: ", "Bottom Margin: "};
// Counted with a line break as one character. The model stores each break as two, so a text of
// 1000 characters with 10 breaks takes 1010 there.
constexpr int kUserTextLimit = 1000;

// The toolbar's pictures by image key.
void SetImageKey(QAction* action, const QString& key)
{
    // A key that is not in this table would yield the enum's zero value, and with it an unrelated
    // standard icon rather than none.
    static const QHash<QString, QStyle::StandardPixmap> pictures{{"IML_OPEN", QStyle::SP_DialogOpenButton},
                                                                 {"IML_SAVE", QStyle::SP_DialogSaveButton},
                                                                 {"IML_HELP", QStyle::SP_MessageBoxQuestion},
                                                                 {"IML_EDIT_NO", QStyle::SP_FileDialogDetailedView},
                                                                 {"IML_EDIT_YES", QStyle::SP_DialogApplyButton}};
    // An icon cannot be asked which picture it is, so the key is kept beside it; the TB_EDIT
    // command reads it back to know which way to toggle.
    action->setProperty("ImageKey", key);
    action->setIcon(QApplication::style()->standardIcon(pictures.value(key)));
}

// Gives the elements of a control array their object names: "Chk_Sections" with 2 becomes
// "Chk_Sections(2)".
QString Indexed(const QString& name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

// A text field: the user sets its text, font and alignment.
bool IsTextKind(const ReportField& field) { return field.Name.trimmed().startsWith(u't'); }

// A print or an export of a report's pages with the cancel box up: each page the renderer
// finishes is told on the status line under the box's caption with the share done, and Cancel
// ends the pass at the next page (ReportStopped).
class ReportRunProgress {
public:
    // Takes over the renderer's OnPageDone for the lifetime of this object, so the renderer has to
    // outlive it and can serve one such pass at a time.
    ReportRunProgress(ReportRenderer& renderer, QString caption) : renderer_(renderer), caption_(std::move(caption))
    {
        XCancelBoxShow(caption_, box_);
        renderer_.OnPageDone = [this](int page, int pages) {
            // Page 3 of 8 is 37.5 percent and is told as 38. The lower bound of 1 keeps a report
            // without pages from dividing by zero.
            XPromptProgress(QStringLiteral("%1: Page %2 of %3").arg(caption_).arg(page).arg(pages),
                            qint16(std::lround(100.0 * page / std::max(pages, 1))));
            // A false result is what makes the renderer end the pass with ReportStopped.
            return !XCancelBoxCancelled(box_);
        };
    }
    ~ReportRunProgress()
    {
        // The hook captured this object, and the preview's renderer lives on after a print; left
        // in place, the next page drawn would call into a destroyed object.
        renderer_.OnPageDone = {};
        XCancelBoxUnload(box_);
    }
    // A copy would unload the cancel box a second time, and the hook would still point at the
    // first object.
    ReportRunProgress(const ReportRunProgress&) = delete;
    ReportRunProgress& operator=(const ReportRunProgress&) = delete;

private:
    ReportRenderer& renderer_;
    QString caption_;
    // A QPointer becomes null by itself if the box is destroyed elsewhere, so it never dangles.
    QPointer<FM_Cancel> box_;
};

// How far a stopped run went, for the status line.
QString StoppedAt(const ReportStopped& stopped)
{
    return QStringLiteral("cancelled at page %1 of %2").arg(stopped.page).arg(stopped.pages);
}

}  // namespace

// Only builds the widgets. The IRPT_ members that describe the wanted report are read at the first
// show, so the caller has to set them between the construction and the show.
fm_ReportGen::fm_ReportGen(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_ReportGen");
    setWindowTitle("Reports and Export");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildWindow();
    // Comes after buildWindow because the resize handler positions the toolbar and the tabs, which
    // have to exist by then.
    resize(900, 640);
}

fm_ReportGen::~fm_ReportGen() = default;

// Creates the toolbar and the three tabs without a layout on the dialog itself; Form_Resize places
// both by hand.
void fm_ReportGen::buildWindow()
{
    tbar_main = new QToolBar(this);
    tbar_main->setObjectName("tbar_main");
    const struct {
        const char* key;
        const char* image;
        const char* text;
    } buttons[] = {{"TB_OPEN", "IML_OPEN", ""},
                   {"TB_EDIT", "IML_EDIT_NO", ""},
                   {"TB_SAVE", "IML_SAVE", "Save Report Template"},
                   {"TB_HELP", "IML_HELP", ""}};
    tbar_main->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& button : buttons) {
        QAction* action = tbar_main->addAction(button.text);
        // The name is more than a label: tbar_main_ButtonClick finds the edit action again through
        // it.
        action->setObjectName(button.key);
        SetImageKey(action, button.image);
        // The key is copied into the lambda, since the loop's reference is gone by the time the
        // button is pressed.
        ConnectAction(action, &QAction::triggered, this,
                      [this, key = QString(button.key)] { tbar_main_ButtonClick(key); });
    }

    C1Tab_Main = new QTabWidget(this);
    C1Tab_Main->setObjectName("C1Tab_Main");
    C1Tab_Main->addTab(buildSelectPage(), "&Select Report and Page Setup");
    C1Tab_Main->addTab(buildDesignerPage(), "Select Fields and &Modify Report");
    C1Tab_Main->addTab(buildPreviewPage(), "&Print and Export Report");
    // This signal comes for a click on the tab that is already current too, where currentChanged
    // stays silent. Clicking the preview's tab again therefore moves the focus without building
    // the report again.
    connect(C1Tab_Main->tabBar(), &QTabBar::tabBarClicked, this, [this] { C1Tab_Main_Click(); });
    // Connected after the tabs are added, because adding the first one already changes the current
    // index and would run the handler half way through the construction.
    connect(C1Tab_Main, &QTabWidget::currentChanged, this, [this](int tab) { C1Tab_Main_Switch(tab); });

    // The designer grid watches the report's columns.
    model_.Columns.Watch([this](int band, int col) { ShowColumns(band, col); });
}

// The preview under its own commands.
QWidget* fm_ReportGen::buildPreviewPage()
{
    auto* page = new QWidget;
    // One printer object serves the whole life of the dialog. PrintReport stores the chosen
    // printer's name in it, so the next print dialog opens with that printer proposed.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    VSPrt_Report = new ReportPreview(page);
    VSPrt_Report->setObjectName("VSPrt_Report");
    VSPrt_Report->setFocusPolicy(Qt::StrongFocus);
    connect(VSPrt_Report, &ReportPreview::previewChanged, this, [this] { ShowPreviewPage(); });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addLayout(buildPreviewCommands(page));
    layout->addWidget(VSPrt_Report, 1);
    return page;
}

// The preview's commands in a row: print, the pages, the zoom, and the custom buttons.
QBoxLayout* fm_ReportGen::buildPreviewCommands(QWidget* page)
{
    auto* commands = new QHBoxLayout;
    // The action is a template parameter because each lambda passed in has a type of its own. The
    // captures by reference are sound since the helper is used only inside this function.
    const auto addCommand = [&](const char* name, const QString& text, const QString& tip, auto action) {
        auto* button = new QToolButton(page);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(tip);
        connect(button, &QToolButton::clicked, this, action);
        commands->addWidget(button);
    };
    addCommand("cmd_PreviewPrint", "&Print...", "Print", [this] {
        const UserAction action(QStringLiteral("Print Report"));
        PrintReport();
    });
    // The preview tells of pages reached by scrolling; a page set from here is shown at once.
    const auto goTo = [this](auto page) {
        // The target page is passed as a function, not a number, so it is worked out at the click
        // and not when the button is made.
        return [this, page] {
            // Comes before the page is worked out: a changed file can change the page count, and
            // both the target and its limits have to be taken from the new count.
            FollowFileChanges();
            // Next on page 5 of 5 asks for 6 and stays at 5; Previous on page 1 asks for 0 and
            // stays at 1. With no pages the upper limit is still 1, as std::clamp needs a lower
            // bound that does not exceed the upper one.
            VSPrt_Report->setCurrentPage(std::clamp(page(), 1, std::max(1, VSPrt_Report->pageCount())));
            ShowPreviewPage();
        };
    };
    addCommand("cmd_PreviewFirst", "|<", "First Page", goTo([] { return 1; }));
    addCommand("cmd_PreviewPrevious", "<", "Previous Page", goTo([this] { return VSPrt_Report->currentPage() - 1; }));
    Lbl_PreviewPage = new QLabel(page);
    Lbl_PreviewPage->setObjectName("Lbl_PreviewPage");
    commands->addWidget(Lbl_PreviewPage);
    addCommand("cmd_PreviewNext", ">", "Next Page", goTo([this] { return VSPrt_Report->currentPage() + 1; }));
    addCommand("cmd_PreviewLast", ">|", "Last Page", goTo([this] { return VSPrt_Report->pageCount(); }));
    addCommand("cmd_PreviewZoomOut", "-", "Zoom Out", [this] { VSPrt_Report->zoomOut(); });
    addCommand("cmd_PreviewZoomIn", "+", "Zoom In", [this] { VSPrt_Report->zoomIn(); });
    for (int i = 0; i < 2; ++i) {
        ReportToolButton* button = Prt_CustTBarPic[size_t(i)] = new ReportToolButton(page);
        button->setObjectName(Indexed("Prt_CustTBarPic", i));
        button->setFixedSize(20, 19);
        button->FrameCustTBarBtn(false);
        // Starts hidden; ReportShow brings up button 0 once the preview is reached, and each
        // change of tab hides both again.
        button->hide();
        commands->addWidget(button);
    }
    Prt_CustTBarPic[0]->setToolTip("Export");
    Prt_CustTBarPic[0]->setPixmap(style()->standardPixmap(QStyle::SP_DialogSaveButton).scaled(16, 16));
    // Mode 1 is the export; the same function with mode 0 shows the preview.
    Prt_CustTBarPic[0]->Action = [this] {
        const UserAction action(QStringLiteral("Export Report"));
        ReportShow(1);
    };
    commands->addStretch();
    return commands;
}

QWidget* fm_ReportGen::buildSelectPage()
{
    auto* page = new QWidget;
    page->setObjectName(Indexed("C1Elast_Tab", 0));
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel("Existing Reports:"), 0, 0);
    lst_reports = new QListWidget;
    lst_reports->setObjectName("lst_reports");
    // The signal also follows a row set by code. Code that moves the row therefore blocks it and,
    // where a load is wanted, calls the handler itself.
    ConnectAction(lst_reports, &QListWidget::currentRowChanged, this, [this] { lst_reports_Click(); });
    layout->addWidget(lst_reports, 1, 0);

    Frm_SelectRecs = new QGroupBox("Vosta Labels to Print or Export");
    Frm_SelectRecs->setObjectName("Frm_SelectRecs");
    Frm_SelectRecs->setToolTip("Sekect Vosta Labels to Report/Export");
    auto* options = new QVBoxLayout(Frm_SelectRecs);
    const QStringList captions{"&All", "&Selection", "&Current"};
    for (int i = 0; i < 3; ++i) {
        // The button's index is the record option that RecordOption returns and ReportQuery
        // receives.
        Opt_Select_Recs[size_t(i)] = new QRadioButton(captions[i]);
        Opt_Select_Recs[size_t(i)]->setObjectName(Indexed("Opt_Select_Recs", i));
        options->addWidget(Opt_Select_Recs[size_t(i)]);
    }
    options->addStretch();
    // Stays hidden unless LoadKindSettings finds a calling form with labels to choose from.
    Frm_SelectRecs->hide();
    layout->addWidget(Frm_SelectRecs, 1, 1, Qt::AlignTop);

    layout->addWidget(new QLabel("Page Layout:"), 2, 0);
    auto* lists = new QGridLayout;
    for (int i = 0; i < PageListCount; ++i) {
        QComboBox* list = cmb_page_data[size_t(i)] = new QComboBox;
        list->setObjectName(Indexed("cmb_page_data", i));
        // Connected while the list is still empty, so FillPageLists has to block the signals while
        // it adds the entries.
        connect(list, &QComboBox::currentIndexChanged, this, [this, i] { cmb_page_data_Click(i); });
        // Orientation above paper on the left; the four margins on the right.
        const int row = i == 0 ? 1 : i == 1 ? 0 : i - 2;
        // List 1 lands in row 0 and list 0 in row 1 of the left column; lists 2 to 5 land in rows
        // 0 to 3 of the right one.
        lists->addWidget(list, row, i < 2 ? 0 : 1);
    }
    layout->addLayout(lists, 3, 0, 1, 2);
    layout->setRowStretch(1, 1);
    return page;
}

QWidget* fm_ReportGen::buildDesignerPage()
{
    auto* page = new QWidget;
    page->setObjectName(Indexed("C1Elast_Tab", 1));
    auto* layout = new QGridLayout(page);
    layout->addWidget(buildSectionsBox(), 0, 0, Qt::AlignTop);
    layout->addLayout(buildFieldList(), 0, 1);
    layout->addLayout(buildFieldEditors(), 0, 2);
    layout->addWidget(buildLayoutGrid(), 1, 0, 1, 3);
    layout->addLayout(buildDetailButtons(), 2, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);
    return page;
}

QGroupBox* fm_ReportGen::buildSectionsBox()
{
    auto* sections = new QGroupBox("Report Sections:");
    sections->setObjectName("Frm_Rpt_Sections");
    auto* sectionGrid = new QGridLayout(sections);
    for (int i = 0; i < 5; ++i) {
        QCheckBox* box = Chk_Sections[size_t(i)] = new QCheckBox(kSectionCaptions[i]);
        box->setObjectName(Indexed("Chk_Sections", i));
        box->setChecked(true);
        // The report data cannot be left out, so its box stays ticked and cannot be clicked; the
        // click handler keeps to the same rule.
        box->setEnabled(i != 2);
        // Uses clicked and not toggled, so a box set by code does not count as the user changing
        // the report.
        connect(box, &QCheckBox::clicked, this, [this, i] { Chk_Sections_Click(i); });
        QPushButton* setup = cmd_Setup[size_t(i)] = new QPushButton("Setup");
        setup->setObjectName(Indexed("cmd_Setup", i));
        connect(setup, &QPushButton::clicked, this, [this, i] { cmd_setup_click(i); });
        sectionGrid->addWidget(box, i, 0);
        sectionGrid->addWidget(setup, i, 1);
    }
    return sections;
}

QLayout* fm_ReportGen::buildFieldList()
{
    auto* fields = new QVBoxLayout;
    lbl_Report_Sections = new QLabel;
    lbl_Report_Sections->setObjectName("lbl_Report_Sections");
    Lst_Fields = new QListWidget;
    Lst_Fields->setObjectName("Lst_Fields");
    // Sorting means that a row in this list says nothing about the field's place in its section.
    // The place travels with the item as its UserRole data.
    Lst_Fields->setSortingEnabled(true);
    ConnectAction(Lst_Fields, &QListWidget::itemSelectionChanged, this, [this] { Lst_Fields_Click(); });
    fields->addWidget(lbl_Report_Sections);
    fields->addWidget(Lst_Fields);
    return fields;
}

QLayout* fm_ReportGen::buildFieldEditors()
{
    auto* editors = new QVBoxLayout;
    chk_Fld_Visible = new QCheckBox("Visible");
    chk_Fld_Visible->setObjectName("chk_Fld_Visible");
    // Follows toggled, so a change made by code reaches the model too: loading an image ticks this
    // box and thereby makes the field visible.
    connect(chk_Fld_Visible, &QCheckBox::toggled, this, [this] { chk_Fld_Visible_Click(); });
    editors->addWidget(chk_Fld_Visible);
    editors->addWidget(buildUserTextBox());
    editors->addLayout(buildOptionButtons());
    cmb_Graphic_Aspect = new QComboBox;
    cmb_Graphic_Aspect->setObjectName("cmb_Graphic_Aspect");
    connect(cmb_Graphic_Aspect, &QComboBox::currentIndexChanged, this, [this] { cmb_Graphic_Aspect_Click(); });
    editors->addWidget(cmb_Graphic_Aspect);
    Chk_Graphic_Resize = new QCheckBox("Rezie Graphics");
    Chk_Graphic_Resize->setObjectName("Chk_Graphic_Resize");
    // Only the user's clicks arrive here. Lst_Fields_Click can set the box to match the chosen
    // image without running the handler.
    connect(Chk_Graphic_Resize, &QCheckBox::clicked, this, [this] { Chk_Graphic_Resize_Click(); });
    editors->addWidget(Chk_Graphic_Resize);
    editors->addStretch();
    return editors;
}

QPlainTextEdit* fm_ReportGen::buildUserTextBox()
{
    txt_field_user_data = new QPlainTextEdit;
    txt_field_user_data->setObjectName("txt_field_user_data");
    txt_field_user_data->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(txt_field_user_data, &QPlainTextEdit::textChanged, this, [this] { txt_field_user_data_Change(); });
    // The separators of the template file cannot be typed into a user text.
    new KeyCodeFilter(txt_field_user_data, [](int& code) {
        // The code is read as a Windows-1252 byte and turned into its Unicode character first, so
        // 0x80 is judged as the euro sign. Pasted text does not come as single keys and is
        // filtered in txt_field_user_data_Change.
        if (!ReportTextAllowed(Cp1252ToChar(quint8(code)))) {
            code = 0;
            Beep();
        }
    });
    return txt_field_user_data;
}

QLayout* fm_ReportGen::buildOptionButtons()
{
    auto* optionRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        cmd_Option[size_t(i)] = new QPushButton(kOptionCaptions[i]);
        cmd_Option[size_t(i)]->setObjectName(Indexed("cmd_Option", i));
        ConnectAction(cmd_Option[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Option_Click(i); });
        optionRow->addWidget(cmd_Option[size_t(i)]);
    }
    return optionRow;
}

FlexGrid* fm_ReportGen::buildLayoutGrid()
{
    VSFG_Layout = new FlexGrid;
    VSFG_Layout->setObjectName("VSFG_Layout");
    // A starting shape only; ShowAllColumns sets the real one from the model's columns.
    VSFG_Layout->setRows(3);
    VSFG_Layout->setCols(9);
    VSFG_Layout->setEditable(flexEDKbdMouse);
    // Decides before the edit starts whether the cell is typed into or picked from a list.
    connect(VSFG_Layout, &FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool&) { VSFG_Layout_BeforeEdit(row, col); });
    connect(VSFG_Layout, &FlexGrid::ComboCloseUp, this,
            [this](int row, int col) { VSFG_Layout_ComboCloseUp(row, col); });
    connect(VSFG_Layout, &FlexGrid::AfterEdit, this, [this](int row, int col) { VSFG_Layout_AfterEdit(row, col); });
    // A list left over from a field cell would otherwise be offered in the next cell, which may
    // hold a typed heading.
    connect(VSFG_Layout, &FlexGrid::RowColChange, this, [this] { VSFG_Layout->setComboList(QString()); });
    // The separators of the template file cannot be typed into a heading.
    connect(VSFG_Layout, &FlexGrid::KeyPressEdit, this, [](int, int, int& key) {
        // Covers typed keys only; VSFG_Layout_AfterEdit strips the same characters from a heading
        // that was pasted.
        if (!ReportTextAllowed(QChar(key))) {
            key = 0;
            Beep();
        }
    });
    return VSFG_Layout;
}

QLayout* fm_ReportGen::buildDetailButtons()
{
    auto* detailRow = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        cmd_det_opt[size_t(i)] = new QPushButton(kDetailCaptions[i]);
        cmd_det_opt[size_t(i)]->setObjectName(Indexed("cmd_det_opt", i));
        ConnectAction(cmd_det_opt[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_det_opt_Click(i); });
        detailRow->addWidget(cmd_det_opt[size_t(i)]);
    }
    return detailRow;
}

// ---- Opening, resizing and closing.

void fm_ReportGen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again, while the settings and lists are to
    // be loaded once. The flag is set before the call, so a show event that arrives during the
    // loading does not start it over.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

// Runs in a fixed order: the kind's settings feed the field choices and the report list, and the
// page lists and pixel sizes have to be ready before SelectReportEntry loads the first report.
void fm_ReportGen::Form_Load()
{
    try {
        RptExportIdx = 0;
        LoadKindSettings();
        // Taken before any column is fitted to its text. FitDesignerGrid uses it as the least
        // width of a column.
        LayoutColWidth = VSFG_Layout->ColWidth(1);
        Form_Resize();
        FillPageLists();
        // Captions and names are two lists separated by bars and matched by position; the position
        // picked in the grid's drop-down selects from them.
        model_.Columns.SetFieldChoices(kind_.RptFldCaptions.split(u'|'), kind_.RptFldNames.split(u'|'));
        // FillAspectList divides by these two, so they have to be set before the first report is
        // loaded.
        model_.PixTwipsX = float(TwipsPerPixelX());
        model_.PixTwipsY = float(TwipsPerPixelY());
        HideAllFieldData(true);
        LoadReportBox();
        // Row 0 is the blank report, so the dialog opens on a new report and not on a saved
        // template.
        SelectReportEntry(0);
        // Paper, orientation and margins start as A4, portrait and 10 mm, once: a template
        // loaded later keeps its own.
        for (QComboBox* list : cmb_page_data)
            list->setCurrentIndex(0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen Load");
    }
}

void fm_ReportGen::LoadKindSettings()
{
    // The label kind depends on the form that opened the dialog: fields, database name and record
    // selection come from it, and every use of IRPT_RefForm below relies on this test.
    const bool labels = IRPT_Type == 0 && IRPT_RefForm;
    kind_ = ReportKindSettingsOf(IRPT_Type, IRPT_Select_SQL, labels ? IRPT_RefForm->FieldCaptions() : QStringList(),
                                 labels ? IRPT_RefForm->FieldNames() : QStringList());
    // Kind 0 without a calling form has nobody to supply its fields, so the designer gets no
    // choices.
    if (IRPT_Type == 0 && !labels) {
        kind_.RptFldCaptions.clear();
        kind_.RptFldNames.clear();
    }
    if (!labels)
        return;
    IRPT_DBName = IRPT_RefForm->RefDatabaseName();
    Frm_SelectRecs->show();
    const bool selected = IRPT_RefForm->RsHasSelected();
    const bool records = !IRPT_RefForm->RecsNone();
    Opt_Select_Recs[1]->setEnabled(selected);
    Opt_Select_Recs[2]->setEnabled(records);
    // Preselects the narrowest choice that has records: the selection if there is one, else the
    // current record, else all. With records but no selection this ticks button 2.
    Opt_Select_Recs[selected ? 1 : records ? 2 : 0]->setChecked(true);
}

// Adds to the lists without clearing them, so it is meant to run once per dialog.
void fm_ReportGen::FillPageLists()
{
    // Adding the first entry to an empty combo box makes it current, and the signal would write
    // that accidental choice into the model.
    const QSignalBlocker paper(cmb_page_data[0]);
    const QSignalBlocker orientation(cmb_page_data[1]);
    cmb_page_data[0]->addItem("Paper size: A4", rptPaperA4);
    cmb_page_data[0]->addItem("Paper size: Letter", rptPaperLetter);
    cmb_page_data[1]->addItem("Orientation: Portrait", rptPortrait);
    cmb_page_data[1]->addItem("Orientation: Landscape", rptLandscape);
    for (int list = 2; list < PageListCount; ++list) {
        const QSignalBlocker blocker(cmb_page_data[size_t(list)]);
        // Sixteen entries from 10 to 25 mm, so an entry's index is its millimetres less 10: index
        // 0 is 10 mm and index 15 is 25 mm.
        for (int mm = 10; mm <= 25; ++mm)
            cmb_page_data[size_t(list)]->addItem(kMarginPrefixes[list - 2] + QString::number(mm) + " mm", mm);
        // Leaves the list without a choice for now; ShowPageChoices and then Form_Load give it
        // one.
        cmb_page_data[size_t(list)]->setCurrentIndex(-1);
    }
    cmb_page_data[0]->setCurrentIndex(-1);
    cmb_page_data[1]->setCurrentIndex(-1);
}

void fm_ReportGen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

// Places the toolbar across the top and the tabs under it, with a border of 20 twips. At 15 twips
// to the pixel a width of 900 pixels is 13500 twips and leaves 13460 for the tabs.
void fm_ReportGen::Form_Resize()
{
    try {
        const double width = PixelsToTwipsX(this->width());
        const double height = PixelsToTwipsY(this->height());
        const double toolbar = PixelsToTwipsY(tbar_main->sizeHint().height());
        tbar_main->setGeometry(0, 0, this->width(), tbar_main->sizeHint().height());
        // The floor of 400 twips keeps the size positive when the dialog is made very small.
        const double tabWidth = width > 400 ? width - 40 : 400;
        const double tabHeight = height - toolbar - 40 > 400 ? height - toolbar - 40 : 400;
        C1Tab_Main->setGeometry(TwipsToPixelsX(20), TwipsToPixelsY(toolbar + 20), TwipsToPixelsX(tabWidth),
                                TwipsToPixelsY(tabHeight));
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen Resize");
    }
}

// Accepting, rejecting and the window's close button all end here in a QDialog, so the question
// about unsaved changes is asked on each of these ways out.
void fm_ReportGen::done(int result)
{
    SaveOnClose();
    // The renderer was made from the records, so it goes first.
    renderer_.reset();
    records_.reset();
    QDialog::done(result);
}

void fm_ReportGen::SaveOnClose()
{
    if (!model_.RptChanged)
        return;
    // Goes through the toolbar command and not straight to ReportSave, so the save behaves the
    // same as one from the button.
    if (MsgBox("Report has changed.\r\nDo you wish to Save it?", vb::vbYesNo + vb::vbQuestion, "Save Report")
        == vb::vbYes)
        tbar_main_ButtonClick("TB_SAVE");
}

void fm_ReportGen::C1Tab_Main_Click()
{
    if (C1Tab_Main->currentIndex() == 2)
        VSPrt_Report->setFocus();
}

void fm_ReportGen::cmb_page_data_Click(int index)
{
    // Hands over the position in the list and not the value stored with the entry: a margin of 12
    // mm arrives as 2. ShowPageChoices reads the same positions back.
    model_.SetPageData(index, cmb_page_data[size_t(index)]->currentIndex());
}

// ---- The report list.

bool fm_ReportGen::LoadReportBox()
{
    // Clearing and refilling moves the current row, and each move would otherwise load a report.
    const QSignalBlocker blocker(lst_reports);
    lst_reports->clear();
    auto add = [this](const QString& text, int data) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(text, lst_reports);
        item->setData(Qt::UserRole, data);
    };
    // The value -1 marks the blank report for LoadChosenReport; the templates below carry the
    // position from their listing.
    add(kNewReport, -1);
    std::vector<ReportTemplateEntry> entries;
    const bool listed = ListReportTemplates(SysGetDataDir(), kind_.RptTplExt, IRPT_Type, entries);
    for (const ReportTemplateEntry& entry : entries)
        add(entry.FileName, entry.Position);
    return listed;
}

// Moves the row silently and then calls the handler, so the report is loaded exactly once, even
// when the row was current already and no signal would come.
void fm_ReportGen::SelectReportEntry(int row)
{
    {
        const QSignalBlocker blocker(lst_reports);
        lst_reports->setCurrentRow(row);
    }
    lst_reports_Click();
}

void fm_ReportGen::lst_reports_Click()
{
    try {
        // When this stops the change, SaveBeforeLeaving has already put the list back on the
        // report that stays loaded.
        if (model_.RptChanged && !SaveBeforeLeaving())
            return;
        // The field list and the editors still show the report that is about to be replaced.
        HideAllFieldData(true);
        // Read only now, because the question above may have refilled the list and moved the
        // current row.
        const int index = lst_reports->currentRow();
        if (index < 0 || index >= lst_reports->count())
            return;
        const QListWidgetItem* entry = lst_reports->item(index);
        LoadChosenReport(entry->data(Qt::UserRole).toInt(), entry->text());
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen lst_reports_Click");
    }
}

// Asks about the changed report.  False when the report stays: it was to be saved and was not.
bool fm_ReportGen::SaveBeforeLeaving()
{
    // Any answer but OK leaves the report without saving; its changes go when the next one is
    // loaded.
    if (MsgBox("Report has changed", vb::vbOKCancel + vb::vbQuestion, "Save Report") != vb::vbOK)
        return true;
    // Kept as text, since LoadReportBox deletes the items and a newly saved template can shift the
    // rows.
    const QString clicked = lst_reports->currentItem() ? lst_reports->currentItem()->text() : QString();
    const bool saved = ReportSave();
    LoadReportBox();
    // After a save the list goes to the entry the user clicked, otherwise back to the one whose
    // report is still in the model.
    const QString wanted = saved ? clicked : loadedEntry_;
    const QList<QListWidgetItem*> found = lst_reports->findItems(wanted, Qt::MatchFixedString);
    // This runs inside the list's own click handler; without the blocker, setting the row would
    // start that handler again.
    const QSignalBlocker blocker(lst_reports);
    lst_reports->setCurrentRow(found.isEmpty() ? 0 : lst_reports->row(found.front()));
    return saved;
}

void fm_ReportGen::LoadChosenReport(int itemData, const QString& entryText)
{
    // Each load starts from the report definition, so nothing of the previous report carries over
    // into a template or a blank report.
    model_.Reset(gRptDefFile);
    // Remembered so that SaveBeforeLeaving can return to this entry when a save does not come
    // about.
    loadedEntry_ = entryText;
    FillAspectList();
    const bool fromTemplate = itemData != -1;
    if (!fromTemplate) {
        // A version above 0 is what makes Lst_Fields_Click offer the aspect and resize settings of
        // a picture.
        model_.RptTemplateVersion = 1;
        model_.Columns.LayOutFields(kind_.RptDefaultFields);
    } else if (ReportLoad(model_, SysDataFile(entryText))) {
        // Set only once the template has been read. The name is what ReportSave proposes and what
        // the toolbar's save looks up in the list.
        model_.RptTemplateName = entryText;
    } else {
        MsgBox("failed to load report", vb::vbOKOnly);
    }
    ApplyCallerTexts(fromTemplate);
    model_.Report.Layout.PageHeader = rptPageNotWithReport;
    model_.Report.Layout.PageFooter = rptPageNotWithReport;
    model_.RptCurSection = 0;
    ShowPageChoices();
}

// A template keeps the texts the user saved with it: the caller's texts fill only those it left
// empty.
void fm_ReportGen::ApplyCallerTexts(bool keepTemplateTexts)
{
    // Pairs each caller's text with the tag of the field that shows it. Pointers are held, so the
    // strings themselves are not copied.
    const std::pair<const QString*, const char*> texts[] = {
        {&IRPT_Title, "H06"}, {&IRPT_TopText, "H07"}, {&IRPT_MidTxt, "H08"}, {&IRPT_PageHdrTxt, "h01"}};
    for (const auto& [text, tag] : texts) {
        int section = 0;
        int index = 0;
        // An empty text never wipes a field, and a tag the report does not have is passed over.
        if (text->isEmpty() || !model_.FindReportTag(tag, section, index))
            continue;
        // With the title "Labels", a template that was saved with "Stock" in that field keeps
        // "Stock", while a blank report takes "Labels".
        if (!keepTemplateTexts || model_.UsrTextStringGet(section, index).isEmpty())
            model_.UsrTextStringPut(section, index, *text);
    }
}

// The page lists show the model's choices (a template's, or those made before).
void fm_ReportGen::ShowPageChoices()
{
    for (int list = 0; list < PageListCount; ++list) {
        // Showing a choice is not making one, so the handler that writes to the model is kept out.
        const QSignalBlocker blocker(cmb_page_data[size_t(list)]);
        cmb_page_data[size_t(list)]->setCurrentIndex(model_.PageData[size_t(list)]);
    }
}

void fm_ReportGen::FillAspectList()
{
    const auto pixels = [](double twips, double perPixel) {
        // Both figures are rounded to whole numbers first and the division then drops the
        // remainder: 3610.4 twips at 15 to the pixel give 3610 / 15 = 240.
        return qint32(std::lround(twips)) / qint32(std::lround(perPixel));
    };
    const qint32 height = pixels(model_.ImgHeight, model_.PixTwipsY);
    // Refilling changes the current index, which would otherwise overwrite the aspect of a picture
    // field that is still selected.
    const QSignalBlocker blocker(cmb_Graphic_Aspect);
    cmb_Graphic_Aspect->clear();
    // The order is part of the data: ImgAspect holds the index in this list, 0 for 4:3 and 1 for
    // 16:9.
    cmb_Graphic_Aspect->addItem(
        QStringLiteral("Aspect: %1 x %2 Pixels (4:3)").arg(pixels(model_.ImgWidth43, model_.PixTwipsX)).arg(height));
    cmb_Graphic_Aspect->addItem(
        QStringLiteral("Aspect: %1 x %2 Pixels (16:9)").arg(pixels(model_.ImgWidth169, model_.PixTwipsX)).arg(height));
}

// ---- Toolbar and templates.

void fm_ReportGen::tbar_main_ButtonClick(const QString& key)
{
    try {
        if (key == QLatin1String("TB_SAVE")) {
            ReportSave();
            LoadReportBox();
            // After a save the model carries the new file's name, so selecting that entry loads
            // the report back from what was written. An empty name selects nothing.
            const QList<QListWidgetItem*> found = lst_reports->findItems(model_.RptTemplateName, Qt::MatchFixedString);
            if (!model_.RptTemplateName.isEmpty() && !found.isEmpty())
                SelectReportEntry(lst_reports->row(found.front()));
        } else if (key == QLatin1String("TB_EDIT")) {
            QAction* edit = tbar_main->findChild<QAction*>("TB_EDIT");
            // The picture's key is the toggle's only state, so the next press reads what this one
            // stored.
            SetImageKey(edit, edit->property("ImageKey") == "IML_EDIT_NO" ? "IML_EDIT_YES" : "IML_EDIT_NO");
        } else if (key == QLatin1String("TB_HELP")) {
            HelpShowTopic(5);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen tbar_main_ButtonClick");
    }
}

// Checks the texts, asks for a file and writes it, in that order; each step that fails or is
// cancelled returns false with the changed flag still set. SaveBeforeLeaving relies on that
// result.
bool fm_ReportGen::ReportSave()
{
    // A template is never written in a form its reader would refuse.
    if (const QString unsavable = model_.TemplateUnsavableText(); !unsavable.isEmpty()) {
        MsgBox("The report cannot be saved: " + unsavable
                   + " holds a character that a report template cannot keep (\"|\", \"^\" or a line break).",
               vb::vbOKOnly | vb::vbExclamation, "Save Report");
        return false;
    }
    const QString& extension = kind_.RptTplExt;
    // A report without a name proposes a pattern, an asterisk with the kind's extension, in place
    // of a file name.
    const QString proposed =
        SysGetDataDir() + "/" + (model_.RptTemplateName.isEmpty() ? "*." + extension : model_.RptTemplateName);
    QString path;
    QString fileName;
    qint16 exists = 0;
    qint16 filterIndex = 0;
    if (!CDLG_FileSaveGen("Save Report", path, fileName, exists, "Vosta Labels Report|*." + extension, extension,
                          proposed, filterIndex, 8))
        return false;
    // The report counts as saved only once the file is written.
    if (!ReportWrite(model_, IRPT_Type, path)) {
        // The reason comes from the shared error record, so it has to be read before another call
        // can overwrite it.
        MsgBox("The report could not be saved:\r\n" + gErrRec.Description + "\r\n\r\nAny earlier " + fileName
                   + " is kept as it was.",
               vb::vbOKOnly + vb::vbExclamation, "Save Report");
        return false;
    }
    model_.RptChanged = false;
    model_.RptTemplateName = fileName;
    return true;
}

// ---- The designer's sections and fields.

void fm_ReportGen::HideAllFieldData(bool hide)
{
    // The argument governs just the field list and its heading. Everything below is hidden in
    // either case, and the callers then show what the chosen section or field needs.
    Lst_Fields->setVisible(!hide);
    lbl_Report_Sections->setVisible(!hide);
    chk_Fld_Visible->hide();
    txt_field_user_data->hide();
    cmb_Graphic_Aspect->hide();
    Chk_Graphic_Resize->hide();
    for (QPushButton* button : cmd_Option)
        button->hide();
    for (QPushButton* button : cmd_det_opt)
        button->hide();
    VSFG_Layout->hide();
}

bool fm_ReportGen::GetXMLRptFields(QListWidget* list, int section, int index)
{
    // Clearing the list changes its selection, and the handler would look up the old entry's index
    // in the new section.
    const QSignalBlocker blocker(list);
    list->clear();
    const std::vector<ReportField>& fields = model_.Report.Sections[size_t(section)].Fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Only fields of type 1 are listed, so a section can hold more fields than the user sees
        // here.
        if (ReptFieldType(fields[i].Name) != 1)
            continue;
        // The list shows the name without its first five characters; the full name stays in the
        // model.
        auto* item = new QListWidgetItem(XML_Strip(fields[i].Name.trimmed().mid(5)), list);
        // The index counts all fields of the section, including those skipped, since chosenField
        // uses it directly on the model.
        item->setData(Qt::UserRole, int(i));
    }
    // The heading needs the check box's index, while the fields above come from the section's
    // number; that is why both are passed in.
    lbl_Report_Sections->setText(Chk_Sections[size_t(index)]->text());
    lbl_Report_Sections->show();
    return true;
}

void fm_ReportGen::cmd_setup_click(int index)
{
    try {
        HideAllFieldData(false);
        if (index != 2) {
            // Must be set before a field can be chosen, as chosenField looks in the current
            // section.
            model_.RptCurSection = qint16(kSectionOfCheckBox[size_t(index)]);
            GetXMLRptFields(Lst_Fields, model_.RptCurSection, index);
            return;
        }
        model_.RptCurSection = rptDetail;
        // The report data is designed in the grid, so the field list that was just shown for the
        // other sections is put away again.
        HideAllFieldData(true);
        VSFG_Layout->show();
        for (QPushButton* button : cmd_det_opt)
            button->show();
        SelectDesignerCell(VSFG_Layout->Row(), VSFG_Layout->Col());
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen cmd_setup_click");
    }
}

void fm_ReportGen::Chk_Sections_Click(int index)
{
    // The editors may belong to the very section being switched, so they are all put away.
    HideAllFieldData(true);
    const int section = kSectionOfCheckBox[size_t(index)];
    const bool checked = Chk_Sections[size_t(index)]->isChecked();
    if (index == 2) {
        model_.Report.Sections[size_t(section)].Visible = true;
    } else {
        model_.Report.Sections[size_t(section)].Visible = checked;
        // A section that is left out cannot be set up until it is ticked again.
        cmd_Setup[size_t(index)]->setEnabled(checked);
    }
    model_.RptChanged = true;
}

// Joins the selected row to its field in model_, or gives null when nothing is selected. The
// pointer leads into the model, so it must not be kept across a load or a build, which replace the
// fields.
ReportField* fm_ReportGen::chosenField()
{
    const QList<QListWidgetItem*> selected = Lst_Fields->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    return model_.Field(model_.RptCurSection, selected.front()->data(Qt::UserRole).toInt());
}

void fm_ReportGen::Lst_Fields_Click()
{
    try {
        HideAllFieldData(false);
        const ReportField* field = chosenField();
        if (!field)
            return;
        const int index = Lst_Fields->selectedItems().front()->data(Qt::UserRole).toInt();
        // The first letter of the name decides which editors appear: t for text, g for a picture,
        // l for the Visible box alone, and any other letter for none. Taking the letter needs a
        // name that is not blank.
        const QChar kind = field->Name.trimmed().left(1).front();
        if (IsTextKind(*field)) {
            // Headings in the report data are typed in the grid, so a text field there gets no
            // text box.
            if (model_.RptCurSection != rptDetail) {
                QFont font(field->Font.Name);
                font.setPointSizeF(field->Font.Size);
                font.setBold(field->Font.Bold);
                font.setItalic(field->Font.Italic);
                font.setUnderline(field->Font.Underline);
                font.setStrikeOut(field->Font.Strikethru);
                txt_field_user_data->setFont(font);
                // The model keeps line breaks as carriage return and line feed, the edit box as a
                // line feed alone. Without the conversion the comparison below would differ for
                // every text of several lines.
                const QString text = model_.UsrTextStringGet(model_.RptCurSection, index).replace("\r\n", "\n");
                if (txt_field_user_data->toPlainText() != text)
                    txt_field_user_data->setPlainText(text);
                txt_field_user_data->show();
                // Every option except 2, Load Image, which belongs to picture fields.
                for (int option : {0, 1, 3, 4})
                    cmd_Option[size_t(option)]->show();
            }
        } else if (kind == u'g') {
            cmd_Option[2]->show();
            if (model_.RptTemplateVersion > 0) {
                // The first three characters of the field's tag lead to its entry in RptImages;
                // chosenImage takes the same way when the settings are changed.
                const RptImage& image = model_.RptImages[size_t(ImageIndexFromTag(field->Tag.left(3)))];
                // This does run the aspect handler, which finds the same value in the image and so
                // marks nothing as changed.
                cmb_Graphic_Aspect->setCurrentIndex(image.ImgAspect);
                Chk_Graphic_Resize->setChecked(image.ImgResize);
                cmb_Graphic_Aspect->show();
                Chk_Graphic_Resize->show();
            }
        } else if (kind != u'l') {
            return;
        }
        chk_Fld_Visible->setChecked(field->Visible);
        chk_Fld_Visible->show();
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen Lst_Fields_Click");
    }
}

void fm_ReportGen::chk_Fld_Visible_Click()
{
    ReportField* field = chosenField();
    if (!field)
        return;
    field->Visible = chk_Fld_Visible->isChecked();
    model_.RptChanged = true;
}

void fm_ReportGen::txt_field_user_data_Change()
{
    if (!chosenField())
        return;
    QString text = txt_field_user_data->toPlainText();
    // Characters the template cannot keep are refused, with a beep, as the separators are.
    if (text.removeIf([](QChar ch) { return !ReportTextAllowed(ch); }).size()
        != txt_field_user_data->toPlainText().size())
        Beep();
    // Cut after the refused characters are gone, so they do not use up any of the limit.
    text.truncate(kUserTextLimit);
    // The box is rewritten only when something was taken out, with signals blocked so that this
    // handler does not call itself. Setting the text sends the cursor to the start, hence the move
    // to the end.
    if (text != txt_field_user_data->toPlainText()) {
        const QSignalBlocker blocker(txt_field_user_data);
        txt_field_user_data->setPlainText(text);
        txt_field_user_data->moveCursor(QTextCursor::End);
    }
    const int index = Lst_Fields->selectedItems().front()->data(Qt::UserRole).toInt();
    // Put back into the model's form of line break, the reverse of what Lst_Fields_Click does.
    model_.UsrTextStringPut(model_.RptCurSection, index, QString(text).replace("\n", "\r\n"));
    model_.RptChanged = true;
}

// ---- Building, previewing and exporting the report.

void fm_ReportGen::C1Tab_Main_Switch(int tab)
{
    for (ReportToolButton* button : Prt_CustTBarPic)
        button->hide();
    // The building_ flag keeps a second switch to the preview from starting a build while one is
    // under way.
    if (tab != 2 || building_)
        return;
    building_ = true;
    try {
        // Built anew each time the tab is reached, so edits from the designer show up. If it
        // throws, ReportShow is skipped and the earlier preview stays.
        BuildReport();
        ReportShow(0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "C1Tab_Main_Switch");
    }
    // Reached after a failure too, since the catch above does not leave the function; otherwise no
    // later switch could build again.
    building_ = false;
}

int fm_ReportGen::RecordOption() const
{
    for (int option = 0; option < int(Opt_Select_Recs.size()); ++option) {
        if (Opt_Select_Recs[size_t(option)]->isChecked())
            return option;
    }
    // The result when no button is ticked, as for the kinds whose selection box is never shown.
    return rptRecordsNone;
}

// The report is reshaped on a copy and takes its place once its query is open, so that a query
// the engine refuses leaves the report and the preview as they were.  The preview reads the
// records of the pages it shows, as it shows them.
void fm_ReportGen::BuildReport()
{
    const qint16 slot = IRPT_Type == 0 && IRPT_RefForm ? IRPT_RefForm->RefSlotIndex() : qint16(0);
    const QString query = ReportQuery(IRPT_Type, kind_, RecordOption(), slot);
    ReportModel built = model_;
    ReportBuildLayout(built, kind_);
    // Opening the query can throw. Up to here nothing but local copies has changed.
    std::unique_ptr<ReportDataSource> records = ReportWalkRecords(IRPT_DBName, query);
    // Has to go before the two objects it was made from, previewed_ and records_, are replaced
    // below.
    renderer_.reset();
    model_ = std::move(built);
    // A copy of its own, so later edits in the designer do not reach the pages on show until the
    // next build.
    previewed_ = model_.Report;
    records_ = std::move(records);
    // Kept so that an export can run the same query again.
    query_ = query;
}

// Takes both arguments by reference; the caller keeps them alive for as long as the renderer is
// used.
std::unique_ptr<ReportRenderer> fm_ReportGen::MakeRenderer(const ReportDefinition& report,
                                                           const ReportDataSource& records) const
{
    auto renderer = std::make_unique<ReportRenderer>(report, records);
    renderer->OnPrintField = ReportPrintHook(kind_);
    return renderer;
}

// An export reads the report's query again, writing each record as it is read.
std::unique_ptr<ReportDataSource> fm_ReportGen::ExportRecords() const
{
    // Without a built preview there is no query to repeat; the error is caught and logged in
    // ReportShow.
    if (!records_)
        throw VbError(vbErr::ObjectVariableNotSet);
    return ReportWalkRecords(IRPT_DBName, query_);
}

// The preview shows the built report's pages.
void fm_ReportGen::ShowPreviewPages()
{
    ReportPreview::Pages pages;
    RenderPreviewed([&pages](ReportRenderer& renderer) {
        pages.count = renderer.PageCount();
        pages.paperTwips = QSizeF(renderer.PageWidth(), renderer.PageHeight());
    });
    // The preview calls this long after the function has returned, so it captures nothing but the
    // dialog. Each call goes through RenderPreviewed, which makes a new renderer if the old one
    // was dropped.
    pages.draw = [this](ReportPageSink& sink, int first, int last) {
        RenderPreviewed([&](ReportRenderer& renderer) { renderer.Render(sink, first, last); });
    };
    VSPrt_Report->setPages(std::move(pages));
}

// Renders the previewed records through `render`; a failure is told as the preview's own.
void fm_ReportGen::RenderPreviewed(const std::function<void(ReportRenderer&)>& render)
{
    try {
        // With no records the callback is not run, so the callers' variables keep the values they
        // were given beforehand.
        if (!records_)
            return;
        // Made at first use and then kept, so the pages drawn one after another share a renderer
        // until the next build drops it.
        if (!renderer_)
            renderer_ = MakeRenderer(previewed_, *records_);
        render(*renderer_);
    } catch (const VbError& error) {
        // The preview's own failure, told by its own cause.
        ELogFailure(error.Number, error.Description, "ReportGen Internal Error");
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen VSPrt_Report_Error");
    }
}

void fm_ReportGen::FollowFileChanges()
{
    // Printing uses this same renderer, and the cancel box can make the window lose and regain the
    // focus. A refresh in the middle would change the records under the running pass.
    if (building_ || printing_)
        return;
    bool changed = false;
    RenderPreviewed([&changed](ReportRenderer& renderer) { changed = renderer.Refresh(); });
    if (!changed)
        return;
    // Read before the pages are replaced, then limited to the new count: on page 9, a file that
    // now fills 7 pages leaves the preview on page 7.
    const int page = VSPrt_Report->currentPage();
    ShowPreviewPages();
    VSPrt_Report->setCurrentPage(std::clamp(page, 1, std::max(1, VSPrt_Report->pageCount())));
    ShowPreviewPage();
}

// Brought forward again, the preview shows what the file holds, with another program's changes.
void fm_ReportGen::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window gains the focus and when it loses it; isActiveWindow
    // lets only the first through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && C1Tab_Main->currentIndex() == 2)
        FollowFileChanges();
}

void fm_ReportGen::ShowPreviewPage()
{
    const int pages = VSPrt_Report->pageCount();
    // The label is emptied when there are no pages, so it never reads "Page 1 of 0".
    Lbl_PreviewPage->setText(pages > 0 ? QStringLiteral("Page %1 of %2").arg(VSPrt_Report->currentPage()).arg(pages)
                                       : QString());
}

// Prints the previewed report on the printer the user chooses, or into a PDF file, which is
// written beside the file of its name and replaces it only once whole; a printer or file that
// cannot take it is told as the preview's own failure.  Records deleted or regrouped elsewhere
// since the preview counted its pages print as they are now, and the preview counts them again.
void fm_ReportGen::PrintReport()
{
    const std::optional<PrinterChoice> choice = ShowPrinterDialog(printer_->printerName());
    if (!choice)
        return;
    bool changed = false;
    bool printed = false;
    // Cancel ends the print at the page it reached: a PDF file is not written, a printer's job
    // is abandoned where the printer allows it and otherwise takes the pages drawn.
    std::optional<ReportStopped> stopped;
    // Starts as true because a stopped PDF leaves no file behind; only a printer that refuses to
    // abort turns it false.
    bool abandoned = true;
    printing_ = true;
    RenderPreviewed([&](ReportRenderer& renderer) {
        // The records are brought up to date before the first page is drawn, and the result is
        // kept so that the preview can count its pages again afterwards.
        changed = renderer.Refresh();
        // Lives only inside this callback, so its hook is off the renderer before the preview
        // draws with it again.
        const ReportRunProgress progress(renderer, QStringLiteral("Printing Report"));
        try {
            if (!choice->pdfFile.isEmpty()) {
                ReportRenderToFile(renderer, model_.Report, choice->pdfFile, rptFilePdf);
            } else {
                printer_->setOutputFormat(QPrinter::NativeFormat);
                printer_->setPrinterName(choice->printerName);
                ReportPagedDeviceSink sink(*printer_);
                try {
                    renderer.Render(sink);
                } catch (const ReportStopped&) {
                    // The device's answer decides the wording of the status line. The stop is then
                    // thrown on to the outer catch, which records the page.
                    abandoned = printer_->abort();
                    throw;
                }
            }
            // Reached only when the whole pass went through, so a failure told by RenderPreviewed
            // leaves both this and stopped unset and no success is reported.
            printed = true;
        } catch (const ReportStopped& at) {
            stopped = at;
        }
    });
    // RenderPreviewed catches the standard exceptions itself, so a failed print gets here too and
    // the preview can follow the file again.
    printing_ = false;
    if (changed)
        ShowPreviewPages();
    if (stopped) {
        // Stopped at page 3 of 10 on a printer that cannot abort, this reads "Print Report:
        // cancelled at page 3 of 10, 3 pages sent to the printer".
        XPrompt(false, QStringLiteral("Print Report: %1, %2")
                           .arg(StoppedAt(*stopped),
                                abandoned ? QStringLiteral("nothing printed")
                                          : QStringLiteral("%1 pages sent to the printer").arg(stopped->page)));
    } else if (printed) {
        // Taken after ShowPreviewPages has counted again, so the number is that of the records as
        // printed.
        XPrompt(false, (changed ? QStringLiteral("The file changed since the preview: the records printed as it "
                                                 "holds them now, %1 pages")
                                : QStringLiteral("Report printed: %1 pages"))
                           .arg(VSPrt_Report->pageCount()));
    }
}

// Mode 0 shows the built pages and mode 1 exports them; other modes only bring up the export
// button.
bool fm_ReportGen::ReportShow(qint32 mode)
{
    try {
        Prt_CustTBarPic[0]->show();
        if (mode == 0) {
            VSPrt_Report->setZoomFactor(1.0);
            ShowPreviewPages();
            return true;
        }
        // An export puts up a dialog and a cancel box, so the button could be pressed again
        // meanwhile; the flag lets that second press pass without effect.
        if (mode != 1 || exporting_)
            return true;
        exporting_ = true;
        const bool written = ReportExport();
        exporting_ = false;
        return written;
    } catch (const std::exception& error) {
        // The exception skipped the reset above, and a flag left set would turn away every later
        // export.
        exporting_ = false;
        ELogTrapped(error, "ReportGen ReportShow");
        return false;
    }
}

bool fm_ReportGen::ReportExport()
{
    QStringList types;
    // The entries follow the order of kExportFormats, which is what lets the dialog's filter
    // number be turned back into a format.
    for (const ExportFormat& format : kExportFormats)
        types << format.ExpCaption + "|*." + format.ExpExt;
    const QString folder = SysGetProjDir() + "/Export";
    if (!SysGetProjDir().isEmpty())
        QDir().mkpath(folder);
    QString path;
    QString fileName;
    qint16 exists = 0;
    // Counted from 1: the dialog opens with the seventh format proposed.
    qint16 filterIndex = 7;
    if (!CDLG_FileSaveGen("Save/Export Report", path, fileName, exists, types.join(u'|'), QString(), folder,
                          filterIndex, 0)
        || filterIndex < 1 || filterIndex > qint16(kExportFormats.size()))
        return false;
    // From the dialog's count, which starts at 1, to the array's, which starts at 0; the range was
    // checked just above.
    RptExportIdx = filterIndex - 1;
    const ExportFormat& format = kExportFormats[size_t(RptExportIdx)];
    // The dialog leaves a typed extension of another kind as a final dot.
    if (path.endsWith(u'.'))
        path.chop(1);
    const QFileInfo chosen(path);
    // The chosen format decides the extension. With the extension "ext", both "out/list" and
    // "out/list.old" become "out/list.ext", and "out/a.b.old" becomes "out/a.b.ext", since only
    // the last suffix is replaced.
    path = chosen.suffix().isEmpty() ? path + "." + format.ExpExt
                                     : chosen.path() + "/" + chosen.completeBaseName() + "." + format.ExpExt;
    // Delimited files hold records and not pages, so they need neither a renderer nor the page
    // progress.
    if (format.ExpDelimKind != 0)
        return ExportDelimited(format.ExpDelimKind, path);
    // Declared before the renderer that is made from it, so it is destroyed after it.
    const std::unique_ptr<ReportDataSource> records = ExportRecords();
    const std::unique_ptr<ReportRenderer> renderer = MakeRenderer(model_.Report, *records);
    // Cancel ends the export at the page it reached, the file that was there left as it was.
    try {
        // Scoped to the try block, so the cancel box is gone before either message below is given.
        const ReportRunProgress progress(*renderer, QStringLiteral("Exporting Report"));
        ReportRenderToFile(*renderer, model_.Report, path, format.ExpRenderCode);
    } catch (const ReportStopped& stopped) {
        XPrompt(false, QStringLiteral("Export Report: %1, %2 not written")
                           .arg(StoppedAt(stopped), QDir::toNativeSeparators(path)));
        return false;
    }
    XPrompt(false, QStringLiteral("Report exported to %1: %2 pages")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(renderer->PageCount()));
    return true;
}

// False when the user cancelled the separator's question.
bool fm_ReportGen::ExportDelimited(int kind, const QString& path)
{
    if (!records_)
        throw VbError(vbErr::ObjectVariableNotSet);
    // The columns are looked up first in the records already open for the preview, so a missing
    // one is reported before the user is asked anything and before a file is opened.
    const std::vector<QString> names = ReportDataColumns(model_);
    for (const QString& name : names) {
        if (records_->ColumnIndex(name) < 0)
            throw VbError(3265, "Item not found in this collection: " + name);
    }
    QString separator;
    // Only this kind asks for its character, with a comma proposed; for the other kinds the
    // separator is passed on empty.
    if (kind == rptDelimSeparator) {
        const std::optional<QString> answer =
            CurrentPromptResponder().inputBox("Delimiter Character", "Character Delimited File", ",");
        if (!answer)
            return false;
        separator = *answer;
    }
    const std::unique_ptr<ReportDataSource> records = ReportStreamRecords(IRPT_DBName, query_);
    std::vector<int> columns;
    // The positions are looked up again because they belong to the source being read, and this is
    // a new one.
    for (const QString& name : names)
        columns.push_back(records->ColumnIndex(name));
    const int written = ReportWriteDelimited(*records, columns, kind, separator, path);
    if (written == 0)
        MsgBox("The report holds no records: the export file is empty.", vb::vbOKOnly + vb::vbInformation,
               "Export Report");
    XPrompt(false,
            QStringLiteral("Report exported to %1: %2 records").arg(QDir::toNativeSeparators(path)).arg(written));
    return true;
}

// ---- The designer's options and the detail grid.

RptImage* fm_ReportGen::chosenImage()
{
    // Finds the settings of the selected picture field through its tag. Null means that no field
    // is selected, which the two picture handlers test for.
    const ReportField* field = chosenField();
    return field ? &model_.RptImages[size_t(ImageIndexFromTag(field->Tag.left(3)))] : nullptr;
}

// Changes the chosen field. A case that breaks out of the switch marks the report as changed,
// while one that returns, as for a cancelled font or file dialog, leaves the flag alone.
void fm_ReportGen::cmd_Option_Click(int index)
{
    try {
        ReportField* field = chosenField();
        if (!field)
            return;
        switch (index) {
        case 0: {
            QFont chosen;
            // Starts from the font in the text box, which Lst_Fields_Click had set from the field.
            if (!CDLG_Font(txt_field_user_data->font(), chosen))
                return;
            txt_field_user_data->setFont(chosen);
            field->Font = ReportFont{chosen.family(), chosen.pointSizeF(), chosen.bold(),
                                     chosen.italic(), chosen.underline(),  chosen.strikeOut()};
            break;
        }
        case 1: {
            const qint16 choice = PopupMenuGroups({"Align Left", "Align Centre", "Align Right"});
            if (choice >= 0 && choice <= 2) {
                // The three alignment codes follow one another, so the menu's choice is simply
                // added: 0 is left, 1 centre and 2 right.
                field->Align = rptAlignLeftBottom + choice;
                static constexpr Qt::Alignment kBoxAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
                QTextCursor all(txt_field_user_data->document());
                all.select(QTextCursor::Document);
                QTextBlockFormat format;
                format.setAlignment(kBoxAlign[choice]);
                all.mergeBlockFormat(format);
            }
            break;
        }
        case 2: {
            QString path;
            QString fileName;
            qint16 exists = 0;
            if (!CDLG_FileOpenGen("Load Image", path, fileName, exists, "BITMAP|*.bmp|JPEG|*.jpg|GIF|*.gif", "bmp",
                                  gLastDir + "/*.bmp"))
                return;
            field->Picture = path;
            // Ticking the box runs its toggled handler, which sets the field visible in the model.
            chk_Fld_Visible->setChecked(true);
            // The path is kept twice, in the field and in its image settings, and the two have to
            // agree. The pointer cannot be null here, since a field is selected.
            chosenImage()->ImgPath = path;
            break;
        }
        case 3:
        case 4:
            // The insertion raises textChanged, and that handler stores the new text in the model.
            txt_field_user_data->insertPlainText(index == 3 ? "(--SYSTEM PAGES--)" : "(--SYSTEM DATE--)");
            break;
        default:
            return;
        }
        model_.RptChanged = true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen cmd_Option_Click");
    }
}

void fm_ReportGen::cmb_Graphic_Aspect_Click()
{
    RptImage* image = chosenImage();
    if (!image)
        return;
    // Lst_Fields_Click also gets here when it shows a picture's setting; the value is equal then
    // and the report does not count as changed.
    if (cmb_Graphic_Aspect->currentIndex() != image->ImgAspect)
        model_.RptChanged = true;
    image->ImgAspect = cmb_Graphic_Aspect->currentIndex();
}

void fm_ReportGen::Chk_Graphic_Resize_Click()
{
    RptImage* image = chosenImage();
    if (!image)
        return;
    if (Chk_Graphic_Resize->isChecked() != image->ImgResize)
        model_.RptChanged = true;
    image->ImgResize = Chk_Graphic_Resize->isChecked();
}

void fm_ReportGen::cmd_det_opt_Click(int index)
{
    try {
        qint32 row = VSFG_Layout->Row();
        qint32 col = VSFG_Layout->Col();
        // Worked out before the edit, while the grid row still matches the model's bands.
        const ReportGridRow at = ReportGridRowAt(model_.Columns, row);
        ReportColumnList& columns = model_.Columns;
        bool done = true;
        switch (index) {
        case 0:
            // The single equals sign is meant: the result is stored in done and tested at once.
            if (!(done = columns.InsertColumn(col)))
                Beep();
            break;
        case 1:
            if (!(done = columns.RemoveColumn(col)))
                Beep();
            // Removing column 5 of 5 leaves four, so the selection moves to column 4.
            col = std::min(col, qint32(columns.ColumnsPerBand()));
            break;
        case 2:
            // The grid holds all text rows above all field rows. A new band adds a row to the
            // upper block and pushes the field rows down by one.
            if ((done = columns.InsertBand(at.Band)))
                row += 1;
            break;
        case 3:
            // With three bands the field rows are 4 to 6. Removing the band of row 6 leaves two
            // bands and rows 1 to 4, so the selection goes to min(5, 4) = 4, the last field row.
            if ((done = columns.RemoveBand(at.Band)) && at.FieldRow)
                row = std::min(row - 1, 2 * columns.Bands());
            break;
        case 4:
        case 5:
            if (!EditColumnFormat(index, at.Band, col))
                return;
            break;
        default:
            done = false;
            break;
        }
        if (done)
            model_.RptChanged = true;
        // Done last, because the edit has changed the grid's shape by then and the row and column
        // were adjusted to it.
        SelectDesignerCell(row, col);
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen cmd_det_opt_Click");
    }
}

// Font (4) or Align (5) of the current column's format string.  False when the Align popup
// closed without a choice.
bool fm_ReportGen::EditColumnFormat(int index, int band, int col)
{
    DetailFormat format;
    format.Visible = false;
    UsrStringToDetail(model_.ColumnFormat(band, col), format);
    if (index == 4) {
        QFont initial(format.FontName);
        // A point size has to be above zero in Qt; without one the font keeps its default size.
        if (format.FontSize > 0)
            initial.setPointSizeF(format.FontSize);
        initial.setBold(format.Bold);
        initial.setUnderline(format.Underline);
        initial.setStrikeOut(format.Strikethru);
        initial.setItalic(format.Italic);
        QFont chosen;
        if (!CDLG_Font(initial, chosen))
            return true;
        format.FontName = chosen.family();
        format.FontSize = float(chosen.pointSizeF());
        format.Bold = chosen.bold();
        format.Underline = chosen.underline();
        format.Strikethru = chosen.strikeOut();
        format.Italic = chosen.italic();
    } else {
        const qint16 choice = PopupMenuGroups({"Align Left", "Align Centre", "Align Right"});
        if (choice < 0 || choice > 2)
            return false;
        format.Alignment = rptAlignLeftBottom + choice;
    }
    // The whole format is written back from what was read, so a change of font keeps the alignment
    // and the other way round.
    model_.SetColumnFormat(band, col, format);
    model_.RptChanged = true;
    return true;
}

// ---- The designer grid, which shows the model's columns.

void fm_ReportGen::ShowColumns(int band, int col)
{
    // A negative band means that more than one column changed, perhaps the number of bands too, so
    // the whole grid is drawn again.
    if (band < 0) {
        ShowAllColumns();
        return;
    }
    ShowColumn(band, col);
    FitDesignerGrid();
}

// The grid's shape, its fixed row and column, its colours, and every column.
void fm_ReportGen::ShowAllColumns()
{
    const ReportColumnList& columns = model_.Columns;
    const int rows = ReportGridRows(columns);
    const int cols = ReportGridCols(columns);
    VSFG_Layout->setRows(rows);
    VSFG_Layout->setCols(cols);
    // Keeps the fixed rows from exceeding the rows there are; the columns are treated alike.
    VSFG_Layout->setFixedRows(std::min(1, rows));
    VSFG_Layout->setFixedCols(std::min(1, cols));
    for (int col = 0; col < cols; ++col)
        VSFG_Layout->setTextMatrix(0, col, ReportGridLabel(columns, 0, col));
    for (int row = 1; row < rows; ++row)
        VSFG_Layout->setTextMatrix(row, 0, ReportGridLabel(columns, row, 0));
    const int bands = columns.Bands();
    VSFG_Layout->setCell(FlexCellSetting::BackColor, 0, 0, QColor(255, 255, 255));
    for (int c = 1; c < cols; ++c) {
        VSFG_Layout->setColAlignment(c, flexAlignCenterCenter);
        VSFG_Layout->setFixedAlignment(c, flexAlignCenterCenter);
    }
    if (bands > 0 && cols > 1) {
        // With two bands the text rows 1 and 2 turn grey and the field rows 3 and 4 pale yellow.
        // The test above avoids an empty cell range when there are no bands or no columns.
        VSFG_Layout->setCell(FlexCellSetting::BackColor, 1, 1, bands, cols - 1, QColor(200, 200, 200));
        VSFG_Layout->setCell(FlexCellSetting::BackColor, bands + 1, 1, rows - 1, cols - 1, QColor(255, 255, 220));
    }
    for (const ReportColumn& column : columns.All())
        ShowColumn(column.Band, column.Col);
    // Called once after all the columns are in, since the fit depends on every text.
    FitDesignerGrid();
}

// A column's heading in its text row and its field's caption in its field row, both in the
// column's font.
void fm_ReportGen::ShowColumn(int band, int col)
{
    const ReportColumn& column = model_.Columns.At(band, col);
    const int textRow = ReportGridRowOf(model_.Columns, band, false);
    const int fieldRow = ReportGridRowOf(model_.Columns, band, true);
    VSFG_Layout->setTextMatrix(textRow, col, column.Heading);
    VSFG_Layout->setTextMatrix(fieldRow, col, column.Caption);
    DetailFormat format;
    UsrStringToDetail(model_.ColumnFormat(band, col), format);
    // Without a font name the rest of the style is not applied, and the two cells keep the grid's
    // look.
    if (format.FontName.isEmpty())
        return;
    for (const int cell : {textRow, fieldRow}) {
        VSFG_Layout->setCell(FlexCellSetting::FontName, cell, col, format.FontName);
        if (format.FontSize > 0)
            VSFG_Layout->setCell(FlexCellSetting::FontSize, cell, col, format.FontSize);
        VSFG_Layout->setCell(FlexCellSetting::FontBold, cell, col, format.Bold);
        VSFG_Layout->setCell(FlexCellSetting::FontItalic, cell, col, format.Italic);
        VSFG_Layout->setCell(FlexCellSetting::FontUnderline, cell, col, format.Underline);
        VSFG_Layout->setCell(FlexCellSetting::FontStrikethru, cell, col, format.Strikethru);
    }
}

// Rows as high and columns as wide as their texts, a column no narrower than at the start.
void fm_ReportGen::FitDesignerGrid()
{
    const int cols = VSFG_Layout->Cols();
    // Fits the heights over all columns first, then the widths from column 1 on, so the fixed
    // column keeps its width.
    VSFG_Layout->setAutoSizeMode(flexAutoSizeRowHeight);
    VSFG_Layout->AutoSize(0, cols - 1);
    VSFG_Layout->setAutoSizeMode(flexAutoSizeColWidth);
    VSFG_Layout->AutoSize(1, cols - 1);
    for (int c = 1; c < cols; ++c)
        VSFG_Layout->setColWidth(c, std::max(VSFG_Layout->ColWidth(c), LayoutColWidth));
}

// Ignores a place outside the grid or in its fixed row or column, so callers can pass a position
// that no longer exists after a removal.
void fm_ReportGen::SelectDesignerCell(int row, int col)
{
    if (row >= 1 && row < VSFG_Layout->Rows() && col >= 1 && col < VSFG_Layout->Cols())
        VSFG_Layout->Select(row, col);
}

void fm_ReportGen::VSFG_Layout_BeforeEdit(int row, int)
{
    const bool fieldRow = ReportGridRowAt(model_.Columns, row).FieldRow;
    // A field row offers the captions to pick from. An empty list leaves the cell to be typed
    // into, as a heading is.
    VSFG_Layout->setComboList(fieldRow ? model_.Columns.FieldCaptions().join(u'|') : QString());
}

void fm_ReportGen::VSFG_Layout_ComboCloseUp(int row, int col)
{
    try {
        const int item = VSFG_Layout->ComboIndex();
        // The index counts the captions in the order in which BeforeEdit listed them, and it is
        // negative when nothing was picked.
        if (item >= 0)
            model_.Columns.PickField(ReportGridRowAt(model_.Columns, row).Band, col, item);
        VSFG_Layout->setComboList(QString());
        model_.RptChanged = true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen VSFG_Layout_ComboCloseUp");
    }
}

// A typed heading goes into the model without counting as a change.
void fm_ReportGen::VSFG_Layout_AfterEdit(int row, int col)
{
    const ReportGridRow at = ReportGridRowAt(model_.Columns, row);
    // Field cells are set from the drop-down in VSFG_Layout_ComboCloseUp; only headings are taken
    // as typed text.
    if (at.FieldRow)
        return;
    // A pasted heading loses the separators a typed one is refused.
    QString text = VSFG_Layout->TextMatrix(row, col);
    // Line breaks go as well, because a heading is kept on a single line in the template.
    text.removeIf([](QChar ch) { return !ReportTextAllowed(ch) || ch == u'\r' || ch == u'\n'; });
    // The cleaned text goes back into the cell, so the grid and the model hold the same heading.
    VSFG_Layout->setTextMatrix(row, col, text);
    // A changed heading is asked about at the close like every other edit, so it is never
    // dropped unseen.
    if (model_.Columns.SetText(at.Band, col, ReportColumnPart::Heading, text))
        model_.RptChanged = true;
}
