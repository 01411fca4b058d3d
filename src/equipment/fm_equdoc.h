#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QListWidget;
class QToolBar;

// The documents of one equipment: the user views, adds, edits and deletes file paths and web
// addresses as the slot's rights allow.  On closing, a changed list is offered for saving; only
// then does IODocStr take the edited list.
class fm_equdoc : public QDialog {
    Q_OBJECT
public:
    explicit fm_equdoc(QWidget* parent = nullptr);

    // Set before the dialog is shown; IODocStr is read after it has closed.
    QString ICaption;
    qint16 IMyIndex = 0;
    QString IODocStr;

    // Opens a document (a file path or a web address) with the desktop's own handler; false
    // when nothing could open it.
    static std::function<bool(const QString&)> OpenDocument;

    // Enables the toolbar's buttons from the list, the selection and the slot's rights.
    void TBar_Init();
    void tbar_main_ButtonClick(const QString& key);
    QStringList entries() const;

    QToolBar* tbar_main = nullptr;
    QListWidget* lst_docco = nullptr;
    std::map<QString, QAction*> buttons;  // VIEW, NEW, EDIT, SAVE, DEL, HELP

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void viewEntry();
    void newEntry();
    void editEntry();
    void deleteEntry();
    void appendEntry(const QString& entry);
    bool selected() const;

    bool loaded_ = false;
    bool closing_ = false;
};
