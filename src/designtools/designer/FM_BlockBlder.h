#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "designtools/blocks/M_BlockStore.h"
#include "designtools/designer/BlockDesign.h"
#include "designtools/designer/BlockPage.h"
#include "designtools/viewer/FM_BlockView.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// The block designer: a page of blocks taken from the block libraries, placed, labelled and
// annotated, with a title block; saved in the user block store, printed, and listed as a parts
// list.  It lends the library viewer the members of BlockViewerHost.
class FM_BlockBlder : public QDialog, public BlockViewerHost {
    Q_OBJECT
public:
    explicit FM_BlockBlder(QWidget* owner);
    ~FM_BlockBlder() override;

    // The designer's state: the stores, the drawing, the zoom, the list of blocks and the drag.
    BlockDesign& design() { return design_; }

    std::array<QToolButton*, 11> Img_TBar{};
    QLineEdit* txt_UsrBlockName;
    QComboBox* Cmb_Elements;
    QComboBox* Cmb_Zoom;
    BlockPage* Pic_Page;
    QLabel* Lbl_XY;
    QMenu* MH1;
    // The properties panel.
    QWidget* SSPan_Notes;
    QTabWidget* SSTab_Note_Help;
    std::array<QPlainTextEdit*, 2> txt_Notes{};
    std::array<QLineEdit*, 11> Txt_Dwg{};
    QCheckBox* SSChk_TitleBlock;
    std::array<QLineEdit*, 2> Txt_Props{};  // the block name (read-only) and the user name
    QPlainTextEdit* Txt_Props2;             // the design notes
    QCheckBox* SSChk_PropVis;
    QFrame* Shp_PosnItem;
    std::array<QLabel*, 9> Lbl_PropUsrLabPos{};
    std::array<QPushButton*, 9> cmd_Action{};
    std::array<QRadioButton*, 2> Opt_PListCover{};

    // The tabs of the properties panel.
    enum Tab { TabDrawingNotes, TabHelp, TabDrawing, TabUserLabel, TabDesignNotes, TabPartsList };

    // The library viewer, shown modal; replaced by tests.
    std::function<void(FM_BlockView&)> showViewer;

    // Opens the block stores at the window's first showing; a window whose stores could not be
    // opened offers only its help.
    void Form_Activate();
    void DwgControlsShow(bool visible);
    bool LoadDrawing(qint32 pc);
    bool SaveDrawing(const QString& name);
    void Img_TBar_MouseUp(int index);
    void MH1_Cmds_Click(int item);
    void cmd_Action_Click(int index);
    // Marks the position label of `position` for the current block (and sets its position).
    void Lbl_PropUsrLabPos_Click(qint16 position);
    bool UsrFontSet(qint16 slot);
    // Closes the window once unsaved changes are settled.
    void reject() override;
    // Prints the drawing on one page of the printer the user chooses.
    void DrawingPrint();
    // Opens the report generator on the parts list of the drawing.
    void PartsListCreate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createToolbar();
    QWidget* createPropertiesPanel();
    QWidget* createDrawingTab();
    QWidget* createUserLabelTab();
    QWidget* createPartsListTab();
    void connectPanelEdits();
    // The label's font and position controls show while its label is switched on.
    void showLabelControls(bool visible);
    void observeDesign();
    void showElementList();
    void showCurrentElement();
    void showLabelPosition();
    void showDrawingFields();
    void pagePressed(Qt::MouseButton button, QPointF at);
    void pageMoved(QPointF at);
    void pageReleased();
    void placeSize();
    void showTabs(std::initializer_list<Tab> tabs);
    // Asks for a font starting from `font`; none when the user cancelled.
    std::optional<QFont> askFont(const QFont& font);

    // The commands.
    void newBlankDrawing();
    void copyDrawing();
    void openDrawing();
    void placeBlock();
    void deleteElement();
    void deleteDrawing();
    void pasteElement();
    void showElementInfo();
    void titleBlockFont();

    BlockDesign design_;
    // The controls are being filled from the design: their edits are not the user's.
    bool loading_ = false;
};

// Opens the block designer modal over `owner`.
void BlockBuilderShowModal(QWidget* owner);
