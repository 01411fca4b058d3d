#pragma once
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <array>

#include "core/M_MainMenu.h"
#include "core/M_SlotForms.h"
#include "core/data/M_Sync.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Twips.h"
#include "schematic/model/M_SchemDraw.h"
#include "schematic/window/SchemDrawingQueries.h"
#include "schematic/model/SchematicView.h"
#include "schematic/window/m_floater.h"

class DataControl;
class FlexGrid;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

// The schematic window of a database slot (window kind 4): the installation drawn around one
// centre equipment in the grid VSFG_Schem, a toolbar with the view choice and the fault-find
// buttons, and the status panel under a sizer bar that tells about the picked cell.  It builds
// the drawing at its first activation and catches up with the slot's changes at every later
// activation and resize.
class F_Schematic : public SlotWindow, public SchemDrawingView {
    Q_OBJECT
public:
    F_Schematic();
    ~F_Schematic() override;

    void SlotWindowLoad() override;
    // The designed size, widened to show the whole toolbar.
    QSize sizeHint() const override;
    dao::RecordsetPtr drawingRows() const override;
    // An item the drawing shows is about to be deleted elsewhere: the next catch-up draws again.
    void equipmentDeleted() override { view_.markEquipmentDeleted(); }
    void labelDeleted() override { view_.markLabelDeleted(); }

    // Lifecycle (F_Schematic.cpp).
    void Form_Activate();
    void SyncFix();
    void ViewTypeComboFill();
    void cmb_ViewType_Click();

    // The drawing (F_SchematicCreate.cpp).  The rows are laid out anew and painted; with
    // `WhenRowsChanged` the painting is left out when the rows are those shown already.
    enum class Paint { Always, WhenRowsChanged };
    void CreateSchematic(Paint paint = Paint::Always);
    void SchemRSValuesX();
    void FilterButtonsRefresh();
    void NoteItBlinkerSet();
    // Makes `equipment` the centre, draws around it and selects it.
    void SchemRecentre(qint32 equipment, const QString& name);

    // Cell selection in the drawing (F_SchematicSelect.cpp).
    void VSFG_Schem_RowColChange();
    void VSFG_Schem_Click();
    void VSFG_Schem_DblClick();
    void VSFG_Schem_MouseMove();
    void VSFG_Schem_BeforeScroll();
    // Records the selection: the code goes to cmd_opt's Tag and the button onto the cell.
    void SetSelection(const QString& code, qint32 objectPC, bool isEquip);
    // The selection code in cmd_opt's Tag ("" none).
    QString SelectionCode() const { return optTag_; }

    // Information records (F_SchematicInfo.cpp).
    bool InfoEquipSelect(qint32 equipment, const QString& name);
    bool InfoCableSelect(qint32 leftEquip, qint32 cable, qint32 rightEquip, bool show);
    bool InfoGetEquipDetailed(qint32 equipment, const QString& name);

    // Information pane (F_SchematicPane.cpp).
    void InfoPaneCreate();
    bool InfoPaneCreateExternal(FlexGrid& grid, qint32 mode);
    void PanelModeSet(qint32 mode);
    void InfoFloaterShow(qint32 mode, qint32 equipment, const QString& name);
    void OptButtonPlace();
    void VSFG_Info_RowColChange();
    void VSFG_Info_CellButtonClick();

    // ---- Commands of the toolbar, menus, keys, options button, floater, printing and the
    // fault-find hooks: declared here, defined in the command files of the folder.
    void tbar_main_ButtonClick(const QString& key);
    void tbar_main_ButtonDropDown(const QString& key);
    void Cmd_Opt_Click();
    void FloaterHide();
    void FloaterDisplayControl(qint16 action);
    // Empties the floater's finder list after a new drawing, so that the next find fills it again.
    void FloaterFinderReset();
    void cmd_tbar_filter_Click(int index);
    void Lst_DFS_Path_Click();
    // Carries out the pick of the floater's selected finder item.
    void Xlst_finder_Click();
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;
    // A key the window previews: true when it ran an enabled toolbar command and is consumed.
    bool Form_KeyDown(int key);
    // ---- end of the command members

    // What the window shows apart from its controls; the window repaints from its changes.
    SchematicView& view() { return view_; }
    const SchematicView& view() const { return view_; }

    // Controls, named as the window's design names them.
    QToolBar* tbar_main = nullptr;
    QMap<QString, QAction*> tbarButtons;  // by key: SCHEM, JUMP, INFO, EQUIP, 1LAB, ...
    QComboBox* cmb_ViewType = nullptr;
    std::array<QPushButton*, 5> cmd_tbar_filter{};
    FlexGrid* VSFG_Schem = nullptr;
    QFrame* SSPan_DFS_Path = nullptr;
    QComboBox* Cmb_BFS_Path_Select = nullptr;
    QLabel* txt_BFS_msg = nullptr;
    QListWidget* Lst_DFS_Path = nullptr;
    QPushButton* cmd_showBFSMulti = nullptr;
    QFrame* SSPan_BFS_All = nullptr;
    FlexGrid* VSFG_BFS_all = nullptr;
    QPushButton* cmd_BFSMulti_Close = nullptr;
    QFrame* shp_highlight = nullptr;
    QFrame* SSPan_Sizer = nullptr;
    QFrame* sspan_status = nullptr;
    FlexGrid* VSFG_Info = nullptr;
    QToolButton* cmd_opt = nullptr;
    std::array<QPixmap, 4> img_button;
    QTimer* tim_button = nullptr;
    DataControl* dat_schematic = nullptr;
    DataControl* dat_equip = nullptr;
    QPointer<QWidget> My_PropsViewer;  // the information window, while it is open

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The height of the sizer bar, in twips.
    static constexpr int kSizerHeight = 60;

    void buildWindow();
    QToolBar* buildToolbar();
    // The main window's commands the window carries out (F_SchematicCommands.cpp): Find shows the
    // floater's finder list, Print the drawing's print dialog, Allow Editing switches edit mode.
    void registerCommands();
    void findCommand();
    void printCommand();
    void editModeCommand();
    void buildPathPanels();
    void firstActivation();
    void activationHook();
    bool openData();
    void layoutControls();
    void sizerDrag(int dy);
    void tim_button_Timer();
    void Form_Unload();
    // What the drawing's current cell stands for (F_SchematicSelect.cpp).
    void selectCurrentCell();
    // The status panel's layouts and the information window's lines (F_SchematicPane.cpp).
    void paneCable();
    void paneEquipment();
    // Every cell of the panel with (`on`) or without the button that opens the panel's menu.
    void setCellButtons(FlexGrid& grid, bool on);
    void externalEquipment(FlexGrid& grid);
    void externalCable(FlexGrid& grid);
    void frameCable(const QString& reference);
    // The drawing's status panel height in twips: what the sizer bar left, within the window.
    int statusPanelHeight_ = 0;
    // The options button's Tag: the selection code, and the animation frame of its picture.
    QString optTag_;
    QString timerTag_ = "A";
    bool building_ = false;
    bool syncPending_ = false;
    int sizerPressY_ = -1;
    QAction* shortestPathAction_ = nullptr;  // shows cmd_tbar_filter(4) on the toolbar
    bool comboFilling_ = false;              // the view combo is being filled: its clicks are not the user's
    ChildMenuStates* States = nullptr;       // MenuRec and TBarRec
    SchematicView view_;
};
