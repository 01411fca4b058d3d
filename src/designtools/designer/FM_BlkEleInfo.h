#pragma once
#include <QDialog>

#include "platform/dao/Recordset.h"

class QPlainTextEdit;

// The information text of a library block, found by a criterion in a library recordset.
class FM_BlkEleInfo : public QDialog {
    Q_OBJECT
public:
    explicit FM_BlkEleInfo(QWidget* owner);

    // In.
    QString ISQL;      // the criterion that finds the block
    QString IElemFld;  // the field holding its text
    QString IElemName;
    dao::RecordsetPtr IRs;

    QPlainTextEdit* Txt_Info;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    bool activated_ = false;
};
