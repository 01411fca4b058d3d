#pragma once
#include <QString>

class QWidget;

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// What the printing of labels needs of the label window it prints from: the window's caption,
// its open label database and its recordset of table A in the window's order, its painting
// switch, its selection, and the selection marks written into the labels before they are
// printed and shown again afterwards.  The label windows implement it.
class LabelPrintSource {
public:
    virtual ~LabelPrintSource() = default;

    virtual QString Caption() const = 0;
    virtual dao::Database& LabelDatabase() = 0;
    virtual dao::Recordset& LabelRecordset() = 0;
    // False suspends the window's painting until it is set true again.
    virtual void SetPaintEnabled(bool enabled) = 0;
    // True when the window has highlighted labels.
    virtual bool RsHasSelected() const = 0;
    // True when the window's recordset has no label.
    virtual bool RecsNone() const = 0;
    // Writes the selection marks LZZPF: -1 on every label, 2 on the highlighted ones, 1 on the
    // current one.  False after a logged failure.
    virtual bool RecordSelStatusSet(bool showProgress) = 0;
    // Highlights again the labels whose mark is 1 or 2 (a window without highlights does nothing).
    virtual bool RecordRestoreSelBMarks() = 0;
};

// The print dialog over `parent`, modal, on the pages of the main window's paper: for a label
// window's labels (`highlighted` of them highlighted, -1 for a window without highlights), or for
// the print queue.
void LabelPrintDialogShow(LabelPrintSource& labels, qint32 highlighted, QWidget* parent);
void LabelPrintQueueShow(QWidget* parent);
