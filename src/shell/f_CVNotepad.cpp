/*
 * Edits one plain-text notes file in a child window of the main window. Opening loads the file and
 * remembers whether its bytes were valid UTF-8; typing only sets a flag. Closing writes changed
 * text back, in the old encoding where that loses nothing, and a failed write cancels the close.
 * NotepadShow and closeEvent share one global pointer, so a second request reuses the open window.
 */
#include "shell/f_CVNotepad.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/ChildFrame.h"
#include "core/data/M_XFilePrt.h"
#include "core/M_XScreen.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/Cp1252.h"
#include "shell/F_Main.h"
#include "core/M_MainMenu.h"

QPointer<QWidget> gNotepadForm;

namespace {

const char* const kNotesFile = "CVNOTES.TXT";

// Files written earlier in the Windows code page read as such; anything else is UTF-8.
QString decodeNotes(const QByteArray& bytes, bool& isCp1252)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Plain ASCII is valid UTF-8, so such a file is not flagged; a lone byte E9 followed by a
    // space is invalid and sets the flag.
    isCp1252 = utf8.hasError();
    return isCp1252 ? Cp1252Decode(bytes) : text;
}

// The box shows line feeds; the file holds CR LF.
QString toFileLineBreaks(const QString& text) { return QString(text).replace('\n', "\r\n"); }
QString toBoxLineBreaks(const QString& text) { return QString(text).replace("\r\n", "\n"); }

// The text as stored: ending in one line break, which is added only when it is missing.
QString storedText(const QString& boxText)
{
    // "abc" is stored as "abc" plus CR LF, and an empty box as a single CR LF.
    return toFileLineBreaks(boxText.endsWith('\n') ? boxText : boxText + '\n');
}

}  // namespace

f_CVNotepad::f_CVNotepad()
{
    setObjectName("f_CVNotepad");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Corvanta\u00AE \"General Notes\""));
    menuStates_ = new ChildMenuStates(this, 10);

    txt_Notes = new QPlainTextEdit(this);
    txt_Notes->setObjectName("txt_Notes");
    txt_Notes->setFrameShape(QFrame::NoFrame);
    txt_Notes->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("System");
    font.setPointSizeF(9.75);
    font.setBold(true);
    txt_Notes->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txt_Notes);

    notesPath_ = SysDataFile(kNotesFile);
    loadNotes();
    // Connected after loadNotes, because filling the box also emits textChanged and would mark
    // untouched notes as changed.
    connect(txt_Notes, &QPlainTextEdit::textChanged, this, [this] { textChanged_ = true; });
}

void f_CVNotepad::SetMenuBar() { menuStates_->applyMenu(); }

void f_CVNotepad::loadNotes()
{
    QFile file(notesPath_);
    if (!file.exists())
        return;
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw VbError(75, QString("Path/File access error: %1").arg(file.errorString()));
        txt_Notes->setPlainText(toBoxLineBreaks(decodeNotes(file.readAll(), storedAsCp1252_)));
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_cvnotepad Load form");
    }
}

// Writes the text through a temporary file, so a failed write leaves the old notes in place.
bool f_CVNotepad::saveNotes()
{
    const QString text = storedText(txt_Notes->toPlainText());
    // The old code page is kept only if the text survives a round trip through it; otherwise this
    // save uses UTF-8.
    const bool keepCp1252 = storedAsCp1252_ && Cp1252Decode(Cp1252Encode(text)) == text;
    try {
        XFileWriteWhole(notesPath_, keepCp1252 ? Cp1252Encode(text) : text.toUtf8());
        textChanged_ = false;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "F_cvnotepad queryunload form");
        MsgBox(QString("The notes could not be saved to \"%1\".\n%2\n\nThe notepad stays open with "
                       "your text.")
                   .arg(notesPath_, gErrRec.Description),
               vb::vbExclamation);
        return false;
    }
}

void f_CVNotepad::closeEvent(QCloseEvent* event)
{
    if (textChanged_ && !saveNotes()) {
        event->ignore();
        return;
    }
    // Deletion after a close is deferred, so the pointer is cleared here to keep NotepadShow from
    // reusing a closing window.
    gNotepadForm = nullptr;
    event->accept();
}

void NotepadShow()
{
    if (!gNotepadForm) {
        auto* notepad = new f_CVNotepad;
        QMdiSubWindow* frame = FMain()->mdiArea()->addSubWindow(
            notepad, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        gNotepadForm = notepad;
        XFormCentre(frame);
    }
    // addSubWindow has made the MDI frame the notepad's parent, and it is the frame that must be
    // shown.
    XShowChildFrame(gNotepadForm->parentWidget());
}
