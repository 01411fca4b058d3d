#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

#include "platform/prompts/Prompts.h"

// The prompts of a random-input run.  Message boxes, input boxes and the font and colour dialogs
// are the program's own, answered by the random input like any modal box.  File and printer
// dialogs, which could name any file of the machine, are a modal list of names inside the run's
// folder instead ("MonkeyChoice": existing files the dialog's filter takes, new names, a name in a
// folder that does not exist), so that nothing the program writes leaves that folder and no page
// reaches a printer.
class MonkeyPrompts : public PromptResponder {
public:
    explicit MonkeyPrompts(const QString& folder);
    ~MonkeyPrompts() override;

    int messageBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> secretInputBox(const QString& prompt, const QString& title) override;
    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest& request) override;
    std::optional<QFont> fontDialog(const FontDialogRequest& request) override;
    std::optional<QColor> colorDialog(const QColor& initial) override;
    std::optional<PrinterChoice> printerDialog(const QString& currentPrinter) override;
    void beep() override {}

private:
    QString folder_;
    PromptResponder& shown_;
};

// Takes the addresses the program would hand to the desktop (help pages, documents) and opens
// none of them.
class MonkeyUrls : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};
