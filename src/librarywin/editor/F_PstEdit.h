#pragma once
#include <QString>

#include "core/ChildWindow.h"

class BoundField;
class ChildMenuStates;
class DataControl;
class QComboBox;
class QPlainTextEdit;
class QToolButton;

// The preset editor: the six preset lists of the cable/connector library (the lines the pick
// lists and the library editor offer), one at a time in a text box, one line per item.  Saving
// a list counts a change of its kind, so that the library editors read their lists again.
class F_PstEdit : public ChildWindow {
    Q_OBJECT
public:
    F_PstEdit();
    ~F_PstEdit() override;

    QSize sizeHint() const override;

    // Sets up the window on the list IPSTSelect names; the first list for any other value.
    void Form_Load();
    void SetMenuBar() override;

    // The list to show first (3 to 8), read by Form_Load only.
    qint16 IPSTSelect = 0;

    // Controls, by the names the window's parts give them.
    QToolButton* cmd_local0 = nullptr;
    QComboBox* Cmb_Presets = nullptr;
    QPlainTextEdit* Txt_UsrData = nullptr;
    DataControl* Dat_Presets = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Cmb_Presets_Click();
    void Dat_Presets_Validate(int& action, int& save);
    void PresetStateRefresh(bool changed);
    void fillMenuState();
    // Save and Undo Changes of the Record menu and the Edit menu on the text box.
    void registerCommands();
    // Stores the list's edit (save) or shows the list as stored again.
    void recordCommand(bool save);

    ChildMenuStates* states_ = nullptr;
    BoundField* text_ = nullptr;
    qint32 currentKind_ = 0;
    bool changed_ = false;
    bool hasRecords_ = false;
    bool currentRecord_ = false;
};
