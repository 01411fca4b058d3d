#pragma once
#include <QSize>
#include <array>
#include <functional>

#include "core/M_MainMenu.h"
#include "core/M_SlotForms.h"
#include "core/data/M_Sync.h"
#include "platform/ui/Twips.h"
#include "signals/SignalPresetsGrid.h"
#include "signals/SignalsView.h"
#include "platform/vb/VbError.h"

class DBGrid;
class DataControl;
class FlexGrid;
class QAction;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QToolBar;
class QToolButton;
struct DBGridStyle;
struct GridList;

// The Signals window of a database slot (window kind 2): on its first page the signals with
// their colours and, below them, the members of the current signal; on the second the virtual
// signals; on the third the attribute presets.  It edits the signal register in place while edit
// mode is on, keeps in step with the slot's other windows through the signals change counter, and
// answers the main window's print and Record commands on the page in front.  Its state lives in
// a SignalsView that it observes: the window keeps its controls, reads the grids' current rows
// into the view and turns the user's commands into the view's operations.
class f_signals : public SlotWindow {
    Q_OBJECT
public:
    f_signals();
    ~f_signals() override;

    void SlotWindowLoad() override;
    QSize sizeHint() const override { return {TwipsToPixelsX(16170), TwipsToPixelsY(9675)}; }

    // The main window's protocol.
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    // The window's own operations.
    void SetEditFocus(qint32 focusCode, bool edit);
    void OpenSortSigs(qint32 mode);
    qint32 WhoHasFocus();
    void SyncFix();
    void HideDropLists();
    void C1Tab1_Main_Click();

    // The commands on a page (page codes as WhoHasFocus gives them).
    void MR_Cmd_DeleteCmd(qint32 page);
    void MR_Cmd_Add_Copy(bool copy, qint32 page);
    void MR_Cmd_Sort(qint32 page);
    void tbar_inc_virtuals_ButtonClick(const QString& key);

    // The signal list as it prints: every row, the highlighted rows (the current row when none
    // is), or the current row (choice 0, 1, 2).
    GridList SignalList(qint16 choice);

    // The window's state: its current rows, orders, page, edit mode and change counters.
    const SignalsView& view() const { return view_; }
    bool presetsChanged() const { return presets_.PstChanged; }
    SignalPresetsGrid& presets() { return presets_; }

    // Controls, named as the window's design names them.
    QFrame* SSPan_TBar = nullptr;
    std::array<QToolButton*, 1> cmd_local{};
    QTabWidget* C1Tab1_Main = nullptr;
    std::array<QWidget*, 3> C1El_Sigs{};
    DBGrid* tdbg_signals = nullptr;
    QToolBar* tbar_inc_virtuals = nullptr;
    DBGrid* tdbg_VirtInSig = nullptr;
    std::array<QListWidget*, 2> lst_data{};
    DBGrid* tdbg_virtuals = nullptr;
    FlexGrid* VSFG_SigPresets = nullptr;
    DataControl* dat_signal_only = nullptr;
    DataControl* dat_virtuals = nullptr;
    DataControl* dat_presets = nullptr;
    DataControl* dat_virtuals_in_signal = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (f_signalsBuild.cpp).
    void buildWindow();
    // An empty page of the tab control, its place `index` in C1El_Sigs.
    QWidget* newPage(int index);
    QWidget* buildSignalsPage();
    QWidget* buildVirtualsPage();
    QWidget* buildPresetsPage();
    void buildDataControls();
    void connectGrids();
    void layoutPage(QWidget* page);

    // Lifecycle.
    void Form_Activate();
    void firstActivation();
    void activationCheck();
    void Form_Unload();

    // Grid events.
    void H_tdbg_sig_KeyPress(DBGrid& grid, int& keyAscii);
    void H_tdbg_sig_RowColChange(qint32 gridCode, int lastCol);
    // Reading the grids' current rows into the view, and showing what the view tells.
    void observeView();
    void takeSignalRow();
    void showSignal(qint32 previousPC);
    void showEditMode(bool edit);
    void takeVirtualRow();
    void takeMemberRow(int lastCol);
    void tdbg_signals_FetchCellStyle(const QByteArray& bookmark, int col, DBGridStyle& style);
    void tdbg_signals_ButtonClick(int colIndex);
    void tdbg_VirtInSig_ButtonClick(int colIndex);
    void lst_data_Click(int index, QListWidgetItem* item);
    void showMemberGrid(bool shown);
    void requeryMembers();
    void refreshVirtualNames();
    void fillVirtualList();
    void toggleDropList(QListWidget* list, int colIndex);
    void virtualCellKey(int& keyAscii);
    void virtualListKey(int& key);
    void dataError(const QString& source, DataControl* control, const VbError& error);

    // Commands (f_signalsCmds.cpp).
    void printSignals();
    void deleteSignal();
    void deleteVirtual();
    void addCopySignal(bool copy);
    void addCopyVirtual(bool copy);
    void addCopyPreset(bool copy);
    // The File and Record commands the window carries out.
    void registerCommands();
    // Runs a Record command on the page in front, its failure logged as the command's.
    void onPage(Command command, const std::function<void(qint32 page)>& run);
    void toggleEditMode();
    void addCopyMember(const QString& key);
    void deleteMember();
    void sortMembers();
    void writePendingRow(DBGrid& grid);
    void findKey(DataControl& data, qint32 key);
    void focusInto(QWidget* grid);

    SignalsView view_;
    // The data-bound grids, whose pending rows Save and closing write.
    std::array<DBGrid*, 3> grids_{};
    // The letters typed into the virtual signal cell since its list opened.
    QString virtualTyped_;
    bool unloaded_ = false;
    std::array<bool, 2> listWasShown_{};
    SignalPresetsGrid presets_;
    ChildMenuStates* states_ = nullptr;
    QAction* memberButton(const QString& key) const;
};
