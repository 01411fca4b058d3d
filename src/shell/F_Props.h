#pragma once
#include <QDialog>

// The modal window in which the user edits one open database's properties: its notes and
// permissions (written to the database's system record), the label windows' defaults and the
// database mode with its lock (copied into the slot record when the window closes).  The
// opener creates it, sets IMyIndex and the caption and calls exec(); the load step runs when
// the window is first shown.
class F_Props : public QDialog {
    Q_OBJECT
public:
    explicit F_Props(QWidget* parent = nullptr);
    ~F_Props() override;

    // Applies the window's own menu state to the main window.
    void SetMenuBar();

    // The database slot (0 to 4) the window edits; set before the window is shown.
    qint16 IMyIndex = -1;
};
