/*
 * Opens either the print queue or the print dialog. For the dialog, the label window is wrapped in
 * an adapter that answers the dialog's questions from the window's data control and selection,
 * asking the window afresh on each call.
 */
#include "labels/base/LabelsPrint.h"

#include "labels/base/M_LabelCmds.h"
#include "labels/base/M_LabelSelect.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "printing/LabelPrintSource.h"
#include "platform/ui/DBGrid.h"

namespace {

// A label window as the printing of labels sees it.
class LabelWindowPrintSource : public LabelPrintSource {
public:
    explicit LabelWindowPrintSource(LabelWindow& window) : window_(window) {}

    QString Caption() const override { return window_.windowTitle(); }
    dao::Database& LabelDatabase() override { return *window_.dat_labs()->Database(); }
    dao::Recordset& LabelRecordset() override { return *window_.dat_labs()->Recordset(); }
    void SetPaintEnabled(bool enabled) override { window_.setUpdatesEnabled(enabled); }
    bool RsHasSelected() const override { return LabelSelectionOf(window_).RsHasSelected(); }
    bool RecsNone() const override { return LabelSelectionOf(window_).recsNone; }
    bool RecordSelStatusSet(bool showProgress) override
    {
        return ::RecordSelStatusSet(LabelSelectionOf(window_), showProgress);
    }
    bool RecordRestoreSelBMarks() override
    {
        // A window without a highlight list has nothing to restore, which counts as success.
        return !window_.selBookmarks() || ::RecordRestoreSelBMarks(LabelSelectionOf(window_));
    }

private:
    LabelWindow& window_;
};

}  // namespace

void LabelsPrintStart(QWidget* source, bool queueMode)
{
    if (queueMode) {
        LabelPrintQueueShow(source);
        return;
    }
    auto* window = qobject_cast<LabelWindow*>(source);
    // The adapter dereferences the database and recordset unchecked, so both must exist before it
    // is built.
    if (!window || !window->dat_labs() || !window->dat_labs()->Database() || !window->dat_labs()->Recordset())
        return;
    LabelWindowPrintSource labels(*window);
    // -1 says the window keeps no highlight list at all, while 0 is a list with no row
    // highlighted.
    const qint32 highlighted = window->selBookmarks() ? window->selBookmarks()->Count() : -1;
    LabelPrintDialogShow(labels, highlighted, window);
}
