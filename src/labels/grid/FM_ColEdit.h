#pragma once
#include <QDialog>
#include <QPointer>
#include <array>

#include "labels/grid/M_ColEdit.h"

class LabelWindow;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// "Global Find/Replace": one column of the label grid of a slot changed in the current, the
// highlighted or all labels, each change confirmed or not.  One run per opening; the dialog
// closes itself after it, and closing rebuilds the slot's adjacency table.
class FM_ColEdit : public QDialog {
    Q_OBJECT
public:
    explicit FM_ColEdit(QWidget* parent = nullptr);
    ~FM_ColEdit() override;

    qint16 IMyIndex = 0;
    bool IHasCurrent = false;
    bool IHasHLighted = false;
    bool OCancel = false;

    // Finds the slot's label grid and presets the choices; call once the inputs are set.
    void Form_Load();

    QComboBox* Cmb_Field = nullptr;
    std::array<QLineEdit*, 2> Txt_replace{};
    std::array<QComboBox*, 2> Cmb_Replace{};
    std::array<QToolButton*, 2> Cmd_Opt{};
    QLabel* Txt_OptPrompt = nullptr;
    QGroupBox* Frm_Rows = nullptr;
    std::array<QRadioButton*, 3> Opt_Rows{};
    std::array<QPushButton*, 4> Cmd_Action{};  // Replace, Help, Close, Unique Setup
    QPushButton* Cmd_ReplaceAll = nullptr;
    std::array<QPushButton*, 4> Cmd_FR_Action{};  // Replace, Find Next, Replace All, Cancel
    QLabel* Lbl_Prompt = nullptr;

protected:
    void done(int result) override;

private:
    QWidget* buildOptionsPanel();
    void buildReplaceBoxes(QWidget& options, QGridLayout& grid);
    QGroupBox* buildSearchRows(QWidget& options);
    QHBoxLayout* buildActionButtons(QWidget& options);
    QWidget* buildProgressPanel();
    void columnChosen(int column);
    // The "..." button of the find box (0) or the With box (1): the column's options in a menu.
    void optionClicked(int box);
    void optionChosen(int box, const QString& item);
    QStringList optionItems(int box) const;
    // The find box shows any value (true) or the text it holds.
    void setFindAny(bool any);
    // A key typed into box `box`: any value gives way to typing, then the column's key filter.
    void filterTypedKey(int box, int& keyAscii);
    void numberPrompts(bool setNew);
    // Runs find and replace from the choices made; `prompting` asks before each change.
    void run(bool prompting);
    void rememberChoices();
    ColEditRows rowsChosen() const;
    ColEditChoice choice() const;
    void showActionButtons(ColEditRows rows, bool prompting);
    // Shows the options (0) or the action panel (1), the window sized to it.
    void showPanel(int panel);
    ColEditAction waitForAction();

    QStackedWidget* panels_ = nullptr;
    QPointer<LabelWindow> grid_;
    int column_ = 0;
    std::array<qint32, 2> picked_{};
    qint32 numberMode_ = 0;
    qint32 start_ = 0;
    qint32 offset_ = 0;
    bool findAny_ = false;
    bool marksSaved_ = false;
    int action_ = -1;
};
