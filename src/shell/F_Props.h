#pragma once
#include <QDialog>
#include <array>

#include "core/data/M_Sync.h"
#include "platform/vb/VbError.h"

class DataControl;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The modal window in which the user edits one open database's properties.  The notes, the
// permission notes and the ten permission flags are written to the database's system record
// (table C) when the window closes; the permissions, the label windows' defaults and the database
// mode are copied into the slot record then as well.  The view lock is set and removed in the
// slot record at once, guarded by its password.  The opener creates the window, sets IMyIndex
// and the caption and calls exec(); the load step runs when the window is first shown.
class F_Props : public QDialog {
    Q_OBJECT
public:
    explicit F_Props(QWidget* parent = nullptr);
    ~F_Props() override;

    // The database slot (0 to 4) the window edits; set before the window is shown.
    qint16 IMyIndex = -1;

    // Every way of closing ends here: the edits are saved unless loading or saving failed.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    QWidget* createInfoPage();
    QWidget* createNotesPage();
    QWidget* createPermissionsPage();
    QWidget* createDefaultsPage();
    QWidget* createLockingPage();

    void formLoad();
    void formActivate();
    void readSystemRow();
    bool writeSystemRow();
    void copyToSlotRecord();
    void closeAfterFailure();
    void dataError(const VbError& error);

    void lockDisplayRefresh();
    void modeStep(bool view);
    void lockClicked();
    void lock();
    void unlock();
    void chooseDefaultLayout();
    void chooseDefaultStock();

    DataControl* Dat_Admin = nullptr;
    QTabWidget* C1Tab_Main = nullptr;
    QPlainTextEdit* txt_dbinfo = nullptr;
    QPlainTextEdit* Txt_Notes = nullptr;
    std::array<QCheckBox*, 10> Chk_Per{};
    std::array<QPlainTextEdit*, 4> Txt_Per{};
    std::array<QLabel*, 2> Lbl_DefData{};
    std::array<QPushButton*, 2> Cmd_Opts{};
    QComboBox* Cmb_DefaultView = nullptr;
    std::array<QCheckBox*, 2> Chk_GridMode{};
    QComboBox* Cmb_DefFlow = nullptr;
    QFrame* sspan_auto = nullptr;
    QLabel* lbl_lockstat = nullptr;
    QPushButton* cmd_lock = nullptr;
    QString cmdLockTag_ = QStringLiteral("U");
    std::array<QRadioButton*, 2> opt_lockmode{};
    std::array<QPushButton*, 2> Cmd_Action{};

    bool failed_ = false;
    bool viewMode_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    SyncCounters sync_;
};
