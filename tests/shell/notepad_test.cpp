/*
 * Runs the notepad window against a real CVNOTES.TXT and compares the bytes that reach the disk. A
 * typical test stores bytes, opens the window through NotepadShow, types at the end, closes it and
 * reads the file back. The window is reached through the global gNotepadForm, which must be null
 * again once the deferred deletes have run. The last test saves through System_InitDe instead of a
 * close by the user.
 */
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "session/M_Session.h"
#include "shell/F_Main.h"
#include "shell/f_CVNotepad.h"
#include "shell/f_CVNotepad.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

class Notepad : public ProgramFolderTest {
protected:
    QString notesPath() const { return SysDataFile("CVNOTES.TXT"); }

    // A missing file gives a marker text, so a test can tell it from an empty one.
    QByteArray storedNotes() const
    {
        QFile file(notesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    void storeNotes(const QByteArray& bytes) const
    {
        QFile file(notesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    f_CVNotepad* open()
    {
        NotepadShow();
        return qobject_cast<f_CVNotepad*>(gNotepadForm.data());
    }

    // Closes the notepad as the user does, through its MDI frame; true when it closed.
    static bool close(f_CVNotepad* notepad)
    {
        // The result is taken first, because the notepad may be gone after the next line. No event
        // loop runs here, so a deferred deletion has to be delivered by hand before gNotepadForm
        // turns null.
        const bool closed = notepad->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }

    static void typeAtEnd(f_CVNotepad* notepad, const QString& text)
    {
        notepad->notes()->moveCursor(QTextCursor::End);
        QTest::keyClicks(notepad->notes(), text);
    }

    ScriptedResponder prompts;
    F_Main main;
};

TEST_F(Notepad, WithoutNotesFileOpensEmptyAndClosingUntouchedCreatesNoFile)
{
    f_CVNotepad* notepad = open();
    ASSERT_TRUE(notepad);
    EXPECT_EQ(notepad->windowTitle(), QString::fromUtf8("Corvanta\u00AE \"General Notes\""));
    EXPECT_TRUE(notepad->notes()->toPlainText().isEmpty());
    EXPECT_EQ(open(), notepad);  // a second command shows the same window
    EXPECT_TRUE(close(notepad));
    EXPECT_TRUE(gNotepadForm.isNull());
    EXPECT_FALSE(QFile::exists(notesPath()));
}

TEST_F(Notepad, EditCyclesRoundTripTheFileByteForByte)
{
    // Code page 1252 text with CR LF line breaks, ending in one.
    const QByteArray original = "first line\r\ncaf\xE9 \x80 5\r\n";
    // E9 followed by a space and a lone 80 are not valid UTF-8, so these bytes survive only if the
    // file is read and written in its single-byte code page.
    storeNotes(original);

    f_CVNotepad* notepad = open();
    EXPECT_TRUE(close(notepad));
    EXPECT_EQ(storedNotes(), original) << "an unedited close leaves the file alone";

    QByteArray expected = original;
    for (int cycle = 0; cycle < 3; ++cycle) {
        notepad = open();
        typeAtEnd(notepad, "more");
        // The typed word lands on the empty line after the last CR LF and gets a break of its own,
        // so a cycle adds one line and no blank ones.
        expected += "more\r\n";
        EXPECT_TRUE(close(notepad));
        EXPECT_EQ(storedNotes(), expected) << "cycle " << cycle;
    }
}

TEST_F(Notepad, KeepsTextsLongerThanSixtyThousandCharacters)
{
    const QByteArray original = QByteArray(70000, 'x') + "\r\nend\r\n";
    storeNotes(original);

    f_CVNotepad* notepad = open();
    // A CR LF counts as one character in the editor: 70000 + 1 + 3 + 1.
    EXPECT_EQ(notepad->notes()->toPlainText().size(), 70005);
    typeAtEnd(notepad, "!");
    EXPECT_TRUE(close(notepad));
    EXPECT_EQ(storedNotes(), original + "!\r\n");
}

TEST_F(Notepad, TextTypedInANewFileIsStoredInUtf8)
{
    f_CVNotepad* notepad = open();
    notepad->notes()->setPlainText(QString::fromUtf8("\u03A9 ohm\nnext"));
    EXPECT_TRUE(close(notepad));
    EXPECT_EQ(storedNotes(), QByteArray("\xCE\xA9 ohm\r\nnext\r\n"));
}

TEST_F(Notepad, WriteFailureSaysSoAndKeepsTheWindowOpenWithItsText)
{
    storeNotes("old\r\n");
    f_CVNotepad* notepad = open();
    typeAtEnd(notepad, "new");
    // The notes file's place is taken by a folder, so it cannot be written.
    ASSERT_TRUE(QFile::remove(notesPath()));
    ASSERT_TRUE(QDir().mkdir(notesPath()));

    prompts.expectMessage("could not be saved");
    EXPECT_FALSE(close(notepad));
    prompts.verifyAllShown();
    ASSERT_EQ(gNotepadForm.data(), notepad);
    EXPECT_EQ(notepad->notes()->toPlainText(), "old\nnew");
    EXPECT_EQ(gErrRec.Source, "F_cvnotepad queryunload form");

    // With the folder gone the second close must save again, so the failed one may not have marked
    // the text as stored.
    ASSERT_TRUE(QDir().rmdir(notesPath()));
    EXPECT_TRUE(close(notepad));
    EXPECT_EQ(storedNotes(), "old\r\nnew\r\n");
}

}  // namespace

namespace {

TEST_F(Notepad, ShutDownSavesTheNotepadsText)
{
    f_CVNotepad* notepad = open();
    typeAtEnd(notepad, "Patch panel B moved");
    bool cancel = false;
    System_InitDe(cancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gNotepadForm.isNull());
    EXPECT_TRUE(storedNotes().startsWith("Patch panel B moved"));
}

}  // namespace
