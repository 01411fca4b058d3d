#pragma once
#include <functional>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <array>

#include "core/M_SlotForms.h"
#include "core/data/M_Sync.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "stock/M_CLTypes.h"

class ChildMenuStates;
class LayoutCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Layout Editor": the layouts of one database listed, and the current one edited element by
// element in the property panel and on the canvas, which previews it on a label of stock
// "KT7-W".  Changes stay in memory until saved: by the Save command, or without a question when
// the user changes rows, switches edit mode, starts a new layout or closes the window.  System
// layouts (CLASSIC) are shown but cannot be changed.
class F_Layout : public SlotWindow {
    Q_OBJECT
public:
    F_Layout();
    ~F_Layout() override;

    void SlotWindowLoad() override;
    void SetMenuBar() override;
    // The NoteIt command for the layout of the list's current row.
    bool NI_CMds(qint16 showMenu) override;

    // What the window holds of the current layout (for its tests and the panel).
    const LayoutLines& lines() const { return lines_; }
    const LayoutGraphic& graphic() const { return graphic_; }
    const QImage& logo() const { return logoImage_; }
    qint16 currentElement() const { return current_; }
    bool modified() const { return modified_; }
    bool editMode() const { return editMode_; }
    // The record identifier of the current list row; 0 when none.
    qint32 currentKey() const;
    QString currentName() const;

    // The "..." choice `choice` (index into the popup's captions) for property row `row`, as if
    // it had been picked from the popup; -1 is a dismissed popup.
    void optionChosen(int row, qint16 choice);
    // The option list's item `index` chosen for property row `row`.
    void optionListChosen(int row, int index);
    // Copies the current layout into the database of slot `target`, as "Copy current To" does
    // once the target is chosen.
    void copyLayoutTo(qint16 target);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction.
    void buildList();
    void buildPanel();
    void buildPreview();
    void buildViewChoice();
    void buildHelpButton();
    void buildPositionReadout();
    void buildCanvas();
    void buildRuler();
    void buildTestBox();
    void buildHint();
    void openRows();

    // The list and the row in memory.
    void reloadList(qint32 keyToSelect);
    void rowChanged();
    bool moveToKey(qint32 key);
    void showNameInList(const QString& name);
    bool save();
    bool saveRow();
    void discardChanges();
    void reactivated();
    void refreshStates();
    bool isUserLayout() const;
    bool editable() const;
    void setModified();

    // Layout commands.
    void addCopy(qint32 sourceKey, const QString& sourceName);
    void copyToOtherDatabase();
    void deleteLayout();
    // The Record commands the window answers: save, undo, allow editing, add new or copy, copy
    // to another database, delete.
    void registerCommands();
    // A command that changes the state of the menus; they are set again after it.
    void thenMenus(const std::function<void()>& run);
    void toggleEditMode();
    void addNewOrCopy(bool copy);
    void nameTyped(const QString& text);

    // The property panel.
    void applyPanelEnabled();
    void selectElement(int index);
    void fillPanel(const LayoutLine& line);
    void propertyClicked(int row);
    void showOptionList(int row, const QStringList& items, const QList<int>& codes, int selectedCode);
    void optionButtonClicked();
    void changeFont();
    void refreshAfterChange();
    void editColourBand();
    void loadLogo();
    void deleteLogo();
    void showLogoButtons();

    // The canvas.
    void paintLayout(QPainter& painter);
    void showPosition();
    void canvasPressed(QPointF at);
    void canvasMoved(QPointF at);
    void canvasReleased();
    void toggledViewChosen();
    void testTextChanged(const QString& text);

    ChildMenuStates* states_ = nullptr;
    dao::DatabasePtr db_;
    dao::RecordsetPtr rows_;

    LayoutLines lines_{};
    LayoutGraphic graphic_;
    BandColours colours_{};
    QByteArray logoBytes_;
    QImage logoImage_;
    bool logoChanged_ = false;
    std::array<QString, LayElementCount> testTexts_;
    qint16 current_ = -1;
    LabelTypeDim stock_;
    float originX_ = 100;
    float originY_ = 0;
    bool modified_ = false;
    bool editMode_ = false;
    bool hasCurrent_ = false;
    bool toggled_ = false;
    qint32 classicKey_ = 0;
    QString rememberedName_;
    qint32 rowKey_ = 0;  // the row the layout in memory was read from
    bool nameChanged_ = false;
    SyncCounters counters_;
    bool filling_ = false;
    bool loadingRow_ = false;

    // Dragging on the canvas: 0 idle, 2 pressed on something that moves, 1 moving.
    qint16 dragState_ = 0;
    bool dragElement_ = false;
    QPointF lastMouse_;
    QRectF dragBox_;

    QTableWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* field_ = nullptr;
    std::array<QLabel*, 24> cells_{};
    QComboBox* options_ = nullptr;
    QPushButton* optionButton_ = nullptr;
    int optionRow_ = -1;
    std::array<QPushButton*, 3> actions_{};
    std::array<QRadioButton*, 2> views_{};
    QWidget* info_ = nullptr;
    std::array<QLabel*, 5> position_{};
    QLabel* toggledLabel_ = nullptr;
    LayoutCanvas* canvas_ = nullptr;
    QLineEdit* test_ = nullptr;
};
