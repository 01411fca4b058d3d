#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

#include "schematic/model/M_SchemFinder.h"

class F_Schematic;
class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The schematic window's floating tool window: an equipment or cable finder (a sorted list of
// every equipment or cable with a find box that jumps through it) or an information window of
// the selected equipment or cable.  Picking a finder item takes the drawing to it.
class ff_ecprops : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 IMode MEMBER IMode)
public:
    explicit ff_ecprops(F_Schematic* owner);
    ~ff_ecprops() override;

    QPointer<F_Schematic> IMyRef;
    qint16 IMyIndex = 0;
    qint32 IMode = 0;  // 0 equipment finder, 1 cable finder, 2 equipment information, 3 cable information

    // Fills the finder list, sorted by text without regard to case.
    void setItems(const SchemFinderItems& items);
    void FinderDrv(bool forward);
    void Form_Activate();

    QLineEdit* txt_find = nullptr;
    std::array<QPushButton*, 2> cmd_move{};
    QListWidget* lst_finder = nullptr;
    FlexGrid* VSFG_Info = nullptr;
    QWidget* sspan_bottom = nullptr;
    QLabel* lbl_autoload = nullptr;
    QComboBox* cmb_LoadMode = nullptr;
    QPushButton* cmd_Action = nullptr;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControls();
    void picked();

    qint32 searchPosition_ = -1;
    bool selecting_ = false;
    int rowBeforePress_ = -1;  // the list's current row when the mouse was last pressed on it
    bool placed_ = false;
};

// Creates the window's floater hidden (action 0), creates and shows it (1), hides it (2) or
// unloads it (3).  False after a logged failure.
bool FloaterDisplayControl(F_Schematic& window, qint32 action);
