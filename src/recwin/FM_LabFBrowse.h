#pragma once
#include <QDialog>
#include <array>

#include "platform/dao/Recordset.h"

class QLineEdit;
class QListWidget;
class QPushButton;
namespace dao {
class Database;
}

// The field-value browser: the rows of a query listed a page at a time, a typed prefix found in
// the page, and the chosen value (and the record identifier of its row) returned.
class FM_LabFBrowse : public QDialog {
    Q_OBJECT
public:
    explicit FM_LabFBrowse(QWidget* parent = nullptr);

    // Inputs, set before the dialog is shown.
    QString ITitle;
    dao::Database* Idb = nullptr;
    QString ISQL;
    qint16 INumEntries = 1500;
    QString IFldName;
    bool IGetPC = false;
    QString IPCFldName;
    bool IShowOkButton = true;
    // Outputs.
    QString ONewString;
    qint32 ONewPC = 0;
    bool OCancel = true;

    QLineEdit* txt_search = nullptr;
    QListWidget* Lst_FieldDat = nullptr;
    std::array<QPushButton*, 4> Cmd_Action{};  // Ok, Cancel, Page Up, Page Down

    // Opens the query and lists the first page (the first showing does it once).
    void loadRows();
    // Lists the next page, or the one before.
    void fillPage(bool forward);
    // Selects the first item of the page that begins with `text`, letter case aside.
    void search(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ok();
    void updateOk();

    dao::RecordsetPtr rs_;
    qint32 total_ = 0;
    bool loaded_ = false;
};
