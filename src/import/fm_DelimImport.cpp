/*
 * Runs the setup dialog that turns a text file into the comma-separated file the import reads. The
 * constructor builds the controls, applies earlier settings and reads the file named in
 * gDelimImport, all before run() decides whether to show anything. The lines stay in lines_,
 * splitIntoGrid cuts them into split_ and fills the grid, and accept() writes split_ out. The
 * caller learns the outcome through gDelimImport, where O_Cancel stays true until the file has
 * been written.
 */
#include "import/fm_DelimImport.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "import/M_DelimImport.h"
#include "platform/sheets/SheetTable.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbError.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kHelpTopic = 9;

QComboBox* FixedPitchList(QWidget* parent, const QString& name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

// A file that does not open raises error 53, which preview() catches and logs, so fileRead_ stays
// false.
QString FileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(53, QStringLiteral("File not found: %1").arg(path));
    return SheetDecodeText(file.readAll());
}

}  // namespace

fm_DelimImport::fm_DelimImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fm_DelimImport"));
    setWindowTitle(QStringLiteral("Delimeted Import Setup"));
    auto* layout = new QVBoxLayout(this);
    txt_filename = new QLineEdit(this);
    txt_filename->setObjectName(QStringLiteral("txt_filename"));
    txt_filename->setReadOnly(true);
    layout->addWidget(txt_filename);

    C1Tab_Main = new QTabWidget(this);
    C1Tab_Main->setObjectName(QStringLiteral("C1Tab_Main"));
    auto* filePage = new QWidget;
    auto* fileLayout = new QVBoxLayout(filePage);
    auto* type = new QGroupBox(QStringLiteral("Import Type"), filePage);
    auto* typeLayout = new QGridLayout(type);
    opt_delim0 = new QRadioButton(QStringLiteral("Delimited by:"), type);
    opt_delim0->setObjectName(QStringLiteral("opt_delim(0)"));
    opt_delim1 = new QRadioButton(QStringLiteral("Fixed width:"), type);
    opt_delim1->setObjectName(QStringLiteral("opt_delim(1)"));
    cmb_delim0 = FixedPitchList(type, QStringLiteral("cmb_delim(0)"));
    cmb_delim1 = FixedPitchList(type, QStringLiteral("cmb_delim(1)"));
    typeLayout->addWidget(opt_delim0, 0, 0);
    typeLayout->addWidget(cmb_delim0, 0, 1);
    typeLayout->addWidget(opt_delim1, 1, 0);
    typeLayout->addWidget(cmb_delim1, 1, 1);
    fileLayout->addWidget(type);
    lbl_count = new QLabel(QStringLiteral("Records: nnnnn"), filePage);
    lbl_count->setObjectName(QStringLiteral("lbl_count"));
    fileLayout->addWidget(lbl_count);
    txt_preview = new QPlainTextEdit(filePage);
    txt_preview->setObjectName(QStringLiteral("txt_preview"));
    txt_preview->setReadOnly(true);
    txt_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    txt_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fileLayout->addWidget(txt_preview, 1);
    C1Tab_Main->addTab(filePage, QStringLiteral("File Preview"));
    VSFG_Import = new FlexGrid;
    VSFG_Import->setObjectName(QStringLiteral("VSFG_Import"));
    // Row 0 and column 0 are fixed; the line numbers go into column 0 and the fields start at
    // column 1.
    VSFG_Import->setFixedRows(1);
    VSFG_Import->setFixedCols(1);
    VSFG_Import->setRows(1);
    VSFG_Import->setCols(1);
    C1Tab_Main->addTab(VSFG_Import, QStringLiteral("Delimited Preview"));
    layout->addWidget(C1Tab_Main, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* button : {cmdOk, cmdCancel, cmdHelp})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    resize(640, 480);

    ConnectAction(cmdOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, &fm_DelimImport::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { HelpShowTopic(kHelpTopic); });
    ConnectAction(C1Tab_Main, &QTabWidget::currentChanged, this, [this] { tabChanged(C1Tab_Main->currentIndex()); });

    // Set before the file is read, so Cancel, closing the dialog or an unreadable file all count
    // as cancelled; accept() clears it.
    gDelimImport.O_Cancel = true;
    // An entry's index is its character code here, and the width less 1 in the list after it;
    // takeSettings and splitIntoGrid rely on both.
    for (int code = 0; code < kDelimCharCount; ++code)
        cmb_delim0->addItem(DelimCharEntry(code));
    for (int width = 1; width <= kDelimWidthCount; ++width)
        cmb_delim1->addItem(QString::number(width));
    // The lists must be filled first, since an index cannot be selected in an empty combo box.
    takeSettings();
    preview();
}

bool fm_DelimImport::run(QWidget* parent)
{
    fm_DelimImport dialog(parent);
    // The constructor has already tried the file, so a failed read ends here and the dialog never
    // appears.
    if (!dialog.fileRead_)
        return false;
    dialog.exec();
    return !gDelimImport.O_Cancel;
}

// The caller's settings count only once the dialog has written its file in this run of the
// program; until then, and for a value outside its list, the default stands.
void fm_DelimImport::takeSettings()
{
    const bool written = !gDelimImport.O_CSV_SysFileName.isEmpty();
    // A width index of 499 is kept and gives width 500; 500 is outside the list and gives the
    // default index 29, width 30.
    const auto within = [written](qint32 value, qint32 count, qint32 fallback) {
        return written && value >= 0 && value < count ? value : fallback;
    };
    const qint32 mode = within(gDelimImport.IO_ImportModeI, 2, kDelimModeDelimited);
    (mode == kDelimModeFixedWidth ? opt_delim1 : opt_delim0)->setChecked(true);
    cmb_delim0->setCurrentIndex(within(gDelimImport.IO_DelimCharI, kDelimCharCount, kDelimDefaultChar));
    cmb_delim1->setCurrentIndex(within(gDelimImport.IO_FieldLenI, kDelimWidthCount, kDelimDefaultWidth));
}

qint32 fm_DelimImport::currentMode() const
{
    return opt_delim0->isChecked() ? kDelimModeDelimited : kDelimModeFixedWidth;
}

void fm_DelimImport::preview()
{
    // The name is filled in again once the preview succeeds; after a failure it stays empty.
    txt_filename->clear();
    try {
        lines_ = DelimFileLines(FileText(gDelimImport.I_UsrFileName));
        // Set before the length test, so a line of more than 4000 characters brings a message and
        // an empty preview but does not keep the dialog from opening.
        fileRead_ = true;
        const DelimPreview shown = DelimPreviewOf(lines_);
        if (shown.TooLong) {
            MsgBox(QStringLiteral("Line is too Long for Import (max: %1)").arg(kDelimMaxLine), vb::vbOKOnly,
                   QStringLiteral("Ascii File Import"));
            return;
        }
        txt_preview->setPlainText(shown.Text);
        txt_filename->setText(gDelimImport.I_UsrFileName);
        lbl_count->setText(QStringLiteral("Records found: %1").arg(shown.Count));
        gDelimImport.O_RecCount = shown.Count;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("Fm_delimimport - cnd_action_Click"));
    }
}

void fm_DelimImport::tabChanged(int page)
{
    // Going back to the grid page splits again, which picks up a delimiter or width changed on the
    // first page.
    if (page == 1)
        splitIntoGrid();
}

// Splits every line into the grid: the line's number in the fixed column, its fields after it.
void fm_DelimImport::splitIntoGrid()
{
    try {
        // The list indexes become the values: delimiter index 44 gives the comma, width index 29
        // gives 30.
        split_ =
            DelimSplit(lines_, currentMode(), DelimCharOf(cmb_delim0->currentIndex()), cmb_delim1->currentIndex() + 1);
        VSFG_Import->setRedraw(false);
        // The grid is first cut down to its fixed cells, because the loop below writes no cell
        // past the end of a short row and old text could remain there.
        VSFG_Import->setRows(1);
        VSFG_Import->setCols(1);
        int columns = 1;
        // One column is added for the line number: rows of 2 and 4 fields make 5 columns.
        for (const QStringList& row : split_)
            columns = std::max(columns, int(row.size()) + 1);
        VSFG_Import->setRows(int(split_.size()) + 1);
        VSFG_Import->setCols(columns);
        for (int row = 0; row < int(split_.size()); ++row) {
            VSFG_Import->setTextMatrix(row + 1, 0, QString::number(row + 1));
            for (int field = 0; field < split_[row].size(); ++field)
                VSFG_Import->setTextMatrix(row + 1, field + 1, split_[row][field]);
        }
        VSFG_Import->setRedraw(true);
        if (columns > 1) {
            VSFG_Import->AutoSize(1, columns - 1);
            for (int col = 1; col < columns; ++col)
                VSFG_Import->setColWidth(col, VSFG_Import->ColWidth(col) + 100);
        }
        // Set last, so when the first split fails accept() tries it again.
        splitDone_ = true;
    } catch (const std::exception& error) {
        // Drawing was switched off above and would otherwise stay off after a failure.
        VSFG_Import->setRedraw(true);
        ELogTrapped(error, QStringLiteral("Fm_delimimport - importproc"));
    }
}

// Writes the split as the comma-separated file and hands back the settings that made it.  A file
// that cannot be written is reported and the dialog stays open: the import must not go on with
// an older file of the same name.
void fm_DelimImport::accept()
{
    // Ok can be pressed without opening the grid page, and then nothing has been split yet.
    if (!splitDone_)
        splitIntoGrid();
    const QString path = SysDataFile(kDelimOutputName);
    try {
        XFileWriteWhole(path, DelimCsvText(split_));
    } catch (const VbError&) {
        ELogFailure(75, QStringLiteral("Path/File access error: %1").arg(path),
                    QStringLiteral("Fm_delimimport - ExportGrid"));
        return;
    }
    // Filled in after the write succeeded; a path here is also what makes takeSettings honour the
    // settings next time.
    gDelimImport.O_CSV_SysFileName = path;
    gDelimImport.O_CSV_JustFileName = kDelimOutputName;
    gDelimImport.IO_ImportModeI = currentMode();
    // Indexes go back, not values, so a width of 30 is stored as 29.
    gDelimImport.IO_DelimCharI = cmb_delim0->currentIndex();
    gDelimImport.IO_FieldLenI = cmb_delim1->currentIndex();
    gDelimImport.O_Cancel = false;
    QDialog::accept();
}
