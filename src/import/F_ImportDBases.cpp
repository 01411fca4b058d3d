/*
 * Leads an import through two pages. The first loads a file, shows one of its tables in a preview
 * grid and lets label fields be assigned to columns; the second shows the resulting mapping, takes
 * fixed values and a destination, and starts the run. ColumnAssignments holds the choices by
 * column and Mapping those by label field, and NextPage carries the first into the second. The
 * records live in source_ and reach the grid through Dat_ExtDBase, so the data control is detached
 * before the source is closed or loaded again.
 */
#include "import/F_ImportDBases.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_MainMenu.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "import/M_DelimImport.h"
#include "import/fm_DelimImport.h"
#include "layouts/M_Layout.h"
#include "library/FM_Browse.h"
#include "platform/ui/ControlAction.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/prompts/UserAction.h"
#include "recwin/WindowActivation.h"
#include "stock/FM_LabType.h"

namespace {

constexpr qint16 kHelpImport = 30;
constexpr qint16 kToolbarKind = 12;
// These two messages are posted to the preview grid, so that the work is done after the grid has
// finished the event that asked for it.
constexpr int kMsgCurrentColumn = 1;
constexpr int kMsgPlaceButton = 2;
// Places in pixels within the pages.
constexpr int kMargin = 8;
constexpr int kGridTop = 72;
constexpr int kFieldPanelWidth = 250, kFieldPanelHeight = 400;
constexpr int kBarHeight = 40;
// The mapping grid keeps this width at any window size; the choices to its right are placed from
// it.
constexpr int kMappingWidth = 560;
const QColor kAssignedColour(192, 250, 192);
const QColor kGreyColour(229, 229, 229);

// Mapping grid columns.
enum { kColIndex = 0, kColCaption = 1, kColSource = 2, kColValue = 3, kMappingCols = 4 };

QPushButton* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

void Fail(const std::exception& error, const char* source) { ELogTrapped(error, QString::fromLatin1(source)); }

// The tables of the source file `path` (shown as `fileName`); a file without any is refused.
std::vector<SheetTable> SourceTables(qint16 kind, const QString& path, const QString& fileName)
{
    // Throwing on an empty result lets the callers take the first table without a test of their
    // own.
    std::vector<SheetTable> tables = ImportSourceTables(kind, path);
    if (tables.empty())
        throw VbError(3011, QStringLiteral("The file holds no table to import: %1").arg(fileName));
    return tables;
}

}  // namespace

// Builds the controls before anything is filled in, since the field list, the mapping rows and the
// page switch all write to them. A failure is logged and leaves the window as far as it got.
F_ImportDBases::F_ImportDBases()
{
    setObjectName(QStringLiteral("F_ImportDBases"));
    setWindowTitle(QStringLiteral("Import Vosta Labels from various formats"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    // Disabled texts darker than the style's, which would vanish on this grey.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        grey.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
    setPalette(grey);
    try {
        states_ = new ChildMenuStates(this, kToolbarKind);
        buildSourcePage();
        buildFieldPanel();
        buildMappingPage();
        buildBottomBar();
        Mapping = MappingDefaults();
        // The entries go in by their order in MappingFieldList. That order must hold, because an
        // assignment stores a list position and setColumnHeading looks the caption up by it.
        for (const FieldListEntry& entry : MappingFieldList()) {
            auto* item = new QListWidgetItem(entry.Text, Lst_CLFields);
            item->setData(Qt::UserRole, entry.FieldIndex);
        }
        Opt_Recs0->setChecked(true);
        // Mapping has its defaults by now, so the second page is complete before it is first
        // opened.
        for (int row = 0; row < kMappingRowCount; ++row)
            showMappingRow(row);
        SSPan_Tab1->hide();
        SSPan_Tab0->show();
        // Databases can be opened and closed while another window is in use, so the destinations
        // are read again on activation.
        ActivationWatch(*this, [this] { ImpDestListFill(); });
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - FormOpen");
    }
}

// Closing the window has usually released the source already, and closeSource then returns at
// once. This covers a window destroyed without a close event.
F_ImportDBases::~F_ImportDBases() { closeSource(); }

QSize F_ImportDBases::sizeHint() const { return {900, 580}; }

void F_ImportDBases::SetMenuBar() { states_->applyMenu(); }

bool F_ImportDBases::NI_CMds(qint16 showMenu)
{
    (void)showMenu;
    return true;
}

void F_ImportDBases::buildSourcePage()
{
    SSPan_Tab0 = new QFrame(this);
    SSPan_Tab0->setObjectName(QStringLiteral("SSPan_Tab(0)"));
    Cmd_DBOpen = Button(SSPan_Tab0, QStringLiteral("Load File"), QStringLiteral("Cmd_DBOpen"));
    Cmd_DBOpen->setGeometry(kMargin, kMargin, 110, 26);
    lbl_DBName = new QLabel(SSPan_Tab0);
    lbl_DBName->setObjectName(QStringLiteral("lbl_DBName"));
    lbl_DBName->setGeometry(kMargin + 120, kMargin, 420, 26);
    cmd_help[0] = Button(SSPan_Tab0, QStringLiteral("Help"), QStringLiteral("cmd_help(0)"));
    cmd_help[0]->setGeometry(kMargin + 550, kMargin, 70, 26);
    cmb_DBTables = new QComboBox(SSPan_Tab0);
    cmb_DBTables->setObjectName(QStringLiteral("cmb_DBTables"));
    cmb_DBTables->setGeometry(kMargin, kMargin + 34, 540, 26);
    cmb_DBTables->hide();
    Dat_ExtDBase = new DataControl(SSPan_Tab0);
    Dat_ExtDBase->setObjectName(QStringLiteral("Dat_ExtDBase"));
    Dat_ExtDBase->Connect = QStringLiteral("Access 2000;");
    Dat_ExtDBase->hide();
    TDBG_ExtDBase = new DBGrid(SSPan_Tab0);
    TDBG_ExtDBase->setObjectName(QStringLiteral("TDBG_ExtDBase"));
    TDBG_ExtDBase->move(kMargin, kGridTop);
    TDBG_ExtDBase->setAllowUpdate(false);
    TDBG_ExtDBase->setAllowRowSelect(true);
    TDBG_ExtDBase->setRecordSelectors(true);
    TDBG_ExtDBase->setHeadLines(3);
    TDBG_ExtDBase->hide();
    // The button is a child of the page and not of the grid, which is why ColumnButtonPlace adds
    // the grid's own position when it moves it.
    cmd_Option = Button(SSPan_Tab0, QStringLiteral("IMPORT"), QStringLiteral("cmd_Option"));
    cmd_Option->resize(64, 20);
    cmd_Option->hide();

    connect(Cmd_DBOpen, &QPushButton::clicked, this, &F_ImportDBases::Cmd_DBOpen_Click);
    connect(cmb_DBTables, &QComboBox::activated, this, &F_ImportDBases::cmb_DBTables_Click);
    connect(cmd_help[0], &QPushButton::clicked, this, [] { HelpShowTopic(kHelpImport); });
    connect(cmd_Option, &QPushButton::clicked, this, &F_ImportDBases::fieldPanelToggle);
    // Remembers the clicked column and makes it current only through the posted message, once the
    // grid is done with the click.
    connect(TDBG_ExtDBase, &DBGrid::HeadClick, this, [this](int column) {
        clickedColumn_ = column;
        TDBG_ExtDBase->PostMsg(kMsgCurrentColumn);
    });
    connect(TDBG_ExtDBase, &DBGrid::PostEvent, this, [this](int message) {
        // The column is checked again on arrival, since another table with fewer columns may have
        // been loaded after the message was posted.
        if (message == kMsgCurrentColumn && clickedColumn_ >= 0 && clickedColumn_ < TDBG_ExtDBase->Columns().Count())
            TDBG_ExtDBase->setCol(clickedColumn_);
        else if (message == kMsgPlaceButton)
            ColumnButtonPlace();
    });
    // Posted rather than called, so that the button is placed by the columns in view after the
    // scroll.
    connect(TDBG_ExtDBase, &DBGrid::Scroll, this, [this](bool&) { TDBG_ExtDBase->PostMsg(kMsgPlaceButton); });
    connect(TDBG_ExtDBase, &DBGrid::RowColChange, this, [this](const QByteArray&, int) { ColumnButtonPlace(); });
    connect(TDBG_ExtDBase, &DBGrid::ColResize, this, [this](int, bool&) { TDBG_ExtDBase->PostMsg(kMsgPlaceButton); });
    connect(TDBG_ExtDBase, &DBGrid::DblClick, this, [this] {
        if (TDBG_ExtDBase->Columns().Count() > 0)
            fieldPanelToggle();
    });
    connect(TDBG_ExtDBase, &DBGrid::Error, this, [](const VbError& error, int& response) {
        // Errors raised by the grid go to the log like those caught elsewhere in this window.
        ELogTrapped(error, QStringLiteral("F_import db - extdb err"));
        response = 0;
    });
}

void F_ImportDBases::buildFieldPanel()
{
    SSPan_CLFields = new QFrame(SSPan_Tab0);
    SSPan_CLFields->setObjectName(QStringLiteral("SSPan_CLFields"));
    SSPan_CLFields->setFrameShape(QFrame::Panel);
    SSPan_CLFields->setFrameShadow(QFrame::Raised);
    SSPan_CLFields->setAutoFillBackground(true);
    SSPan_CLFields->setGeometry(kMargin + 40, kGridTop + 40, kFieldPanelWidth, kFieldPanelHeight);
    auto* title = new QLabel(QStringLiteral(" Vosta Labels Fields"), SSPan_CLFields);
    title->setAutoFillBackground(true);
    title->setStyleSheet(QStringLiteral("background: #000080; color: white;"));
    title->setGeometry(2, 2, 222, 22);
    Cmd_TDBGScroll[4] = Button(SSPan_CLFields, QStringLiteral("X"), QStringLiteral("Cmd_TDBGScroll(4)"));
    Cmd_TDBGScroll[4]->setGeometry(224, 2, 22, 22);
    Lst_CLFields = new QListWidget(SSPan_CLFields);
    Lst_CLFields->setObjectName(QStringLiteral("Lst_CLFields"));
    // The order gives the indexes used below: 0 and 1 step through the columns, 2 accepts, 3
    // cancels. The X in the title is 4 and stays out of the row of buttons.
    const char* captions[] = {"<", ">", "&Ok", "Cancel"};
    for (int index = 0; index < 4; ++index)
        Cmd_TDBGScroll[index] = Button(SSPan_CLFields, QString::fromLatin1(captions[index]),
                                       QStringLiteral("Cmd_TDBGScroll(%1)").arg(index));
    // Places the list and the four lower buttons, so it can run only after all of them exist.
    fitFieldPanel();
    SSPan_CLFields->hide();
    connect(Cmd_TDBGScroll[0], &QPushButton::clicked, this, [this] { stepColumn(-1); });
    connect(Cmd_TDBGScroll[1], &QPushButton::clicked, this, [this] { stepColumn(1); });
    connect(Cmd_TDBGScroll[2], &QPushButton::clicked, this, [this] {
        // Ok without a selected field just closes the panel; otherwise it does the same as a
        // double click on the field.
        if (Lst_CLFields->currentRow() < 0)
            SSPan_CLFields->hide();
        else
            Lst_CLFields_DblClick();
    });
    connect(Cmd_TDBGScroll[3], &QPushButton::clicked, SSPan_CLFields, &QWidget::hide);
    connect(Cmd_TDBGScroll[4], &QPushButton::clicked, SSPan_CLFields, &QWidget::hide);
    connect(Lst_CLFields, &QListWidget::itemDoubleClicked, this, &F_ImportDBases::Lst_CLFields_DblClick);
}

void F_ImportDBases::buildMappingPage()
{
    SSPan_Tab1 = new QFrame(this);
    SSPan_Tab1->setObjectName(QStringLiteral("SSPan_Tab(1)"));
    TDBG_Defaults = new FlexGrid(SSPan_Tab1);
    TDBG_Defaults->setObjectName(QStringLiteral("TDBG_Defaults"));
    TDBG_Defaults->move(kMargin, kMargin);
    TDBG_Defaults->setCols(kMappingCols);
    // One heading row comes on top of the mapping rows, so mapping row 0 is grid row 1. The
    // methods below convert between the two by adding or subtracting 1.
    TDBG_Defaults->setRows(kMappingRowCount + 1);
    TDBG_Defaults->setFixedRows(1);
    TDBG_Defaults->setFixedCols(0);
    const char* headings[] = {"", "Vosta Labels Field", "Import Source", "User Value"};
    const int widths[] = {450, 2600, 1800, 2800};
    for (int col = 0; col < kMappingCols; ++col) {
        TDBG_Defaults->setTextMatrix(0, col, QString::fromLatin1(headings[col]));
        TDBG_Defaults->setColWidth(col, widths[col]);
    }
    // Gives the source cells a button that leads to TDBG_Defaults_ButtonClick; their text is not
    // typed.
    TDBG_Defaults->setColComboList(kColSource, kFlexCellButtonList);
    TDBG_Defaults->setEditable(flexEDKbdMouse);

    const int right = kMappingWidth + 2 * kMargin;
    auto* records = new QGroupBox(QStringLiteral("Records to Import"), SSPan_Tab1);
    records->setGeometry(right, kMargin, 280, 80);
    auto* recordsLayout = new QVBoxLayout(records);
    Opt_Recs0 = new QRadioButton(QStringLiteral("All Records"), records);
    Opt_Recs0->setObjectName(QStringLiteral("Opt_Recs(0)"));
    Opt_Recs1 = new QRadioButton(QStringLiteral("Highlighted Records"), records);
    Opt_Recs1->setObjectName(QStringLiteral("Opt_Recs(1)"));
    recordsLayout->addWidget(Opt_Recs0);
    recordsLayout->addWidget(Opt_Recs1);
    auto* destination = new QLabel(QStringLiteral("Import Destination:"), SSPan_Tab1);
    destination->setGeometry(right, kMargin + 92, 280, 20);
    Lst_ImpDest = new QListWidget(SSPan_Tab1);
    Lst_ImpDest->setObjectName(QStringLiteral("Lst_ImpDest"));
    Lst_ImpDest->setGeometry(right, kMargin + 114, 280, 110);
    chk_ImportDoUnique = new QCheckBox(QStringLiteral("Update Unique Status"), SSPan_Tab1);
    chk_ImportDoUnique->setObjectName(QStringLiteral("chk_ImportDoUnique"));
    chk_ImportDoUnique->setGeometry(right, kMargin + 232, 280, 24);
    cmd_action0 = Button(SSPan_Tab1, QStringLiteral("Import Records"), QStringLiteral("cmd_action(0)"));
    cmd_action0->setGeometry(right, kMargin + 264, 140, 30);
    cmd_help[1] = Button(SSPan_Tab1, QStringLiteral("Help"), QStringLiteral("cmd_help(1)"));
    cmd_help[1]->setGeometry(right + 150, kMargin + 264, 70, 30);

    // The window is never narrower than the mapping page with its column of choices beside it.
    setMinimumWidth(TwipsToPixelsX(20) + records->geometry().right() + 1 + kMargin);

    // The handler takes the row from the grid's current cell, so the arguments of the signal are
    // not used.
    connect(TDBG_Defaults, &FlexGrid::CellButtonClick, this, [this](int, int) { TDBG_Defaults_ButtonClick(); });
    // Only the User Value column can be edited. The row test runs last, because it also shows the
    // reason for a refusal, which would be out of place for the other columns.
    connect(TDBG_Defaults, &FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { cancel = col != kColValue || typingRefused(row); });
    // Catches the key that would start an edit, while KeyPressEdit catches those typed into an
    // open editor; both follow the same rules.
    connect(TDBG_Defaults, &FlexGrid::KeyPress, this,
            [this](int& key) { mappingKeyPress(TDBG_Defaults->Row(), TDBG_Defaults->Col(), key); });
    connect(TDBG_Defaults, &FlexGrid::KeyPressEdit, this, &F_ImportDBases::mappingKeyPress);
    connect(TDBG_Defaults, &FlexGrid::AfterEdit, this, &F_ImportDBases::mappingEdited);
    ConnectAction(cmd_action0, &QPushButton::clicked, this, [this] {
        // Ends a cell edit that is still open before the run reads the mapping.
        TDBG_Defaults->setEditActive(false);
        excellimport();
    });
    connect(cmd_help[1], &QPushButton::clicked, this, [] { HelpShowTopic(kHelpImport); });
}

void F_ImportDBases::buildBottomBar()
{
    SSPan_TBar = new QFrame(this);
    SSPan_TBar->setObjectName(QStringLiteral("SSPan_TBar"));
    SSPan_TBar->setFrameShape(QFrame::Panel);
    cmd_action1 = Button(SSPan_TBar, QStringLiteral("<<  Previous"), QStringLiteral("cmd_action(1)"));
    cmd_action1->setGeometry(kMargin, 6, 110, 28);
    cmd_action2 = Button(SSPan_TBar, QStringLiteral("Next >>"), QStringLiteral("cmd_action(2)"));
    cmd_action2->setGeometry(kMargin + 120, 6, 110, 28);
    // Without a table there is no page to go on to; showTable brings the bar up.
    SSPan_TBar->hide();
    connect(cmd_action1, &QPushButton::clicked, this, &F_ImportDBases::PreviousPage);
    connect(cmd_action2, &QPushButton::clicked, this, &F_ImportDBases::NextPage);
}

// Both pages fill the window above the bottom bar; the grids fill their pages.
void F_ImportDBases::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    try {
        const int left = TwipsToPixelsX(20), top = TwipsToPixelsY(20);
        // A negative size, from a window smaller than its fixed parts, is replaced by a small
        // positive one. Zero passes unchanged.
        const auto atLeast = [](int size) { return size < 0 ? TwipsToPixelsX(100) : size; };
        const int w = atLeast(width() - left);
        // The pages share the same rectangle and end above the bar, so only one of them is meant
        // to be visible at a time.
        const int h = atLeast(height() - top - 2 - kBarHeight);
        for (QFrame* page : {SSPan_Tab0, SSPan_Tab1})
            page->setGeometry(left, top, w, h);
        TDBG_ExtDBase->resize(atLeast(w - 2 * TDBG_ExtDBase->x()),
                              atLeast(h - TDBG_ExtDBase->y() - TDBG_ExtDBase->x()));
        TDBG_Defaults->resize(kMappingWidth, atLeast(h - 2 * TDBG_Defaults->y()));
        SSPan_TBar->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
        // A hidden panel is left alone, as fieldPanelToggle fits it whenever it is opened.
        if (SSPan_CLFields->isVisible())
            fitFieldPanel();
        // The grid's right edge has moved, and with it perhaps the place of the button or whether
        // its column is in view at all.
        ColumnButtonPlace();
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - Form Resize");
    }
}

void F_ImportDBases::closeEvent(QCloseEvent* event)
{
    // Releases the file as soon as the window closes, without waiting for the object to be
    // destroyed.
    closeSource();
    ChildWindow::closeEvent(event);
}

// --- The source -------------------------------------------------------------------------------

void F_ImportDBases::closeSource()
{
    // Makes a repeated call harmless: it acts only while a file name is held or records are
    // loaded.
    if (sourceFile_.isEmpty() && !source_.IsLoaded())
        return;
    lbl_DBName->clear();
    // The data control has to let go of the records before the source that owns them is closed.
    Dat_ExtDBase->setRecordset(nullptr);
    source_.Close();
    TDBG_ExtDBase->ClearFields();
    sourceFile_.clear();
}

// Nothing staged and no file loaded: the page as it opens.
void F_ImportDBases::unloadSource()
{
    // Hides all that depends on a loaded table, the field panel included, so no control can act on
    // columns that are about to go.
    SSPan_TBar->hide();
    cmd_Option->hide();
    TDBG_ExtDBase->hide();
    cmb_DBTables->hide();
    SSPan_CLFields->hide();
    closeSource();
}

// Fills the table list with the tables of the file, by their names and sizes.
void F_ImportDBases::listTables(const std::vector<SheetTable>& tables)
{
    // The list and the combo box are filled side by side, so an index in one is valid in the
    // other; cmb_DBTables_Click relies on this.
    ImportTableList.clear();
    cmb_DBTables->clear();
    for (const SheetTable& table : tables) {
        ImportTableList.push_back({table.Name, table.rowCount()});
        cmb_DBTables->addItem(ImportTableText(ImportTableList.back()));
    }
}

// Whether the table list shows `tables`: their names and sizes in their order.
bool F_ImportDBases::listShows(const std::vector<SheetTable>& tables) const
{
    // Given both ends, the comparison also fails when the number of tables differs. A table that
    // grew from 10 to 11 records makes the list out of date even if all names are the same.
    return std::equal(ImportTableList.begin(), ImportTableList.end(), tables.begin(), tables.end(),
                      [](const ImportTableEntry& listed, const SheetTable& table) {
                          return listed.TableName == table.Name && listed.RecordCount == table.rowCount();
                      });
}

void F_ImportDBases::Cmd_DBOpen_Click()
{
    const UserAction action(Cmd_DBOpen->text());
    // Runs before the dialog, so a cancelled choice leaves the page empty and not showing the
    // previous file.
    unloadSource();
    try {
        FileDialogRequest request;
        request.title = QStringLiteral("Import File");
        request.filter = kImportFileFilter;
        request.initialDir = SysGetProjDir();
        request.fileMustExist = true;
        request.pathMustExist = true;
        const std::optional<FileDialogChoice> choice = ShowFileDialogChoice(request);
        if (!choice)
            return;
        const QFileInfo chosen(choice->path);
        // A name needs at least five characters, as in "a.xls"; shorter ones and files that do not
        // exist end the command without a message.
        if (chosen.fileName().size() < 5 || !chosen.exists())
            return;
        if (choice->filterIndex < 1 || choice->filterIndex > 5)
            return;
        // The chosen file filter decides how the file is read, not its extension. Filters count
        // from 1 and kinds from 0, so the third filter gives kind 2.
        ImportSourceKind = qint16(choice->filterIndex - 1);
        SetUserActionObject(chosen.fileName());
        QString sourceFile = chosen.absoluteFilePath();
        // Text files go through their own dialog first, and the import then reads the file which
        // that dialog produced. The label goes on showing the name the user picked.
        if (ImportSourceKind == kImportDelimited || ImportSourceKind == kImportFixedWidth) {
            gDelimImport.I_UsrFileName = sourceFile;
            if (!fm_DelimImport::run(this))
                return;
            sourceFile = gDelimImport.O_CSV_SysFileName;
        }
        lbl_DBName->setText(chosen.fileName());
        const std::vector<SheetTable> tables = SourceTables(ImportSourceKind, sourceFile, chosen.fileName());
        listTables(tables);
        // Stored only after the tables were read, so a file that could not be read is not
        // remembered as the source.
        sourceFile_ = sourceFile;
        // Setting the index in code does not emit activated, so the first table is shown by the
        // direct call below and not a second time through cmb_DBTables_Click.
        cmb_DBTables->setCurrentIndex(0);
        cmb_DBTables->show();
        showTable(tables.front());
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - CmddbOpen");
    }
}

// Reads the file again for each choice, so the records shown are those it holds now and not those
// from when it was opened.
void F_ImportDBases::cmb_DBTables_Click()
{
    const int chosen = cmb_DBTables->currentIndex();
    SSPan_Tab1->hide();
    SSPan_Tab0->show();
    if (chosen < 0 || chosen >= int(ImportTableList.size())) {
        cmb_DBTables->hide();
        return;
    }
    // Copied before listTables can clear the list that holds it.
    const QString name = ImportTableList[size_t(chosen)].TableName;
    const QString fileName = lbl_DBName->text();
    const UserAction action(QStringLiteral("Choose Table"));
    SetUserActionObject(fileName);
    try {
        const std::vector<SheetTable> tables = SourceTables(ImportSourceKind, sourceFile_, fileName);
        // The file read again may hold other tables than those listed: the chosen one is taken by
        // its name, and a list that no longer shows the file is made again.
        const auto found =
            std::find_if(tables.begin(), tables.end(), [&](const SheetTable& table) { return table.Name == name; });
        if (!listShows(tables)) {
            listTables(tables);
            MsgBox(found == tables.end()
                       ? QStringLiteral("The table %1 is no longer in the file %2.\r\n\r\nIts tables are listed again.")
                             .arg(name, fileName)
                       : QStringLiteral(
                             "The file %1 has changed since its tables were listed.\r\n\r\nThey are listed again.")
                             .arg(fileName),
                   vb::vbExclamation, QStringLiteral("Import File"));
        }
        // When the chosen table is gone the first one is shown in its place; SourceTables has made
        // sure that there is one.
        const auto shown = found == tables.end() ? tables.begin() : found;
        // Needed even if the choice is unchanged, because making the list again clears the combo
        // box and its selection.
        cmb_DBTables->setCurrentIndex(int(shown - tables.begin()));
        showTable(*shown);
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - cmb_DBTables_Click");
        // A file that can no longer be read leaves no usable table, so the page goes back to its
        // empty state.
        unloadSource();
    }
}

// Loads `table` into the import source and shows its records in the preview grid.
void F_ImportDBases::showTable(const SheetTable& table)
{
    SSPan_Tab1->hide();
    SSPan_Tab0->show();
    try {
        if (ImportSourceKind == kImportAcad)
            XPrompt(true, QStringLiteral("Loading Database"));
        // The grid must not stay bound to records that Load is about to replace.
        Dat_ExtDBase->setRecordset(nullptr);
        source_.Load(table, ImportSourceKind);
        if (ImportSourceKind == kImportAcad)
            XPrompt(false, QString());
        TDBG_ExtDBase->ClearFields();
        TDBG_ExtDBase->setDataSource(Dat_ExtDBase);
        Dat_ExtDBase->setRecordset(source_.Records());
        TDBG_ExtDBase->ReBind();
        // Highlights are bookmarks into the previous records and would otherwise count towards the
        // next import.
        TDBG_ExtDBase->SelBookmarks().Clear();
        const int columns = TDBG_ExtDBase->Columns().Count();
        // Each column starts unassigned, so assignments made for another table are dropped even
        // when the columns look alike.
        ColumnAssignments.assign(columns, ColumnAssignment{});
        // Taken before any heading is coloured, so that it is the grid's own background, which
        // setColumnHeading needs for columns without an assignment.
        if (columns > 0)
            headingBack_ = TDBG_ExtDBase->Columns(0).BackColor();
        for (int column = 0; column < columns; ++column)
            setColumnHeading(column);
        TDBG_ExtDBase->show();
        SSPan_TBar->show();
        ColumnButtonPlace();
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - cmb_DBTables_Click");
    }
}

// Draws one column from its entry in ColumnAssignments: the caption comes from the field list at
// ListPos, the colour from whether the column is assigned.
void F_ImportDBases::setColumnHeading(int column)
{
    const ColumnAssignment& assignment = ColumnAssignments.at(column);
    DBGridColumn& shown = TDBG_ExtDBase->Columns(column);
    shown.setCaption(MappingColumnHeading(MappingFieldList().at(assignment.ListPos).Text));
    shown.setBackColor(assignment.Assigned ? kAssignedColour : headingBack_);
}

// Places IMPORT at the right end of the current column's heading while that column is in view.
void F_ImportDBases::ColumnButtonPlace()
{
    // Hidden first, so each early return below leaves no button over a column that is out of view.
    cmd_Option->hide();
    if (!TDBG_ExtDBase->isVisible() || TDBG_ExtDBase->Columns().Count() == 0)
        return;
    const int column = TDBG_ExtDBase->Col();
    const int leftCol = TDBG_ExtDBase->LeftCol();
    if (column < leftCol || column >= leftCol + TDBG_ExtDBase->VisibleCols())
        return;
    DBGridColumn& current = TDBG_ExtDBase->Columns(column);
    // A column partly scrolled out on the right has its heading's end at the grid's edge.
    const QRect shown = TDBG_ExtDBase->viewport()->geometry();
    // For example, with the grid at x 8, a column ending at 300 and a viewport ending at 250, the
    // right edge is 258, and the 64 pixel wide button goes to 194.
    const int right =
        TDBG_ExtDBase->x() + std::min(TwipsToPixelsX(current.Left() + current.Width()), shown.x() + shown.width());
    cmd_Option->move(std::max(0, right - cmd_Option->width()), TDBG_ExtDBase->y() + TwipsToPixelsY(40));
    cmd_Option->show();
    cmd_Option->raise();
}

void F_ImportDBases::fieldPanelToggle()
{
    SSPan_CLFields->setVisible(!SSPan_CLFields->isVisible());
    if (SSPan_CLFields->isVisible()) {
        // The window may have been resized while the panel was hidden, so it is fitted each time
        // it opens.
        fitFieldPanel();
        SSPan_CLFields->raise();
    }
}

// The field panel keeps its buttons inside the page however short the window: it moves up, then
// its list gives up height, down to a few entries.
void F_ImportDBases::fitFieldPanel()
{
    constexpr int kListTop = 28, kButtonsBelowList = 8, kButtonHeight = 28, kBottomMargin = 10;
    // Adds up to 174 pixels: 28 above the list, 100 for the list, 8 between, 28 for the buttons
    // and 10 below them.
    constexpr int kShortest = kListTop + 100 + kButtonsBelowList + kButtonHeight + kBottomMargin;
    const int room = SSPan_Tab0->height() - kMargin;
    // A page 600 high leaves room for 592, so the panel has its full 400 and sits at 112. At 450
    // it keeps 400 but moves up to 42. At 300 it starts at 0 and shrinks to 292, and below 182 it
    // stays at 174 and runs past the page.
    const int height = std::clamp(room, kShortest, kFieldPanelHeight);
    const int top = std::clamp(room - height, 0, kGridTop + 40);
    SSPan_CLFields->setGeometry(kMargin + 40, top, kFieldPanelWidth, height);
    const int buttonsTop = height - kBottomMargin - kButtonHeight;
    // The list takes what the buttons leave: at the full height of 400 they start at 362, and the
    // list is 326 high.
    Lst_CLFields->setGeometry(4, kListTop, kFieldPanelWidth - 8, buttonsTop - kButtonsBelowList - kListTop);
    // Steps of 61 with a width of 58 leave gaps of 3, and the fourth button ends at 245, inside
    // the panel's 250.
    for (int index = 0; index < 4; ++index)
        Cmd_TDBGScroll[index]->setGeometry(4 + index * 61, buttonsTop, 58, kButtonHeight);
}

void F_ImportDBases::stepColumn(int step)
{
    // Moves the current column while the panel stays open, so several columns can be assigned in
    // turn. At either end it beeps and does not wrap round.
    const int column = TDBG_ExtDBase->Col() + step;
    if (column < 0 || column >= TDBG_ExtDBase->Columns().Count()) {
        Beep();
        return;
    }
    TDBG_ExtDBase->setCol(column);
}

// The destination list: every open database by its name, the Temp Store included.
void F_ImportDBases::ImpDestListFill()
{
    Lst_ImpDest->clear();
    for (qint16 slot = 0; slot < kSlotCount; ++slot) {
        const QString path = gDBSlots[slot].Path.trimmed();
        const QString name = gDBSlots[slot].Name.trimmed();
        if (path.isEmpty() || name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, Lst_ImpDest);
        // The list row is not the slot number once an unused slot has been skipped: with slots 0
        // and 2 open, row 1 carries slot 2. Readers of the list must take the slot from here.
        item->setData(Qt::UserRole, slot);
    }
    // Each refill selects the first entry, so an import always has a destination proposed as long
    // as a database is open.
    if (Lst_ImpDest->count() > 0)
        Lst_ImpDest->setCurrentRow(0);
}

// --- The mapping ------------------------------------------------------------------------------

void F_ImportDBases::showMappingRow(int row)
{
    // The grid only displays Mapping. Code that changes a mapping row calls this to bring its grid
    // row up to date.
    const MappingRow& mapped = Mapping[row];
    const int gridRow = row + 1;
    TDBG_Defaults->setTextMatrix(gridRow, kColIndex, QString::number(mapped.FieldIndex));
    TDBG_Defaults->setTextMatrix(gridRow, kColCaption, mapped.FieldCaption);
    TDBG_Defaults->setTextMatrix(gridRow, kColSource, MappingSourceText(mapped.SourceCode));
    TDBG_Defaults->setTextMatrix(gridRow, kColValue, mapped.UserValue);
    TDBG_Defaults->setCell(FlexCellSetting::BackColor, gridRow, kColIndex, gridRow, kColCaption, kGreyColour);
    // Depends on the state of the row. An invalid colour is passed on as an empty value, so that
    // the cells are not given a colour of their own.
    const QColor colour = MappingRowColour(mapped);
    TDBG_Defaults->setCell(FlexCellSetting::BackColor, gridRow, kColSource, gridRow, kColValue,
                           colour.isValid() ? QVariant(colour) : QVariant());
}

void F_ImportDBases::Lst_CLFields_DblClick()
{
    if (TDBG_ExtDBase->Columns().Count() == 0 || Lst_CLFields->currentRow() < 0)
        return;
    // MappingAssign changes the assignments and returns the columns it touched; only their
    // headings are written again. The grid's current column is the one being assigned.
    for (int column : MappingAssign(ColumnAssignments, TDBG_ExtDBase->Col(), Lst_CLFields->currentRow()))
        setColumnHeading(column);
    SSPan_CLFields->hide();
}

void F_ImportDBases::NextPage()
{
    // On the second page already, another click must not apply the columns to the mapping again or
    // reset the choice of records.
    if (!SSPan_Tab0->isVisible())
        return;
    try {
        const int highlighted = TDBG_ExtDBase->SelBookmarks().Count();
        // The choice follows the preview on every visit: with no row highlighted the second option
        // is disabled and all records are chosen, and with three highlighted it is chosen and
        // reads "Highlighted Records (3)".
        Opt_Recs1->setEnabled(highlighted > 0);
        (highlighted > 0 ? Opt_Recs1 : Opt_Recs0)->setChecked(true);
        SSPan_Tab1->show();
        SSPan_Tab0->hide();
        Opt_Recs1->setText(QStringLiteral("Highlighted Records (%1)").arg(highlighted));
        // Has to come before the rows are shown, since this is where the assignments made on the
        // first page enter the mapping.
        MappingApplyColumns(Mapping, ColumnAssignments);
        for (int row = 0; row < kMappingRowCount; ++row)
            showMappingRow(row);
        ImpDestListFill();
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - cmd_action_Click");
    }
}

void F_ImportDBases::PreviousPage()
{
    // The assignments and the mapping are left untouched, so going back and forth loses neither.
    if (!SSPan_Tab0->isVisible()) {
        SSPan_Tab0->show();
        SSPan_Tab1->hide();
    }
    TDBG_Defaults->setEditActive(false);
}

// A User Value cell that takes no typing says why on the status line.
bool F_ImportDBases::typingRefused(int row)
{
    // The heading and rows outside the mapping have no entry to ask, so they are not refused here;
    // this also guards the index below.
    if (row < 1 || row > kMappingRowCount)
        return false;
    const std::optional<QString> refusal = MappingTypingRefusal(Mapping[row - 1]);
    if (refusal)
        ShowPromptText(*refusal);
    return refusal.has_value();
}

void F_ImportDBases::mappingKeyPress(int row, int col, int& keyAscii)
{
    // Keys in the other columns are left to the grid.
    if (col != kColValue || row < 1)
        return;
    if (typingRefused(row)) {
        // Setting the key to 0 discards it, so no editor opens and no character arrives.
        keyAscii = 0;
        return;
    }
    // During an edit the text being typed is in the line editor and the cell still holds the old
    // one, so the rule is given the editor's text. Whether part of it is selected is passed along,
    // since a typed key replaces the selection.
    auto* editor = qobject_cast<QLineEdit*>(focusWidget());
    const bool selection = editor && editor->hasSelectedText();
    const QString text = editor ? editor->text() : TDBG_Defaults->TextMatrix(row, col);
    const MappingKeyVerdict verdict = MappingKeyRule(Mapping[row - 1], keyAscii, text, selection);
    if (verdict.Taken)
        return;
    // A key that was not taken is dropped; whether that is worth a beep is part of the verdict.
    keyAscii = 0;
    if (verdict.Beep)
        Beep();
}

void F_ImportDBases::mappingEdited(int row, int col)
{
    // Writes the typed text back into Mapping, which the run reads. Without it the next
    // showMappingRow would put the old value back into the cell.
    if (col == kColValue && row >= 1)
        Mapping[row - 1].UserValue = TDBG_Defaults->TextMatrix(row, col);
}

// Offers the choices that suit the row and stores the result in Mapping. A cancelled choice
// changes nothing; the row is then simply drawn again.
void F_ImportDBases::TDBG_Defaults_ButtonClick()
{
    const int row = TDBG_Defaults->Row() - 1;
    if (row < 0 || row >= kMappingRowCount)
        return;
    MappingRow& mapped = Mapping[row];
    try {
        // Rows with these two sources get their value elsewhere, an imported one from its assigned
        // column, so there is nothing to pick here.
        if (mapped.SourceCode == kSourceFixed || mapped.SourceCode == kSourceImported) {
            Beep();
            return;
        }
        const auto pickFrom = [](const QStringList& texts) { return PopupMenuGroups(texts); };
        if (row == kRowSignalFlow || row == kRowCIDMode) {
            const QStringList texts = row == kRowSignalFlow ? MappingFlowTexts() : MappingCIDModeTexts();
            const qint16 chosen = pickFrom(texts);
            if (chosen >= 0) {
                mapped.UserValue = texts[chosen];
                // The source code is the first code of the group plus the position chosen, so the
                // third entry gives the base plus 2. The texts must therefore stay in the order of
                // their codes.
                mapped.SourceCode = qint16((row == kRowSignalFlow ? kSourceFlow0 : kSourceCIDMode0) + chosen);
            }
        } else if (row == kRowLeadZeros) {
            QStringList digits;
            for (int digit = 0; digit <= 9; ++digit)
                digits << QString::number(digit);
            const qint16 chosen = pickFrom(digits);
            // Sets only the value, unlike the choices above, and leaves the source code of the row
            // as it was.
            if (chosen >= 0)
                mapped.UserValue = QString::number(chosen);
        } else if (row >= kRowPrinted && row <= kRowTagged) {
            const qint16 chosen = pickFrom({QStringLiteral("True"), QStringLiteral("False")});
            if (chosen >= 0) {
                // Code and text are set together, because the source column is drawn from the one
                // and the value column from the other.
                mapped.SourceCode = chosen == 0 ? kSourceTrue : kSourceFalse;
                mapped.UserValue = chosen == 0 ? QStringLiteral("True") : QStringLiteral("False");
            }
        } else if (row == kRowLayout) {
            // Layouts are listed from the destination database, so one has to be selected before
            // the list can be opened.
            QListWidgetItem* destination = Lst_ImpDest->currentItem();
            if (!destination) {
                MsgBox(QStringLiteral("Please select a Database to store the Imported Records (Import Destination).\r\n"
                                      "Any Layout from this Database may be used"),
                       vb::vbExclamation, QStringLiteral("Cannot find Layout"));
                return;
            }
            FM_Browse list(this);
            LayShowList(list, qint16(destination->data(Qt::UserRole).toInt()));
            // A cancelled list keeps the layout chosen before.
            if (!list.OCancel)
                mapped.UserValue = list.OSelection;
        } else if (row == kRowLabelType) {
            FM_LabType picker(this);
            // The picker opens on the current label type, or on a fixed one while the row is still
            // empty.
            picker.CurLabTxt = mapped.UserValue.isEmpty() ? QStringLiteral("KT7-W") : mapped.UserValue;
            picker.exec();
            if (!picker.Cancel)
                mapped.UserValue = picker.CurLabTxt;
        }
        showMappingRow(row);
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - TDBG_Defaults_ButtonClick");
    }
}

// --- The run ----------------------------------------------------------------------------------

// The records to import from the import source, in source order: every one, or those highlighted
// in the preview when the run starts, read one at a time as the run writes them.
ImportRecordStream F_ImportDBases::recordsToImport()
{
    // Nothing is collected for a full import, so highlights in the preview have no influence on
    // it.
    if (Opt_Recs0->isChecked())
        return source_.All();
    const DBGridSelBookmarks& highlighted = TDBG_ExtDBase->SelBookmarks();
    // Taken as a set before the run begins, so a bookmark listed twice is imported once and later
    // changes to the highlighting have no effect.
    QSet<QByteArray> chosen;
    for (int index = 0; index < highlighted.Count(); ++index)
        chosen.insert(highlighted.Item(index));
    return source_.Chosen(chosen);
}

// Checks the choices, asks for confirmation, runs the import under a cancel box and reports the
// outcome. Each refusal or cancelled question returns before anything has been started.
void F_ImportDBases::excellimport()
{
    QListWidgetItem* destination = Lst_ImpDest->currentItem();
    ImportChoices choices;
    // The check gets the mapping by pointer and sees the current values, including what was typed
    // just before.
    choices.Mapping = &Mapping;
    // Without a selected destination both fields stay unset, which is left to ImportCheck to
    // judge.
    if (destination) {
        choices.DestinationText = destination->text();
        choices.DestinationSlot = qint16(destination->data(Qt::UserRole).toInt());
    }
    choices.HighlightedOnly = Opt_Recs1->isChecked();
    choices.HighlightedCount = TDBG_ExtDBase->SelBookmarks().Count();
    if (const std::optional<ImportRefusal> refusal = ImportCheck(choices)) {
        MsgBox(refusal->Message, vb::vbExclamation, QStringLiteral("Unable to Import"));
        if (refusal->Destination) {
            // A destination that was selected and still refused may mean that the list is out of
            // date, so it is filled again before it gets the focus.
            if (destination)
                ImpDestListFill();
            Lst_ImpDest->setFocus();
        }
        return;
    }
    // Read without a test, so ImportCheck has to refuse every case in which no destination slot
    // was set.
    const qint16 slot = *choices.DestinationSlot;
    const QString question = QStringLiteral("Import Vosta Labels from: \r\n") + lbl_DBName->text()
                             + QStringLiteral("\r\n\r\nTo: \r\n") + ImportDestinationPath(slot);
    if (MsgBox(question, vb::vbOKCancel | vb::vbQuestion, QStringLiteral("Import from Excel")) != vb::vbOK)
        return;
    // A guarded pointer turns null if the box is destroyed, so the progress function and the
    // unload below are not left with a dangling one.
    QPointer<FM_Cancel> box;
    XCancelBoxShow(QStringLiteral("Importing"), box);
    ImportResult result;
    try {
        result = ImportRun(Mapping, recordsToImport(), slot, chk_ImportDoUnique->isChecked(), ImportProgressShown(box));
    } catch (const std::exception& error) {
        Fail(error, "F_ImportDBases - excellimport");
        // An exception leaves `result` as it was constructed, so the outcome is set here to lead
        // into the failure report below.
        result.Outcome = ImportOutcome::RunFailed;
    }
    // Reached after success and failure alike, so the cancel box is gone before a message is
    // shown.
    XCancelBoxUnload(box);
    // A run that failed imported nothing: the percent bar drops the share it had reached.
    if (result.Outcome == ImportOutcome::RunFailed || result.Outcome == ImportOutcome::StepFailed)
        XPromptPercent(0);
    if (result.Outcome == ImportOutcome::RunFailed) {
        // A record the labels cannot take is the source's problem; the database's own errors (a disk
        // that failed or filled up, a file locked) are told by their cause, as the status line tells them.
        const bool databaseError = gErrRec.Number >= 3000 && gErrRec.Number < 4000;
        // The record number is given only when it is known; otherwise the message speaks of "a
        // Record".
        const QString record =
            result.FailedRecord > 0 ? QStringLiteral("Record %1").arg(result.FailedRecord) : QStringLiteral("a Record");
        MsgBox(databaseError ? UserActionSays(gErrRec.Description) + QStringLiteral("\r\nNothing was Imported.")
                             : QStringLiteral("An error has occured whilst Importing.\r\n"
                                              "Nothing was Imported: %1 has a problem.\r\n%2")
                                   .arg(record, gErrRec.Description),
               vb::vbCritical, QStringLiteral("Error During Import"));
    } else if (result.Outcome != ImportOutcome::StepFailed) {
        // Names a name box could not have taken are stored as one would have taken them, and said.
        if (!result.NamesChanged.isEmpty())
            XPrompt(false, QString::number(result.Imported) + QStringLiteral(": Vosta Labels Imported. ")
                               + result.NamesChanged.join(QStringLiteral(". ")));
        Beep();
    }
}
