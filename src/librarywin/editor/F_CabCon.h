#pragma once
#include <QString>
#include <array>
#include <vector>

#include "core/ChildWindow.h"
#include "core/data/M_Sync.h"

class BoundField;
class ChildMenuStates;
class DataControl;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

// The library editor: the cables (or the connectors) of the cable/connector library listed by
// name, the fields of the chosen entry on three pages, and the commands to add a blank entry or
// a copy, delete, save and undo, to insert preset lines into the two free-text boxes and to
// print the entry.  Entries supplied with the library are shown locked; only the user's own
// entries can be changed or deleted.
class F_CabCon : public ChildWindow {
    Q_OBJECT
public:
    // Set once, before the window is first shown: true the cable library (TCCDAB), false the
    // connector library (TCCDON).
    explicit F_CabCon(bool cableMode);
    ~F_CabCon() override;

    QSize sizeHint() const override;

    void SetMenuBar() override;

    // The table the window edits: "TCCDAB" or "TCCDON".
    QString tableName() const;
    // The window's work on its activation: the first one loads the library, later ones reload
    // the preset lists when they changed meanwhile and apply the menu and toolbar states.
    void Form_Activate();
    // Selecting an entry of the list shows it.
    void lst_CabCon_Click();
    // The text of entry box `box` (0 to 5) as shown; line breaks as CR LF.
    QString fixedText(int box) const;
    // The text of free-text box `box` (0 technical data, 1 conductors or pins) as shown.
    QString userText(int box) const;

    const bool CableMode;
    bool DataChanged = false;
    int CurrListIndex = -1;
    QString CaptStr;

    // Controls, by the names the window's parts give them.
    QToolButton* cmd_local0 = nullptr;
    QTabWidget* C1Tab_CabCon = nullptr;
    QListWidget* lst_CabCon = nullptr;
    // Single-line boxes (QLineEdit) but for the applications (1) and the notes (5), which are
    // multi-line (QPlainTextEdit).
    std::array<QWidget*, 6> Txt_FixedD{};
    std::array<QComboBox*, 2> Cmb_Presets{};
    std::array<QPlainTextEdit*, 2> Txt_UsrData{};
    DataControl* Dat_Labs = nullptr;
    QListWidget* lst_PrintAssist = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildGeneralPage();
    QWidget* buildTextPage(int box, const QString& tip, const QString& presetTip);
    void watchKeys(QWidget* box);
    void firstActivation();
    void Dat_Labs_Reposition();
    void CabConStateSet(bool changed);
    void CabConCaptionSet();
    void CabConPresetCheck();
    void fillMenuState();
    void boxesShow(bool shown, bool locked);
    bool boxesChanged() const;
    void nameBoxLeft();
    void presetChosen(int combo, int item);
    void saveEntry();
    void undoEntry();
    void addEntry();
    void deleteEntry();
    void showSelectedEntry();
    // Save, Undo Changes, Allow Editing, Add and Delete of the Record menu, the report of the
    // shown entry and the Edit menu on the focused box.
    void registerCommands();

    ChildMenuStates* states_ = nullptr;
    std::vector<BoundField*> bound_;
    LibSyncCounters libSync_;
    bool activated_ = false;
    bool editable_ = false;
    bool recordsExist_ = false;
    bool currentEntry_ = false;
    bool textTab_ = false;
};
