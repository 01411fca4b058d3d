#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QLineEdit;
class QListWidget;
class QWidget;
namespace dao {
class Database;
}

// A type-ahead editor over a record window's field: a one-line box `txt_float` over a list
// `lst_float` of the names the field can take, both child widgets of the window so that the
// focus stays in it.  Typing selects the first name not less than the text (in the database's
// text order) and colours the box white when the text names that entry ("EXIST") and pink when
// it does not ("NEW").  Enter picks the selected entry, or hands the new name to the window; a
// click on an entry picks it; Esc closes the editor.  However it closes, the keys go back to the
// control that had them when it opened, so typing goes on where it left off.  A window says which
// fields it serves, where their names come from and what a pick does.
class FloatEditor : public QObject {
    Q_OBJECT
public:
    // `logSource` names a failure to read the names in the log.
    FloatEditor(QWidget* host, QString logSource);

    // The database the names are read from.
    void setDatabase(dao::Database* db) { db_ = db; }

    // Opens the editor for field `fieldIndex` at `editorRect` with its list at `listRect` (window
    // coordinates) and `startText` in the box; a second request for the field it is open for
    // closes it, and so does any other field.  Nothing opens without `allowUpdate` or for a field
    // the window does not serve.
    void FloatersShow(qint16 fieldIndex, bool allowUpdate, const QRect& editorRect, const QRect& listRect,
                      const QString& startText);
    // The text an editor opened by a key typed into its field starts with: the typed character
    // when the editor's key filter lets it through, else `fieldText`.
    static QString TypedStartText(int keyAscii, const QString& fieldText);
    // Whether a key that reaches a served field opens its editor: a character, Backspace, Enter
    // or a paste.  A command key (Ctrl and a letter whose menu item is off, as Ctrl+S with nothing
    // to save) opens nothing.
    static bool OpensOnKey(int keyAscii);

    // Hides both, the focus handed back to the control the editor was opened from; true when
    // either was shown.
    bool FloatersHide();
    // Closes the editor as Enter does: the name in the box is picked, or offered as a new one.
    void FloatersApply();
    bool isOpen() const;
    // The field the open editor belongs to (-1 while closed or filling).
    qint16 openField() const;

    // The list's designed height.
    static int listHeightPixels();

    QLineEdit* txt_float = nullptr;
    QListWidget* lst_float = nullptr;

protected:
    // Where the names of a served field come from: a query whose rows hold the name in column
    // `nameField` and the key in G_TZZPC, and the key the list starts on (-1 for none).
    struct NameSource {
        QString sql;
        QString nameField;
        qint32 startKey = -1;
    };
    virtual bool servesField(qint16 fieldIndex) const = 0;
    virtual NameSource namesOf(qint16 fieldIndex) const = 0;
    // Entry `key` of field `fieldIndex` was picked, by a click (`clicked`, the editor still shown)
    // or by Enter (the editor already hidden).
    virtual void picked(qint16 fieldIndex, qint32 key, bool clicked) = 0;
    // Enter on a name the list does not hold (never empty); the editor is still shown.
    virtual void newNameEntered(qint16 fieldIndex, const QString& name) = 0;

    dao::Database* database() const { return db_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the names of a field into the list; the most characters their field holds (0: no
    // limit known).
    int fillList(qint16 fieldIndex);
    void typeAhead();
    void setMatchState(bool exists);
    void enterPressed();
    void listClicked();

    QString logSource_;
    dao::Database* db_ = nullptr;
    QPointer<QWidget> opener_;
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
