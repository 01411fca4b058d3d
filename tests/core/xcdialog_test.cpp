/*
 * Runs the file and font dialogs against scripted answers. A test queues what the user will choose
 * or reply, in the order the prompts will appear, calls a CDLG_ function, and then compares the
 * return value, the out arguments and the last request the responder recorded. A refused choice
 * shows the dialog again, so one call can use up several answers, and verifyAllShown checks that
 * none is left. On success exists is -1 for a file that is there and 0 for one that is not.
 */
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XCDialog.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// chosen is what the user picks and path what should come back, both relative to the test folder.
// path counts only when the choice is accepted.
struct FileDialogCase {
    QString chosen;
    bool accepted;
    QString path;
};

class FileDialogs : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The dialogs start in this global folder, so it is set for each test and not left over
        // from the one before.
        gLastDir = appDir();
    }

    void touch(const QString& name)
    {
        // Makes the folder part first, as for my.folder/keep, since writing the file needs its
        // folder.
        QDir().mkpath(QFileInfo(path(name)).path());
        writeFile(path(name), "x");
    }

    ScriptedResponder prompts;
    // Start values that no dialog hands back, so an out argument left alone can be told from one
    // that was set; exists comes back as -1 or 0, never 7.
    QString chosenPath = "before";
    QString chosenName = "before";
    qint16 exists = 7;
};

TEST_F(FileDialogs, CancelLeavesEveryOutArgumentAlone)
{
    qint16 filterIndex = 3;
    QFont font("Sans", 11);
    // The calls share one set of out arguments that is never set back, as each cancel must leave
    // it unchanged for the next.
    const std::vector<std::pair<const char*, std::function<bool()>>> dialogs = {
        {"DBOpen", [&] { return CDLG_DBOpen(chosenPath, chosenName, exists, "Open", -1); }},
        {"DBRename", [&] { return CDLG_DBRename("Plant.CLD", chosenPath, chosenName, exists); }},
        {"DBSelect", [&] { return CDLG_DBSelect("Pick", chosenPath, chosenName, exists); }},
        {"FileSaveGen",
         [&] {
             return CDLG_FileSaveGen("Save", chosenPath, chosenName, exists, "Text|*.txt", "txt", "", filterIndex, 0);
         }},
        {"FileOpenGen",
         [&] { return CDLG_FileOpenGen("Load", chosenPath, chosenName, exists, "Text|*.txt", "txt", "*.txt"); }},
        {"Font", [&] { return CDLG_Font(QFont("Serif", 20), font); }},
    };
    for (const auto& [name, show] : dialogs) {
        // Compared as a string because name is a character pointer, and == on two pointers would
        // compare addresses. An empty optional is the answer of a user who cancels.
        if (name == std::string("Font"))
            prompts.expectFont(std::nullopt);
        else
            prompts.expectFile(std::nullopt);
        EXPECT_FALSE(show()) << name;
        EXPECT_EQ(chosenPath, "before") << name;
        EXPECT_EQ(chosenName, "before") << name;
        EXPECT_EQ(exists, 7) << name;
        EXPECT_EQ(filterIndex, 3) << name;
        EXPECT_EQ(font.family(), "Sans") << name;
    }
    prompts.verifyAllShown();
    EXPECT_TRUE(logLines().isEmpty()) << "a cancel was logged";
}

TEST_F(FileDialogs, OpeningADatabaseOffersLabelFilesInTheLastFolder)
{
    touch("Plant.CLD");
    prompts.expectFile(path("Plant.CLD"));
    ASSERT_TRUE(CDLG_DBOpen(chosenPath, chosenName, exists, "Open/Create Vosta Labels Database", -1));
    EXPECT_EQ(chosenPath, path("Plant.CLD"));
    EXPECT_EQ(chosenName, "Plant.CLD");
    EXPECT_EQ(exists, -1);

    const FileDialogRequest& shown = prompts.lastFileRequest;
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.title, "Open/Create Vosta Labels Database");
    EXPECT_EQ(shown.filter, "Vosta Labels|*.CLD");
    EXPECT_EQ(shown.fileName, "*.CLD");
    EXPECT_EQ(shown.defaultExt, "CLD");
    EXPECT_EQ(shown.initialDir, appDir());
    EXPECT_EQ(shown.filterIndex, 0);
    // The dialog has to let a missing name through, because CDLG_DBOpen itself asks whether to
    // create the file.
    EXPECT_FALSE(shown.fileMustExist);
}

TEST_F(FileDialogs, ANewDatabaseNameIsConfirmedOnlyWhenCreatingIsAllowed)
{
    // No brings the dialog back for another name and Yes accepts it, so a single call uses these
    // four answers.
    prompts.expectFile(path("New.CLD")).expectMessage("does not exist", vb::vbNo);
    prompts.expectFile(path("Other.CLD")).expectMessage("does not exist", vb::vbYes);
    ASSERT_TRUE(CDLG_DBOpen(chosenPath, chosenName, exists, "Open", -1));
    EXPECT_EQ(chosenName, "Other.CLD");
    EXPECT_EQ(exists, 0);
    prompts.verifyAllShown();

    // With 0 as the last argument the missing file is accepted without a question, so only the
    // file choice is queued.
    prompts.expectFile(path("New.CLD"));
    ASSERT_TRUE(CDLG_DBOpen(chosenPath, chosenName, exists, "Coping", 0));
    EXPECT_EQ(chosenName, "New.CLD");
    EXPECT_EQ(exists, 0);
}

TEST_F(FileDialogs, DatabaseNamesEndInTheDatabaseExtension)
{
    touch("my.folder/keep");
    // Only the last extension of the file name is replaced: Site.A.txt keeps its A, and the dot in
    // my.folder is no extension. An ending that already matches in another case stays as typed, so
    // plant.cld is not changed to capitals.
    const FileDialogCase cases[] = {
        {"Plant.txt", true, "Plant.CLD"},   {"plant.cld", true, "plant.cld"},
        {"Plant", true, "Plant.CLD"},       {"my.folder/Plant.txt", true, "my.folder/Plant.CLD"},
        {"Site.A.txt", true, "Site.A.CLD"}, {"A.db", false, ""},
    };
    for (const auto& c : cases) {
        // Set back each round, so that the result of an earlier case cannot pass for this one.
        chosenPath = chosenName = "before";
        prompts.expectFile(path(c.chosen));
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(CDLG_DBOpen(chosenPath, chosenName, exists, "Open", 0), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(chosenPath, path(c.path));
        EXPECT_EQ(chosenName, QFileInfo(c.path).fileName());
    }
}

TEST_F(FileDialogs, RenamingAsksBeforeReplacingTheFileThatWouldBeWritten)
{
    touch("Plant.CLD");
    // The question must name Plant.CLD, the file that would be overwritten, and not the Plant.txt
    // that was typed. No leads back to the dialog.
    prompts.expectFile(path("Plant.txt")).expectMessage("Plant.CLD already exists", vb::vbNo);
    prompts.expectFile(path("Plant.CLD")).expectMessage("Plant.CLD already exists", vb::vbYes);
    ASSERT_TRUE(CDLG_DBRename("Plant.CLD", chosenPath, chosenName, exists));
    prompts.verifyAllShown();
    EXPECT_EQ(chosenPath, path("Plant.CLD"));
    EXPECT_EQ(exists, -1);

    const FileDialogRequest& shown = prompts.lastFileRequest;
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.title, "Select new name for Plant.CLD");
    EXPECT_EQ(shown.fileName, "Plant.CLD");
    EXPECT_TRUE(shown.overwritePrompt);
}

TEST_F(FileDialogs, SelectingADatabaseRefusesAMissingFile)
{
    touch("Auto.CLD");
    // The missing file is reported and the dialog shown again, so the call still succeeds with the
    // second choice.
    prompts.expectFile(path("Gone.CLD")).expectMessage("File not found");
    prompts.expectFile(path("Auto.CLD"));
    ASSERT_TRUE(CDLG_DBSelect("Database to Auto Load", chosenPath, chosenName, exists));
    EXPECT_EQ(chosenName, "Auto.CLD");
    EXPECT_EQ(exists, -1);
}

TEST_F(FileDialogs, GeneralSaveHandsBackTheFilterTheUserEndedWith)
{
    // The index goes in and comes out: 7 reaches the dialog as it is, although the filter has
    // three entries, and the 3 the user ended with replaces it.
    qint16 filterIndex = 7;
    prompts.expectFile(path("Export.csv"), 3).expectMessage("does not exist", vb::vbYes);
    ASSERT_TRUE(CDLG_FileSaveGen("Save/Export Report", chosenPath, chosenName, exists, "A|*.a|B|*.b|C|*.csv", "",
                                 path("Export"), filterIndex, 0));
    EXPECT_EQ(prompts.lastFileRequest.filterIndex, 7);
    EXPECT_EQ(filterIndex, 3);
    EXPECT_EQ(chosenName, "Export.csv") << "no default extension: the name stays as chosen";
    EXPECT_EQ(exists, 0);
}

TEST_F(FileDialogs, GeneralSaveWithFlagsBeyond32BitsIsALoggedFailure)
{
    // No answer is queued, since the call has to fail before a dialog appears. The largest qint32
    // leaves no room for anything added to the flags.
    qint16 filterIndex = 1;
    EXPECT_FALSE(CDLG_FileSaveGen("Save", chosenPath, chosenName, exists, "A|*.a", "a", "", filterIndex,
                                  std::numeric_limits<qint32>::max()));
    EXPECT_EQ(gErrRec.Number, vbErr::Overflow);
    EXPECT_EQ(gErrRec.Source, "M_XCDialog CDLG_FileSaveGen");
    EXPECT_EQ(chosenPath, "before");
}

TEST_F(FileDialogs, GeneralOpenKeepsTheChosenExtension)
{
    // The default extension is bmp, but it does not replace one the user chose, unlike in the
    // database dialogs.
    touch("photo.jpg");
    prompts.expectFile(path("photo.jpg"));
    ASSERT_TRUE(
        CDLG_FileOpenGen("Load Image", chosenPath, chosenName, exists, "BITMAP|*.bmp|JPEG|*.jpg", "bmp", "*.bmp"));
    EXPECT_EQ(chosenPath, path("photo.jpg"));
    EXPECT_EQ(exists, -1);
}

TEST(FontDialog, KeepsTheStylesAndLimitsTheSize)
{
    ScriptedResponder prompts;
    QFont in("Serif", 12);
    in.setBold(true);
    in.setUnderline(true);
    // Differs from the input in family, size and style, so the checks can tell a full replacement
    // from a merge; the italic must be gone afterwards.
    QFont out("Sans", 9);
    out.setItalic(true);

    // A size outside 5 to 72 is refused and the dialog shown again.
    for (const auto& [refusedSize, expected] : {std::pair{0, 20}, {100, 72}, {2, 5}}) {
        QFont chosen = in;
        // Zero means that no refused size comes first, and Qt does not accept it as a point size
        // anyway. The other rounds go from 100 to 72 and from 2 to 5, which shows that both limits
        // are themselves allowed.
        if (refusedSize) {
            chosen.setPointSize(refusedSize);
            prompts.expectFont(chosen).expectMessage("Size must be between 5 and 72 points.");
        }
        chosen.setPointSize(expected);
        prompts.expectFont(chosen);
        ASSERT_TRUE(CDLG_Font(in, out));
        // Checked each round, so that an answer left over from one size cannot serve the next.
        prompts.verifyAllShown();
        EXPECT_EQ(prompts.lastFontRequest.minSize, 5);
        EXPECT_EQ(prompts.lastFontRequest.maxSize, 72);
        EXPECT_TRUE(prompts.lastFontRequest.scalableOnly);
        EXPECT_TRUE(prompts.lastFontRequest.font.bold());
        EXPECT_EQ(out.family(), in.family());
        EXPECT_EQ(out.pointSize(), expected) << refusedSize;
        EXPECT_TRUE(out.bold());
        EXPECT_TRUE(out.underline());
        EXPECT_FALSE(out.italic());
    }
}

}  // namespace
