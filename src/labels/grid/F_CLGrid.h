#pragma once
#include <QPointer>
#include <array>
#include <map>
#include <memory>

#include "core/data/M_CIDRecord.h"
#include "labelrows/LabelEdit.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

class DBGrid;
class DBGridSelBookmarks;
class QCheckBox;
class QFrame;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QSplitter;
class QToolButton;

// The multiple-label window: every label of a slot in one grid, a row per label and a column per
// entry of the label column model, in the layout the database keeps.  Window kind 1 of its slot.
// It writes a changed row when the current row changes (with the uniqueness test, one more
// version and a label-field change counted), keeps in step with the slot's other windows through
// the change counters, and comes back to the label that was current when it last closed.
class F_CLGrid : public LabelWindow {
    Q_OBJECT
public:
    F_CLGrid();
    ~F_CLGrid() override;

    void SlotWindowLoad() override;
    // The window's design size, which it opens in unless it was placed before.
    QSize sizeHint() const override { return {TwipsToPixelsX(11775), TwipsToPixelsY(7575)}; }
    // The first activation's set-up, then what every activation does; the main window's
    // activation of the window calls it.
    void Form_Activate();

    // The main window's command protocol (F_CLGridCommands.cpp).
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    DataControl* dat_labs() const override { return Dat_Labs; }
    DBGridSelBookmarks* selBookmarks() const override;

    // The edit bookkeeping's view of the window.
    LabelWindowKind labelWindowKind() const override { return LabelWindowKind::Grid; }
    LabelWindowState& editState() override { return state_; }
    int highlightedLabels() override;
    void clearPrintedReported() override;
    dao::Database* labelDatabase() override;
    bool saveCurrentLabel() override;
    void dropPendingEdit() override;
    void requeryAt(qint32 key) override;
    void syncRefreshLists() override;
    int currentColumn() const override;
    void restoreColumn(int column) override;

    // Composes the cable ID of the label being edited from its parts.
    void X_CIDUpdate();
    // The grid's column of `field`; raises 9 for a field it has no column for.
    int columnOf(const QString& field) const;
    // A field (a name of gCLFieldName, see CLField) of the label being edited: the label whose
    // changes are pending (the grid may already stand on the next row while it writes them),
    // else the current one; its pending value over the stored one.  Text as the grid shows it,
    // with what an open cell editor holds.
    QVariant fieldValue(const QString& field) const;
    QString fieldText(const QString& field) const;
    void setFieldValue(const QString& field, const QVariant& value);
    // The same by the grid's column: where the user is, not what a write decides on.
    QVariant cellValue(int column) const;
    QString cellText(int column) const;
    void setCellValue(int column, const QVariant& value);
    // The pending edit of the label being edited, which the grid shows over its stored row.
    const LabelEdit& pendingEdit() const { return rowEdit_; }
    // Writes the current row's pending changes when there are any; false when the write failed.
    bool Commit();
    void commitPendingEdit() override { Commit(); }

    // Public members the label commands read by name (the rest live in the edit state).
    bool ColVisible = false;
    qint32& OCurrentPC() { return state_.OCurrentPC; }
    // The current label's end A and end B equipment and its signal (0 for none).
    qint32 EquipAPC = 0;
    qint32 EquipBPC = 0;
    qint32 SignalPC = 0;
    // The equipment and signal records the connection panel shows the ends `endA` and `endB` and
    // the signal `signal` from, read by their keys through the labels' connection as the file
    // holds them now; none after a logged failure.
    std::pair<dao::RecordsetPtr, dao::RecordsetPtr> connectionRecords(qint32 endA, qint32 endB, qint32 signal);

    // Controls, named as the window's design names them.
    QFrame* SSPan_TBar = nullptr;
    std::array<QToolButton*, 2> cmd_Goto{};
    std::map<int, QToolButton*> cmd_local;  // 100 single view, 110 help
    QLabel* Lbl_SelCount = nullptr;
    QPushButton* cmd_unique = nullptr;
    QCheckBox* SSChk_Tagged = nullptr;
    QLabel* lbl_Printed = nullptr;
    QLabel* lbl_Reported = nullptr;
    QLabel* Lbl_Deleted = nullptr;
    QCheckBox* SSChk_QView = nullptr;
    QFrame* sspan_topbar = nullptr;    // the connection panel's place
    QSplitter* SSPan_Sizer = nullptr;  // between the grid and the quick view
    DBGrid* TDbG_MLabs = nullptr;
    QWidget* Pic_QView = nullptr;  // the quick view's place, hidden
    DataControl* Dat_Labs = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QFrame* buildToolbarStrip();
    void connectGrid();
    void firstActivation();
    void activationHook();
    void applyStates();

    // Data control events.
    void Dat_Labs_Reposition();
    void Dat_Labs_Error(const VbError& error, int& response);
    void showNoMarks();
    // The quick view and the connection panel of no label.
    void showNoLabel();
    void showCurrentMarks();

    // Grid events.
    void TDbG_MLabs_BeforeColEdit(int colIndex, int keyAscii, bool& cancel);
    void TDbG_MLabs_KeyPress(int& keyAscii);
    void TDbG_MLabs_Change();
    void TDbG_MLabs_ComboSelect(int colIndex);
    void TDbG_MLabs_AfterColEdit(int colIndex);
    void TDbG_MLabs_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel);
    void TDbG_MLabs_BeforeUpdate(bool& cancel);
    void TDbG_MLabs_PostEvent(int msgId);
    void TDbG_MLabs_Error(const VbError& error, int& response);
    // The key rule of the cable ID number column.
    void numberKeyPress(int& keyAscii);
    // The row was changed by an edit: marks, quick view, menus and toolbar.
    void rowEdited(int colIndex);
    void editItemsRefresh();

    // Clicks.
    void cmd_Goto_Click(int index);
    void cmd_local_Click(int index);
    void cmd_unique_Click();
    void SSChk_Tagged_Click(bool tagged);
    void SSChk_QView_Click(bool shown);

    // The window's commands (F_CLGridCommands.cpp).
    void registerCommands();
    void registerRecordCommands();
    void registerColumnCommands();
    void editCommand(Command command);
    void addLabel(bool copy);
    void selectLabels(const QString& criterion);
    void toggleEditing();
    void tagAll(bool tag);
    void tagGroup(qint16 choice, bool tag);
    void raiseCurrentVersion(dao::Database& db);
    void tagsWritten(bool refreshRows);
    void unDelete();
    void searchAndReplace();
    void resetColumns();

    void Form_Unload();
    int editedRow() const;

    LabelWindowState state_;
    // The grid's pending edit: the changed values of the label being edited by field, the rule
    // its write applies, written by the label row layer.  The grid's model holds it through
    // rowCells_, which names each of its cells by the field of its column.
    LabelEdit rowEdit_;
    class RowCells;
    std::unique_ptr<RowCells> rowCells_;
    CIDRecord cid_;
    bool initialised_ = false;
    bool settingTagged_ = false;  // the tag box shows the label's value, not the user's click
    bool unloaded_ = false;
    ChildMenuStates* states_ = nullptr;
};
