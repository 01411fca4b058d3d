#pragma once
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QLineEdit;
class QListWidget;
class QWidget;
namespace dao {
class Database;
}

// The type-ahead editors of a label window's connection fields (end A equipment 0, signal 6,
// end B equipment 7): a one-line box `txt_float` over a list `lst_float` of every equipment or
// signal name, both child widgets of the window so that the focus stays in it.  Typing selects
// the first name not less than the text (in the database's text order) and colours the box white
// when the text names that entry ("EXIST") and pink when it does not ("NEW").  Enter applies the
// selected entry, or offers to add the new name and then applies it; a click on an entry applies
// it; Esc closes the editors.
class CLFloatEditors : public QObject {
    Q_OBJECT
public:
    // What the window does with a pick.
    struct Hooks {
        // Ties end 0 or 7 to the equipment.
        std::function<void(int endColumn, qint32 equipPC)> applyEquipment;
        std::function<void(qint32 signalPC)> applySignal;
        // Counts a change (SYNC_Bump) for the other windows of the slot.
        std::function<void(qint32 flags)> bump;
        // Re-reads the window's equipment records, so that its panel finds a new one.
        std::function<void()> equipmentAdded;
    };

    CLFloatEditors(QWidget* host, Hooks hooks);

    // The database the lists are read from and names are added to, and the window's slot.
    void setSource(dao::Database* db, qint16 slot);

    // Opens the editor for field 0, 6 or 7 at `editorRect` with its list at `listRect` (window
    // coordinates) and `startText` in the box; a second request for the field it is open for
    // closes it, and so does any other field.  Nothing opens without `allowUpdate`.
    void FloatersShow(qint16 fieldIndex, bool allowUpdate, const QRect& editorRect, const QRect& listRect,
                      const QString& startText);
    // The text an editor opened by a key typed into its field starts with: the typed character
    // when the editor's key filter lets it through, else `fieldText`.
    static QString TypedStartText(int keyAscii, const QString& fieldText);

    // Hides both; true when either was shown.
    bool FloatersHide();
    bool isOpen() const;
    // The field the open editor belongs to (-1 while closed or filling).
    qint16 openField() const;

    // The list's designed height.
    static int listHeightPixels();

    QLineEdit* txt_float = nullptr;
    QListWidget* lst_float = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList(qint16 fieldIndex);
    void typeAhead();
    void setMatchState(bool exists);
    void enterPressed();
    void addNewAndApply(qint16 field, const QString& name);
    void applyPick(qint16 field, qint32 pc);
    void listClicked();

    Hooks hooks_;
    dao::Database* db_ = nullptr;
    qint16 slot_ = 0;
    bool Float_LoadDisable = false;
};

// Where the editor and its list go over a grid's current cell: one row below it and the list
// under the editor, or, when the list would not fit below, one row above it with the list above
// the editor.  All in window pixels: the grid's rectangle, the current row's top within the grid,
// the row height and the current column's left edge (within the grid) and width.
struct FloatPlacement {
    QRect editor;
    QRect list;
};
FloatPlacement FloatPlaceOverGrid(const QRect& grid, int rowTop, int rowHeight, int colLeft, int colWidth,
                                  int listHeight);
// Under a box: the editor the box's size just under it, the list under the editor.
FloatPlacement FloatPlaceUnderBox(const QRect& box, int listHeight);
