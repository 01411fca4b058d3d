#pragma once
#include <QApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "notes/NoteItCommand.h"
#include "notes/f_allnoteit.h"
#include "platform/ui/FlexGrid.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

// A label database with three labels in a slot of a shown main window, its notes state as the
// program starts, and the slot's notes window opened the way the user opens it.
class NotesWindowTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("notes.CLD", 3, true);
        gSlotNoteIt[kSlot] = {};
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.NotesSortColumn = 6;
        slot.NotesSortAscending = -1;
        slot.NoteGotoKey = -1;
        db->Execute("DELETE * FROM NOP_");
        labels = keys("SELECT G_TZZPC FROM A ORDER BY G_TZZPC");
    }

    void TearDown() override
    {
        gSlotNoteIt[kSlot] = {};
        LabelSlotTest::TearDown();
    }

    std::vector<qint32> keys(const QString& sql)
    {
        std::vector<qint32> found;
        for (auto rows = db->OpenRecordset(sql, dao::dbOpenSnapshot); !rows->EOF_(); rows->MoveNext())
            found.push_back(rows->Fields(0).Value().toInt());
        return found;
    }

    // A note made `minutes` after a fixed moment; its key.
    qint32 addNote(const QString& subject, const QString& details, int minutes = 0)
    {
        const QDateTime made = QDateTime(QDate(2024, 5, 1), QTime(9, 0)).addSecs(60 * minutes);
        db->Execute("INSERT INTO NOD_ (C, O, M, T, S, D) VALUES ('', ?, ?, '', ?, ?)", {made, made, subject, details});
        return qint32(db->LastInsertedKey());
    }
    qint32 link(qint32 note, qint32 object, qint32 type)
    {
        db->Execute("INSERT INTO NIL_ (NL, OL, OT) VALUES (?, ?, ?)", {note, object, type});
        return qint32(db->LastInsertedKey());
    }
    int count(const QString& sql) { return scalar(*db, sql).toInt(); }

    // Opens the notes window through the slot's window table with no other window active.
    f_allnoteit* openNotes()
    {
        DBShowWIn(kSlot, kKindNotes);
        QApplication::processEvents();
        return notesWindow();
    }
    f_allnoteit* notesWindow() { return qobject_cast<f_allnoteit*>(gSlotForms[kSlot].Notes.data()); }

    // The texts of a grid column, from the first note row down.
    static QStringList column(f_allnoteit& window, int col)
    {
        QStringList texts;
        for (int row = 1; row < window.VSFG_Notes->Rows(); ++row)
            texts << window.VSFG_Notes->TextMatrix(row, col);
        return texts;
    }
    void command(f_allnoteit& window, Command given)
    {
        TriggerCommand(window, given);
        QApplication::processEvents();
    }

    ScriptedResponder prompts;
    std::vector<qint32> labels;
};
