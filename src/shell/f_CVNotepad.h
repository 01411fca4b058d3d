#pragma once
#include <QPlainTextEdit>
#include <QPointer>

#include "core/ChildWindow.h"

class ChildMenuStates;

// The general notepad: one text box over the notes file "CVNOTES.TXT" of the data directory,
// for notes that belong to no database.  The text is written back on close when it changed.
// While it is the active child every data menu item is disabled and every data toolbar button
// hidden; the text box handles the editing keys itself.
class f_CVNotepad : public ChildWindow {
    Q_OBJECT
public:
    f_CVNotepad();

    void SetMenuBar() override;

    QPlainTextEdit* notes() const { return txt_Notes; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadNotes();
    bool saveNotes();

    QPlainTextEdit* txt_Notes = nullptr;
    ChildMenuStates* menuStates_ = nullptr;
    QString notesPath_;
    bool textChanged_ = false;
    // The notes file's own encoding, kept when it is written back.
    bool storedAsCp1252_ = false;
};

// The one notepad while it is open.
extern QPointer<QWidget> gNotepadForm;

// The CV menu's notes command: creates the one notepad in the main window when there is none,
// restores it when minimised, otherwise shows it and brings it to the front.
void NotepadShow();
