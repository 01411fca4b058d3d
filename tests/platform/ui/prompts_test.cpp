#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/prompts/Prompts.h"
#include "support/ScriptedResponder.h"

namespace {

class FileDialogChecks : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.path() + "/" + name; }
    void touch(const QString& name, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        file.setPermissions(permissions);
    }
    // The database dialogs' request: an open dialog whose names end in the database extension.
    static FileDialogRequest databaseRequest()
    {
        return {.title = "Pick",
                .filter = "Vosta Labels|*.CLD",
                .initialDir = {},
                .fileName = {},
                .defaultExt = "CLD",
                .replaceOtherExtension = true};
    }

    QTemporaryDir folder;
    ScriptedResponder prompts;
};

// A read-only file and a folder that cannot be written to are refused in the dialog, which is
// shown again; a writable file is taken.
TEST_F(FileDialogChecks, NoReadOnlyReturnRefusesReadOnlyFilesAndFolders)
{
    touch("locked.CLD", QFile::ReadOwner | QFile::ReadUser);
    touch("closed/inside.CLD");
    touch("plain.CLD");
    ASSERT_TRUE(QFile::setPermissions(path("closed"), QFile::ReadOwner | QFile::ExeOwner));
    FileDialogRequest request = databaseRequest();
    request.noReadOnlyReturn = true;
    prompts.expectFile(path("locked.CLD")).expectMessage("This file is set to read-only.");
    prompts.expectFile(path("closed/new.CLD")).expectMessage("This folder cannot be written to.");
    prompts.expectFile(path("closed/inside.CLD")).expectMessage("This folder cannot be written to.");
    prompts.expectFile(path("plain.CLD"));
    EXPECT_EQ(ShowFileDialog(request), path("plain.CLD"));
    prompts.verifyAllShown();

    request.noReadOnlyReturn = false;
    prompts.expectFile(path("locked.CLD"));
    EXPECT_EQ(ShowFileDialog(request), path("locked.CLD")) << "without the flag a read-only file is taken";
    QFile::setPermissions(path("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The select dialog checks the file the user chose: an existing file of another extension is no
// "not found", and is handed back with the default extension.
TEST_F(FileDialogChecks, FileMustExistTakesAnExistingFileOfAnotherExtension)
{
    touch("Plant.txt");
    FileDialogRequest request = databaseRequest();
    request.fileMustExist = true;
    prompts.expectFile(path("Plant.txt"));
    EXPECT_EQ(ShowFileDialog(request), path("Plant.CLD"));
    prompts.expectFile(path("Gone.txt")).expectMessage("File not found");
    prompts.expectFile(path("Gone")).expectMessage("Gone.CLD\nFile not found");
    prompts.expectFile(std::nullopt);
    EXPECT_EQ(ShowFileDialog(request), std::nullopt);
    prompts.verifyAllShown();
}

TEST(FontDialogChecks, ASizeOutsideTheLimitsIsRefusedAndAskedAgain)
{
    ScriptedResponder prompts;
    QFont chosen("Serif", 100);
    prompts.expectFont(chosen).expectMessage("Size must be between 5 and 72 points.");
    chosen.setPointSize(4);
    prompts.expectFont(chosen).expectMessage("Size must be between 5 and 72 points.");
    chosen.setPointSize(72);
    prompts.expectFont(chosen);
    const std::optional<QFont> font = ShowFontDialog({.font = QFont("Serif", 12), .minSize = 5, .maxSize = 72});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 72);
    EXPECT_EQ(prompts.lastFontRequest.font.pointSize(), 4) << "asked again from the refused choice";
    prompts.verifyAllShown();
}

}  // namespace

// The real dialog lists each pattern once, in both letter cases, behind its caption; a caption
// that names its patterns already does not show them twice.
TEST(FileDialogFilters, EachPatternIsOfferedOnceInBothCasesBehindItsCaption)
{
    SetPromptResponder(nullptr);
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->nameFilters();
        dialog->reject();
    });
    const FileDialogRequest request{.title = "Import",
                                    .filter =
                                        "Comma Delimited (*.csv)|*.csv|Workbooks|*.XLS;*.Xls|"
                                        "PDF Files (*.PDF)|*.pdf *.PDF|All Files (*.*)|*.*",
                                    .filterIndex = 1};
    EXPECT_FALSE(ShowFileDialog(request));
    ScriptedResponder::installDefault();
    EXPECT_EQ(shown.join(" | ").toStdString(),
              "Comma Delimited (*.csv *.CSV) | Workbooks (*.XLS *.xls *.Xls) | PDF Files (*.pdf *.PDF) | "
              "All Files (*.*)");
}
