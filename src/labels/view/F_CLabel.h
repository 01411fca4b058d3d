#pragma once
#include <optional>
#include <QVariant>
#include <array>

#include "core/data/M_CIDRecord.h"
#include "labelrows/LabelEdit.h"
#include "labels/grid/M_LabelEnds.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/vb/VbError.h"

class CLFloatEditors;
class FlexGrid;
class LabelPreview;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The single-label window: one label of a slot at a time, every field in its own box, a drawn
// preview of the label as it prints, the Cable ID controls and the label's status marks.  Window
// kind 0 of its slot; it keeps in step with the slot's label grid through the change counters.
class F_CLabel : public LabelWindow, public LabelEndBoxes {
    Q_OBJECT
public:
    // Field boxes by index; there is no box 5 (the signal-flow button stands there).
    static constexpr int kBoxCount = 28;
    // Values of the current label the window reads or writes without a box.
    enum Misc : int {
        MiscMode = 0,     // LZZIM
        MiscZeros = 1,    // LZZINZ
        MiscPlaced = 2,   // LZZPS
        MiscCableID = 3,  // LZZIC
        MiscUnique = 4,   // LZZUN
        MiscKey = 5,      // G_TZZPC
        MiscVersion = 6,  // G_TZZV
        MiscEquipA = 9,   // LZZAPPI
        MiscEquipB = 10,  // LZZBPPI
        MiscFlow = 11,    // LZZPDIR
        MiscSignal = 12,  // LZZST
        MiscCount = 19
    };
    enum Status : int { StatPrinted = 0, StatReported = 1, StatDeleted = 2, StatTagged = 3 };

    F_CLabel();
    ~F_CLabel() override;

    void SlotWindowLoad() override;
    // The first activation's set-up, then on every later activation the catching up with the
    // slot; called by the main window's activation of the window.
    void Form_Activate();
    bool Initialised() const { return initialised_; }

    // The main window's command protocol.
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    DataControl* dat_labs() const override { return Dat_Labs; }
    LabelJumpField focusedJumpField() const override { return {OTxtBoxField, OTxtBoxTitle, OTxtBoxSQL}; }

    // The edit bookkeeping's view of the window.
    LabelWindowKind labelWindowKind() const override { return LabelWindowKind::Single; }
    LabelWindowState& editState() override { return state_; }
    void clearPrintedReported() override;
    dao::Database* labelDatabase() override;
    bool saveCurrentLabel() override;
    void dropPendingEdit() override;
    void requeryAt(qint32 key) override;
    void redrawCurrentLabel() override;

    // The end fields as the swap and copy of end fields change them.
    QString endText(const QString& field) const override;
    void setEndText(const QString& field, const QString& text) override;
    bool boxesDataChanged() const override { return state_.DataChanged; }
    void writeLabel() override { WriteRecord(); }

    // The connection panel: the flow picture, the usage of each end's equipment and the colours
    // of the equipment and signal boxes.  A stored flow outside 0 to 2 is saved as 0.
    bool ConnectShow();
    // The type-ahead editor of box 0, 6 or 7, opened on a double click or with a typed key.
    void FloatersShow(qint16 box, const QString& startText = QString());
    // Opens it with the typed text unless it is open already.
    void FloaterShow2(qint16 box, const QString& typed);
    void FloatersHide();

    // Field action menus of the boxes (the ".." buttons).
    void cmd_action_Click(qint16 index);
    // Connects an end to an equipment, with its termination text and signal flow as asked, and
    // writes the label.
    void EquipEndSet(LabelEnd end, qint32 equipPC, qint32 ioKind, bool setFlow, bool setEquipment);
    // Sets the cable's signal (0 removes it) and writes the label.
    void SignalPCSet(qint32 signalPC);

    // The boxes and hidden values, for the units that change a label through the window (the
    // swap and copy of end fields, the connection panel, the type-ahead editors).  Writing a
    // box while the label is shown is an edit; writing a hidden value marks it to be written.
    QString FieldText(int box) const;
    void SetFieldText(int box, const QString& text);
    void SetMiscValue(int index, const QVariant& value);
    qint32 MiscNumber(int index) const;
    // A change made by code: one more version, counted as a label-field change of the slot.
    void CountCodeChange();
    // Moves the recordset by zero records so that the pending changes are written.
    void WriteRecord();
    // Writes the pending changes when there are any.
    void Commit();
    void commitPendingEdit() override { Commit(); }
    bool EditingAllowed() const { return state_.AllowUpdate; }
    qint32 CurrentKey() const { return currentPC_; }

    // The current label has finished loading; false while the window fills its boxes.
    bool PaintEnabled = false;
    bool Float_LoadDisable = false;
    // The quick jump of the focused box: its field, criterion and title.
    QString OTxtBoxField;
    QString OTxtBoxSQL;
    QString OTxtBoxTitle;

    // Controls, named as the window's design names them.
    DataControl* Dat_Labs = nullptr;
    DataControl* Dat_Layouts = nullptr;
    std::array<QWidget*, kBoxCount> Txt_Field{};
    std::array<QPushButton*, kBoxCount> Cmd_Action{};
    std::array<QPushButton*, 5> cmd_local{};
    std::array<QCheckBox*, 4> SSChk_LabStat{};
    std::array<QRadioButton*, 5> opt_cidmode{};
    std::array<FlexGrid*, 2> VSFG_Connects{};
    QPushButton* cmd_unique = nullptr;
    QFrame* Shp_Deleted = nullptr;
    QFrame* SSPan_Flds = nullptr;
    QTabWidget* C1Tab_GenCID = nullptr;
    QTabWidget* C1Tab_Pvw = nullptr;
    LabelPreview* Pic_LabPvw = nullptr;
    QCheckBox* Chk_Guides = nullptr;
    QGroupBox* frm_cidopt = nullptr;
    QComboBox* Cmb_CIDn0 = nullptr;
    QLabel* img_flow = nullptr;
    CLFloatEditors* floaters = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildToolbarStrip();
    QWidget* buildFieldPanel();
    QGridLayout* buildEndGroup(int firstBox, const QString& title, int zepora, int headingIndex);
    FlexGrid* buildPortUsage(int end);
    QGridLayout* buildFlowGroup();
    QGridLayout* buildCableGroup();
    QWidget* buildCableTabs();
    QWidget* buildPreviewTabs();
    void makeBox(int box, bool multiLine);

    // Data control events.
    void Dat_Labs_Validate(int& action, int& save);
    void Dat_Labs_Reposition();
    void Dat_Labs_Error(const VbError& error, int& response);
    void Dat_Layouts_Reposition();
    bool writePending();
    void loadCurrentLabel();
    void activationHook();
    void openLayoutQuery(const QString& name);

    // Box events.
    void Txt_Field_Change(int box);
    void Txt_Field_GotFocus(int box);
    void Txt_Field_LostFocus(int box);
    bool Txt_Field_KeyPress(int box, int& keyAscii, const QString& typed);
    void filterBoxCharacter(int box, int& keyAscii);
    void cmd_local_Click(int index);
    void SSChk_LabStat_Click(int index);
    // Status box `index` as it stands goes into the pending edit.
    void statusChanged(int index);
    void opt_cidmode_Click(int index);
    void Cmb_CIDn0_Click();
    void Pic_LabPvw_MouseDown(float x, float y);

    void EnabDisabFields(bool locked);
    void DeletedStatusShow();
    void EnableStatusBoxes(bool locked);
    void StatusShowNone();
    void UniqueButtonShow();
    void CIDShow();
    void CIDCompose();
    void FieldValuePick(int box);
    // The action menus of the boxes, one per kind of box (the ".." button of box `box`).
    struct BoxAction;
    static const BoxAction* boxAction(qint16 box);
    void equipmentMenu(qint16 box);
    void terminationMenu(qint16 box);
    void libraryFieldMenu(qint16 box);
    void flowMenu(qint16 box);
    void signalMenu(qint16 box);
    void switchCableIdTab(qint16 box);
    void pickFieldValue(qint16 box) { FieldValuePick(box); }
    void dateTimeMenu(qint16 box);
    void layoutMenu(qint16 box);
    void labelTypeMenu(qint16 box);
    void cableIdPartMenu(qint16 box);
    // The equipment connected to end A (box 0 to 4) or end B, and its name.
    qint32 endEquipment(qint16 box) const;
    QString endName(qint16 box) const;
    // Writes a change of an end's equipment, with the cable's adjacency rows.
    void writeEndChange();
    void setAllowEditing(bool on);
    void redrawPreview();
    // Puts the toolbar state on the main window while this window is its active child.
    void applyToolbar();
    void stripInvalidChars(int box);

    // The window's commands (F_CLabelCmds.cpp).
    void registerCommands();
    void registerRecordCommands();
    void undoChanges();
    void addLabel(bool copy);
    void tagWhere(bool tag, const QString& column, const QVariant& value);
    void tagLabels(bool tag);
    void tagGroup(bool tag);
    void unDelete();

    LabelWindowState state_;
    bool initialised_ = false;
    bool quickJump_ = false;
    qint32 currentPC_ = -1;
    // The error reading the current label gave when another program deleted it since the labels
    // were read.
    std::optional<VbError> currentGone_;
    CIDRecord cid_;
    std::array<QVariant, MiscCount> misc_{};
    // The changes not yet written, by field: of the boxes, the hidden values and the status boxes.
    LabelEdit edit_;
    std::array<QLabel*, 8> headings_{};
};
