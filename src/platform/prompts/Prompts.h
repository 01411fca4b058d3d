#pragma once
#include <functional>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

// Every message box, input box, common dialog, beep, busy pointer and yield of the system passes
// through here, so that a test can answer them.  No other code calls QMessageBox or
// QFileDialog itself.

// Button and icon codes in, result codes out, in the numbering the commands use.
namespace vb {
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
inline constexpr int vbApplicationModal = 0;
inline constexpr int vbSystemModal = 4096;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;
}  // namespace vb

// What a file dialog is asked for.  `filter` is "Caption|pattern[|Caption|pattern...]";
// `filterIndex` counts its entries from 1 (0: the first).  A chosen name without an extension
// gets `defaultExt`; with `replaceOtherExtension`, so does a name with another one.  The
// confirmations are asked in message boxes once a name was chosen; a No (or a refused name)
// shows the dialog again:
//   overwritePrompt  a save over an existing file asks before replacing it;
//   createPrompt     a name of no existing file asks before creating it;
//   fileMustExist    otherwise a name of no existing file is refused (the name as chosen
//                    counts: a file of another extension exists though it is handed back
//                    with the default one);
//   pathMustExist    a name in a folder that does not exist is refused;
//   noReadOnlyReturn a read-only file, or a name in a folder that cannot be written to, is
//                    refused.
// They are asked about the name that is handed back.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
    QString defaultExt;
    bool overwritePrompt = false;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool createPrompt = false;
    bool noReadOnlyReturn = false;
    bool replaceOtherExtension = false;
};

// The name the user ended a file dialog with.
struct FileDialogChoice {
    QString path;
    // The file name (without folder) as the user chose it, before any extension was given.
    QString chosenName;
    // The filter entry shown when the dialog closed, counted from 1 as in the request.
    int filterIndex = 1;
};

// `minSize` and `maxSize` (points, 0 for no limit) bound the size the user can choose: a size
// outside them is refused with a message and the dialog shown again.  `scalableOnly` offers
// only fonts that scale to any size.
struct FontDialogRequest {
    QFont font;
    int minSize = 0;
    int maxSize = 0;
    bool scalableOnly = false;
};

// What the printer dialog chose: a printer of the system by its name, or output to a PDF file.
struct PrinterChoice {
    QString printerName;
    QString pdfFile;  // set for PDF output, when the printer name is empty
};

// The answering side of the prompts.  The program installs one that shows real dialogs; tests
// install one that answers from a script.
class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    virtual int messageBox(const QString& prompt, int buttons, const QString& title) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // An input box whose every typed or pasted character first passes `typingRule`, which may
    // drop it (set it to 0), and that takes at most `maxLength` characters (0: any number): the
    // box never shows what the rule refuses or what goes past the length.  A responder that types
    // nothing hands back its answer as if typed.
    virtual std::optional<QString> ruledInputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText,
                                                 const std::function<void(int& key)>& typingRule, int maxLength)
    {
        std::optional<QString> answer = inputBox(prompt, title, defaultText);
        if (!answer)
            return answer;
        QString typed;
        for (const QChar character : *answer) {
            int key = character.unicode();
            typingRule(key);
            if (key != 0 && (maxLength <= 0 || typed.size() < maxLength))
                typed += QChar(key);
        }
        return typed;
    }
    // An input box whose typed text is not shown.
    virtual std::optional<QString> secretInputBox(const QString& prompt, const QString& title)
    {
        return inputBox(prompt, title, QString());
    }
    // The name as the user chose it; the confirmations and the default extension are not its job.
    virtual std::optional<FileDialogChoice> fileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QFont> fontDialog(const FontDialogRequest& request) = 0;
    virtual std::optional<QColor> colorDialog(const QColor& initial) = 0;
    virtual std::optional<PrinterChoice> printerDialog(const QString& currentPrinter) = 0;
    virtual void beep() = 0;
};

// The rule for code that yields, which each prompt and DoEvents follows while it lets the message
// loop run: begin as the loop is let run, end as the prompt returns.
class PromptYieldRule {
public:
    virtual ~PromptYieldRule() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

// The screen's part in the prompts, which the screen layer installs at start-up: the responder
// that shows real dialogs and its rule for code that yields.  Without them a prompt is answered as
// cancelled and the loop runs with no input held back.
void SetScreenPrompts(PromptResponder* dialogs, PromptYieldRule* yields);

// Installs the responder the prompts go to; nullptr restores the one that shows real dialogs.
void SetPromptResponder(PromptResponder* responder);
PromptResponder& CurrentPromptResponder();

int MsgBox(const QString& prompt, int buttons = vb::vbOKOnly, const QString& title = QString());
// The typed text; an empty text when the user cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// As InputBox, each character typed or pasted passing `typingRule` first, at most `maxLength` of
// them (see PromptResponder::ruledInputBox).
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 const std::function<void(int& key)>& typingRule, int maxLength = 0);
// As InputBox, for a password: the typed text is not shown.
QString PasswordBox(const QString& prompt, const QString& title = QString());
std::optional<QString> ShowFileDialog(const FileDialogRequest& request);
std::optional<FileDialogChoice> ShowFileDialogChoice(const FileDialogRequest& request);
std::optional<QFont> ShowFontDialog(const FontDialogRequest& request);
std::optional<QColor> ShowColorDialog(const QColor& initial);
std::optional<PrinterChoice> ShowPrinterDialog(const QString& currentPrinter);
void Beep();

// Yields to the message loop so that windows repaint and clicks are seen.
void DoEvents();

// The busy (hourglass) pointer and back.
void SetBusyPointer(bool busy);

// The caption of the message boxes when the caller gives none.
void SetAppTitle(const QString& title);
QString AppTitle();
