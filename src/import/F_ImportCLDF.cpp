/*
 * Imports labels in two user steps: LoadLDFFile reads a chosen file into lines_ and shows its
 * header, then ImportData hands those lines to CLDFImport. The Import button is the gate between
 * them, enabled only when a load left at least one line and disabled again once an import starts.
 * Progress and results are added to one status text, which a new file replaces. Both steps catch
 * exceptions, log them and give the Close button back.
 */
#include "import/F_ImportCLDF.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/data/M_ErrorLog.h"
#include "core/M_MainMenu.h"
#include "core/data/M_System.h"
#include "import/M_ImportCLDF.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbError.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kToolbarKind = 12;
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

F_ImportCLDF::F_ImportCLDF()
{
    setObjectName(QStringLiteral("F_ImportCLDF"));
    setWindowTitle(QStringLiteral("Import Vosta Labels - Vosta Labels\u00AE Distribution Format (CLD-DF)"));
    states_ = new ChildMenuStates(this, kToolbarKind);
    auto* layout = new QGridLayout(this);
    Lbl_ImportFile = new QLabel(this);
    Lbl_ImportFile->setObjectName(QStringLiteral("Lbl_ImportFile"));
    Lbl_ImportFile->setFrameShape(QFrame::Panel);
    Lbl_ImportFile->setFrameShadow(QFrame::Sunken);
    const char* captions[] = {"File...", "&Import Data", "&Close"};
    for (int index = 0; index < 3; ++index) {
        Cmd_Action[index] = new QPushButton(QString::fromUtf8(captions[index]), this);
        Cmd_Action[index]->setObjectName(QStringLiteral("Cmd_Action(%1)").arg(index));
    }
    Txt_Status = new QPlainTextEdit(this);
    Txt_Status->setObjectName(QStringLiteral("Txt_Status"));
    Txt_Status->setReadOnly(true);
    Txt_Status->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Lbl_ImportFile, 0, 0);
    layout->addWidget(Cmd_Action[0], 0, 1);
    layout->addWidget(Txt_Status, 1, 0, 3, 1);
    layout->addWidget(Cmd_Action[1], 1, 1);
    layout->addWidget(Cmd_Action[2], 3, 1, Qt::AlignBottom);
    // There are no lines to import until a file has been loaded.
    Cmd_Action[1]->setEnabled(false);
    rememberedPath_ = SysGetProjDir();
    connect(Cmd_Action[0], &QPushButton::clicked, this, [this] { LoadLDFFile(); });
    ConnectAction(Cmd_Action[1], &QPushButton::clicked, this, [this] { ImportData(); });
    // When the window sits inside a frame, the frame is what has to close; closing only this
    // widget would leave it standing empty.
    connect(Cmd_Action[2], &QPushButton::clicked, this, [this] {
        if (QWidget* frame = parentWidget())
            frame->close();
        else
            close();
    });
}

F_ImportCLDF::~F_ImportCLDF() = default;

QSize F_ImportCLDF::sizeHint() const { return {620, 360}; }

void F_ImportCLDF::SetMenuBar() { states_->applyMenu(); }

bool F_ImportCLDF::NI_CMds(qint16 showMenu)
{
    (void)showMenu;
    return true;
}

// Rewrites the whole text so that the addition continues exactly where the last one ended; the
// callers supply the line ends.
void F_ImportCLDF::appendStatus(const QString& text) { Txt_Status->setPlainText(Txt_Status->toPlainText() + text); }

bool F_ImportCLDF::LoadLDFFile()
{
    // Close stays disabled while the dialog is open and the file is being read, and is enabled
    // again on each way out.
    Cmd_Action[2]->setEnabled(false);
    // Emptied before the dialog opens, so a cancelled or failed load leaves nothing of the
    // previous file to import.
    lines_.clear();
    Lbl_ImportFile->clear();
    bool loaded = false;
    try {
        FileDialogRequest request;
        request.title = QStringLiteral("Import Vosta Labels from Distribution Format File");
        request.fileName = QStringLiteral("*.CLD-DF");
        request.filter = QStringLiteral("Sorvat Distribution Format|*.CLD-DF");
        // The remembered path starts as the project folder and becomes a file after the first
        // load, so a file is cut back to its folder: C:\data\a.CLD-DF opens C:\data.
        request.initialDir = QFileInfo(rememberedPath_).isDir() ? rememberedPath_ : QFileInfo(rememberedPath_).path();
        request.fileMustExist = true;
        request.noReadOnlyReturn = true;
        const std::optional<QString> chosen = ShowFileDialog(request);
        if (!chosen) {
            Txt_Status->clear();
        } else if (QFileInfo(*chosen).fileName().size() > 4) {
            QFile file(*chosen);
            if (!file.open(QIODevice::ReadOnly))
                throw VbError(53, QStringLiteral("File not found: %1").arg(*chosen));
            Lbl_ImportFile->setText(QFileInfo(*chosen).fileName());
            rememberedPath_ = *chosen;
            Txt_Status->setPlainText(*chosen + kLineEnd);
            // Splits the file into the records that are counted below and kept for ImportData.
            lines_ = CLDFLines(file.readAll());
            appendStatus(QString::number(lines_.size()) + QStringLiteral(" Records Loaded") + kLineEnd);
            loaded = true;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("LoadLDFFile"));
    }
    if (loaded && !lines_.isEmpty())
        appendStatus(CLDFHeader(lines_.first()) + kLineEnd);
    // An empty file still counts as loaded and returns true, but it gives the import nothing to
    // do, so the button stays disabled.
    Cmd_Action[1]->setEnabled(loaded && !lines_.isEmpty());
    Cmd_Action[2]->setEnabled(true);
    return loaded;
}

// Reports what was written and, when a line could not be decoded, where the import stopped.
void F_ImportCLDF::ImportData()
{
    // Import is not enabled again below, so the same lines cannot be added twice without loading
    // the file once more.
    for (QPushButton* button : Cmd_Action)
        button->setEnabled(false);
    try {
        const CLDFImportResult result = CLDFImport(lines_);
        appendStatus(QString::number(result.Imported) + QStringLiteral(" Labels Imported into Temp Store") + kLineEnd);
        // Holds a value only when a line could not be decoded; the count reported above is then
        // what was imported in that run.
        if (result.StoppedAtLine)
            appendStatus(
                QStringLiteral("Import stopped at line %1: the line could not be read").arg(*result.StoppedAtLine)
                + kLineEnd);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("ImportCLDFFile"));
        appendStatus(QStringLiteral("Nothing Imported into Temp Store") + kLineEnd);
    }
    Cmd_Action[0]->setEnabled(true);
    Cmd_Action[2]->setEnabled(true);
}
