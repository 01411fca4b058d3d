#pragma once
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/BoundField.h"
#include "platform/vb/VbError.h"

// The actions a data control's Validate event reports, and the answers of its Error event.
namespace vb {
inline constexpr int vbDataActionCancel = 0;
inline constexpr int vbDataActionMoveFirst = 1;
inline constexpr int vbDataActionMovePrevious = 2;
inline constexpr int vbDataActionMoveNext = 3;
inline constexpr int vbDataActionMoveLast = 4;
inline constexpr int vbDataActionFind = 8;
inline constexpr int vbDataActionBookmark = 9;
inline constexpr int vbDataErrContinue = 0;
inline constexpr int vbDataErrDisplay = 1;
}  // namespace vb

// A data control: it opens `DatabaseName` and a recordset over `RecordSource`, shows the current
// record in its bound controls and moves with its arrow buttons or its recordset.  Before every
// move it raises Validate (action, save): the handler can cancel the move (action 0) or drop the
// user's changes (save 0); otherwise changed bound fields are saved into the record.  After a
// move it raises Reposition.  A failure to open or to save raises Error (the error, with its number
// and its own description, and the response); left at vbDataErrDisplay, the error's text is shown
// in a message box.
class DataControl : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    QString DatabaseName;
    QString RecordSource;
    QString Connect;
    bool ReadOnly = false;
    bool Exclusive = false;
    int RecordsetType = dao::dbOpenDynaset;
    // Opens `DatabaseName` (name, exclusive, read-only) when the control needs its database; the
    // workspace opens it when none is given.
    std::function<dao::DatabasePtr(const QString&, bool, bool)> DatabaseOpener;

    QString Caption() const { return caption_->text(); }
    void setCaption(const QString& caption) { caption_->setText(caption); }

    // Opens (again) the database and the recordset and shows the first record, or with
    // `criteria` (a Jet WHERE expression) the first record that meets them: the controls hear of
    // that record alone.  Without a match the first record is shown; faulty criteria raise Error
    // and leave the first record shown.
    void Refresh(const QString& criteria = QString());
    dao::RecordsetPtr Recordset() const { return recordset_; }
    // Shows another recordset (of the same database) in the bound controls.
    void setRecordset(const dao::RecordsetPtr& recordset);
    dao::DatabasePtr Database() const { return database_; }

    // Saves the bound controls' changes into the current record without a Validate event.
    void UpdateRecord();
    // Shows the current record again, dropping the bound controls' changes.
    void UpdateControls();

    // Binds `control` to field `dataField`; the control shows the current record from now on.
    BoundField* bind(QWidget* control, const QString& dataField);

signals:
    void Validate(int& action, int& save);
    void Reposition();
    void Error(const VbError& error, int& response);

private:
    bool aboutToMove(int action);
    void moved();
    bool boundFieldsChanged() const;
    bool saveBoundFields();
    void reportError(const VbError& error);
    void watch(const dao::RecordsetPtr& recordset);
    // The recordset of the source, on the first record that meets `criteria` (when given).
    dao::RecordsetPtr openRecordset(const QString& criteria);
    void move(int action);

    QLabel* caption_ = nullptr;
    dao::DatabasePtr database_;
    dao::RecordsetPtr recordset_;
    std::vector<BoundField*> bound_;
};
