/*
 * Answers the program's prompts during a run, either by forwarding them to the responder that was
 * installed before this one or by showing a modal list of names. File and printer requests take
 * the second path: choose() runs a nested event loop until the list is accepted or dismissed, and
 * the picked name is then joined to the run's folder. Dismissing the list gives an empty optional,
 * which the caller receives as a cancelled dialog.
 */
#include "monkey/MonkeyPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The patterns of a dialog's filter ("Caption|*.a;*.b|Caption|*.c").
QStringList patternsOf(const QString& filter)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QStringList patterns;
    const QStringList parts = filter.split('|');
    // Captions sit at even positions and patterns at odd ones: "Text|*.txt;*.csv|All|*.*" yields
    // *.txt, *.csv and *.*, while an empty filter falls back to "*".
    for (int i = 1; i < parts.size(); i += 2)
        patterns << parts[i].split(separators, Qt::SkipEmptyParts);
    return patterns.isEmpty() ? QStringList{"*"} : patterns;
}

// A modal list of names; the chosen one (Enter, a double-click or OK), or none (Escape, Cancel).
std::optional<QString> choose(const QString& title, const QStringList& names)
{
    // Input goes on during exec(), so the parent window may be destroyed and take this dialog with
    // it; the QPointer then turns null.
    QPointer<QDialog> dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName("MonkeyChoice");
    dialog->setWindowTitle(title);
    auto* list = new QListWidget(dialog);
    list->addItems(names);
    // With a row current from the start, OK has a name to return even if nothing was clicked.
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);
    const int result = dialog->exec();
    std::optional<QString> chosen;
    // The dialog is tested first because list is its child and would dangle once it is gone.
    if (dialog && result == QDialog::Accepted && list->currentItem())
        chosen = list->currentItem()->text();
    delete dialog;
    return chosen;
}

}  // namespace

// shown_ must be bound before the body installs this object, or forwarded prompts would come
// straight back here.
MonkeyPrompts::MonkeyPrompts(const QString& folder) : folder_(folder), shown_(CurrentPromptResponder())
{
    SetPromptResponder(this);
}

MonkeyPrompts::~MonkeyPrompts() { SetPromptResponder(nullptr); }

// Each box is written to the run's output, which a failed run shows.
int MonkeyPrompts::messageBox(const QString& prompt, int buttons, const QString& title)
{
    fprintf(stderr, "monkey: box \"%s\": %s\n", qPrintable(title), qPrintable(QString(prompt).replace('\n', ' ')));
    return shown_.messageBox(prompt, buttons, title);
}

std::optional<QString> MonkeyPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return shown_.inputBox(prompt, title, defaultText);
}

std::optional<QString> MonkeyPrompts::secretInputBox(const QString& prompt, const QString& title)
{
    return shown_.secretInputBox(prompt, title);
}

std::optional<FileDialogChoice> MonkeyPrompts::fileDialog(const FileDialogRequest& request)
{
    QStringList names;
    QDirIterator files(folder_, patternsOf(request.filter), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << QDir(folder_).relativeFilePath(files.next());
    // Directory iteration has no guaranteed order; sorting keeps the rows the same for the same
    // files, with the invented names after them.
    names.sort();
    const QString extension = request.defaultExt.isEmpty() ? QStringLiteral("txt") : request.defaultExt;
    names << "new." + extension << "new"
          << "no such folder/new." + extension;
    const std::optional<QString> chosen = choose(request.title, names);
    if (!chosen)
        return std::nullopt;
    return FileDialogChoice{folder_ + "/" + *chosen, QString(), request.filterIndex};
}

std::optional<QFont> MonkeyPrompts::fontDialog(const FontDialogRequest& request) { return shown_.fontDialog(request); }

std::optional<QColor> MonkeyPrompts::colorDialog(const QColor& initial) { return shown_.colorDialog(initial); }

std::optional<PrinterChoice> MonkeyPrompts::printerDialog(const QString&)
{
    const std::optional<QString> chosen = choose("Print", {"print.pdf", "no such folder/print.pdf"});
    if (!chosen)
        return std::nullopt;
    return PrinterChoice{QString(), folder_ + "/" + *chosen};
}
