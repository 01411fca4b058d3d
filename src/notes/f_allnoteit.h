#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/M_SlotForms.h"
#include "notes/NotesList.h"
#include "platform/dao/Database.h"

class ChildMenuStates;
class DataControl;
class DBGrid;
class FlexGrid;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;

// The notes window of a database slot: the notes its NoteIt state asks for, one grid row each
// with what the note applies to, its texts (edited in place, with preset texts offered) and its
// dates; sorted by a column the slot keeps; with the Applies To panel of the current note.
// The status line's refusal of a key typed into a note while editing is off.
inline const QString kNotesReadOnlyPrompt = QStringLiteral(
    "Changing Data is disabled: press the toolbar's pencil button (Alow Changes) to type into the notes");

class f_allnoteit : public SlotWindow {
    Q_OBJECT
public:
    f_allnoteit();
    ~f_allnoteit() override;

    QSize sizeHint() const override;
    void SlotWindowLoad() override;
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;
    // Reads the notes of the slot's pending object again and shows them in the sort of the slot.
    void reload();

    // The note of the grid's current row; -1 when none.
    qint32 CurNoteKey = -1;
    // Cells may be edited and presets offered.
    bool EditMode = false;
    bool Activated = false;

    // Controls, by the names the window's parts give them.
    QToolBar* tbar_main = nullptr;
    QAction* tbarDelete = nullptr;
    QAction* tbarHelp = nullptr;
    QLabel* SSPan_hdr = nullptr;
    FlexGrid* VSFG_Notes = nullptr;
    QToolButton* Cmd_localopt = nullptr;
    QListWidget* Lst_presets = nullptr;
    QFrame* sspan_appliesto = nullptr;
    QTabWidget* c1tab_options = nullptr;
    QListWidget* lst_AppliesToGoto = nullptr;
    QPushButton* cmd_App_Opt[4] = {};
    QRadioButton* opt_addRefs[6] = {};
    DBGrid* TDBLst_AddRef = nullptr;
    DataControl* dat_AddBrowseRs = nullptr;

    // The Applies To panel's list of the current note's links, with their keys.
    bool LoadAppliesTo();
    bool InitAddTDBListBox(int kind);
    bool TDBLstColumnSetup(int visibleColumns);
    // The end A and end B equipment of a label; false (both -1) when it is not found.
    bool GetCableEquip(qint32 cableKey, qint32& endA, qint32& endB);
    void cmd_App_Opt_Click(int index);
    // Fills the preset list for a cell of `column` of the notes offered for `kinds`.
    bool LoadTxtPresets(const QString& kinds, int column);
    void Cmd_localopt_Click();
    void Lst_presets_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct NotePreset {
        QString text;
        QString kinds;
        QString mode;
    };

    void buildControls();
    void buildAppliesPanel();
    void activated();
    void firstActivation();
    void fillGrid(qint32 showKey);
    // The grid's texts of rows first to last, read when the rows are first shown.
    std::vector<QStringList> rowTexts(int first, int last);
    // The grid row of a listed note; -1 when it is not listed.
    int rowOfNote(qint32 key) const;
    void fitColumns();
    void SetGridColours();
    void sortPopup();
    // Allow Editing, Sort and Print, each logged on failure as the menu it came from.
    void registerCommands();
    void toggleEditMode();
    void refreshStates();
    void deleteNote();
    void printNotes();

    void VSFG_Notes_RowColChange();
    void VSFG_Notes_AfterEdit(int row, int col);
    void VSFG_Notes_KeyPress(int& key);
    void writeCell(int row, int col);
    void placeCellButton();
    void hideFloaters();
    void placeBesideButton(QWidget* floater);
    void lst_AppliesToGoto_Click();
    void opt_addRefs_Click(int index);
    void appliesGoto();
    void appliesAdd();
    void appliesDelete();
    void openSlotView(qint32 key, qint16 kind);
    void showAppliesList();

    ChildMenuStates* states_ = nullptr;
    dao::DatabasePtr db_;
    // The listed notes in the grid's order, each with its key and sort field; and the links of
    // the notes, by note, from which their rows read what they apply to.
    std::vector<NoteRow> notes_;
    std::vector<NoteLink> links_;
    // The file's change stamp when the list was read.
    qint64 listedStamp_ = 0;
    std::vector<NotePreset> presets_;
    std::vector<qint32> appliesLinkKeys_;
    QString RowKinds;
    int addKind_ = 0;
};
