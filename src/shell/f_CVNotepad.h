#pragma once
#include <QPlainTextEdit>
#include <QWidget>

// The general notepad: one text box over the notes file "CVNOTES.TXT" of the data directory,
// for notes that belong to no database.  The text is written back on close when it changed.
class f_CVNotepad : public QWidget {
    Q_OBJECT
public:
    f_CVNotepad();

    // Child-window protocol members, called by the main window on the active child.
    Q_INVOKABLE void SetMenuBar() {}
    Q_INVOKABLE void ME_Cmds(qint16) {}
    Q_INVOKABLE bool NI_CMds(bool) { return true; }

    QPlainTextEdit* notes() const { return txt_Notes; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadNotes();
    bool saveNotes();

    QPlainTextEdit* txt_Notes = nullptr;
    QString notesPath_;
    bool textChanged_ = false;
    // The notes file's own encoding, kept when it is written back.
    bool storedAsCp1252_ = false;
};

// The CV menu's notes command: creates the one notepad in the main window when there is none,
// restores it when minimised, otherwise shows it and brings it to the front.
void NotepadShow();
