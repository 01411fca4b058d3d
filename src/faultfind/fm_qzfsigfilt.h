#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <array>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "faultfind/M_QzfRun.h"
#include "faultfind/OEqTree.h"
#include "platform/dao/Database.h"

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the assistant reads and writes on the schematic window that opened it: the database file
// of the window's data, and the path results that the window shows after the assistant.
struct QzfSchematicLink {
    QString DatabaseName;
    BFSPathResults* Paths = nullptr;
};

class FM_Cancel;

// The Cancel box of a run of the assistant's steps, which goes with it: between the shares of the
// steps' writes the message loop turns at most every tenth of a second, and Cancel stops the run
// there.
class QzfCancelBox {
public:
    explicit QzfCancelBox(QzfRun& run);
    ~QzfCancelBox();
    QzfCancelBox(const QzfCancelBox&) = delete;
    QzfCancelBox& operator=(const QzfCancelBox&) = delete;

private:
    QzfRun& run_;
    QPointer<FM_Cancel> box_;
    QElapsedTimer sinceYield_;
};

// The Fault Find Assistant: the modal dialog of a schematic window that sets how its drawing is
// cut down (excluded items grey or hidden, a signal filter, an equipment filter, and the paths
// between a start and an end equipment), runs the filter steps on Ok and stores the settings and
// their summary in the slot record.  It works on a connection of its own to the slot's database.
class fm_qzfsigfilt : public QDialog {
    Q_OBJECT
public:
    explicit fm_qzfsigfilt(QWidget* parent = nullptr);
    ~fm_qzfsigfilt() override;

    // Inputs, set before the dialog is shown.  Without a schematic window the slot's own file is
    // opened and the paths are kept by the dialog.
    qint16 IMyIndex = 0;
    QzfSchematicLink* IRefSchematic = nullptr;
    qint16 ITabIndex = 0;
    // Outputs: a completed Ok run (the caller rebuilds its drawing), and the start equipment of a
    // path run (else 0).
    bool OCreateQZF = false;
    qint32 ONewQzfPC = 0;

    // Runs the command of the "Clear ...", "Select ..." or "Reverse ..." button (cmd_action 8, 9
    // or 10) with the entry `entry` of its popup menu on every signal row, then refreshes the
    // select-options texts.
    void SignalCommand(int button, int entry);
    // What the controls hold, as the filter steps read it.
    QzfChoice Choice() const;

    // Controls, named as the design names them.
    std::map<int, QPushButton*> cmd_action;  // 0 Ok, 1 Cancel, 2 Help, 5-7 equipment, 8-10 signals
    QTabWidget* C1Tab_Assist = nullptr;
    std::array<QWidget*, 4> C1El_Assist{};
    QGroupBox* frm_hide_dim = nullptr;
    std::array<QRadioButton*, 2> opt_hide_dim{};
    QPlainTextEdit* txt_AssistSum = nullptr;
    std::array<QRadioButton*, 2> opt_sigFilt{};
    FlexGrid* VSFG_Sigs = nullptr;
    QCheckBox* Chk_Advanced = nullptr;
    std::array<QRadioButton*, 2> opt_equipFilt{};
    FlexGrid* VSFG_Equip = nullptr;
    std::array<QRadioButton*, 2> Opt_equip{};
    QComboBox* cmb_bfs_depth = nullptr;
    QComboBox* cmb_BFS_Option = nullptr;
    std::array<FlexGrid*, 2> VSFG_EquPath{};

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    // The design of a filter page (signals or equipment).
    struct FilterPage {
        int page;
        QString tab;
        QString optionName;
        QStringList optionCaptions;
        QString listName;
        QStringList headers;
        QList<int> widths;
        int hiddenFrom;
        std::vector<std::tuple<int, QString, int>> buttons;  // index, caption, left
        int buttonTop;
    };

    void buildWindow();
    FlexGrid* buildFilterPage(const FilterPage& design, std::array<QRadioButton*, 2>& options,
                              void (fm_qzfsigfilt::*click)(int));
    void buildModePage();
    void buildSignalPage();
    void buildEquipmentPage();
    void buildPathPage();
    QPushButton* addButton(int index, const QString& caption, QWidget* parent);

    // Loading (fm_qzfsigfiltLoad.cpp).
    void Form_Activate();
    void loadEquipment();
    void loadSignals();
    void RefreshSelectOptions();

    // Option clicks and tab captions.
    void opt_sigFilt_Click(int index);
    void opt_equipFilt_Click(int index);
    // Checks option `index` of a filter page; option 1 ("only those below") shows the page's list
    // and its buttons.
    void filterOptionSet(const std::array<QRadioButton*, 2>& options, int index, FlexGrid* list,
                         std::initializer_list<int> buttons);
    void Opt_equip_Click(int index);
    void TabCaptionsSet();
    void PathCaptionSet();

    // The lists.
    void TickClick(FlexGrid& grid);
    void VSFG_Sigs_RowColChange();
    void VSFG_Sigs_BeforeEdit(int row, int col);
    void VSFG_Sigs_AfterEdit(int row, int col);
    void EquipmentCommand(int button);
    void SignalButtonClick(int button);

    // The buttons.
    void cmd_action_Click(int index);
    void OkClick();
    void SetBusy(bool busy);
    void OkEnable();
    void layoutPage(int page);

    bool activated_ = false;
    bool busy_ = false;
    qint32 signalMode_ = 0;
    qint32 equipMode_ = 0;
    qint32 advanced_ = 0;
    dao::DatabasePtr db_;
    BFSPathResults ownPaths_;
};

// Shows the assistant for `slot` over `parent` on page `tabIndex`; true when it ended with a
// completed run, `newCentre` then the start equipment of a path run (else 0).
bool QzfAssistantShow(qint16 slot, QzfSchematicLink* schematic, qint16 tabIndex, QWidget* parent, qint32& newCentre);
