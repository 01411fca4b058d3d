#include "labels/view/Placeholders.h"

#include "core/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/view/M_LabelCmds.h"
#include "platform/ui/DataControl.h"

namespace {

// Moves the view to label `key` when it has it; false when it does not.
bool LabelMoveTo(LabelWindow& view, qint32 key)
{
    const dao::RecordsetPtr rs = view.dat_labs()->Recordset();
    if (!rs || rs->RecordCount() == 0)
        return false;
    const dao::RecordsetPtr clone = rs->Clone();
    clone->FindFirst("G_TZZPC = " + QString::number(key));
    if (clone->NoMatch())
        return false;
    rs->setBookmark(clone->Bookmark());
    return true;
}

}  // namespace

void ScreenTwipsInit() {}

void Rept_Show(const QString&, qint16, const QString&, const QString&, const QString&, const QString&,
               const QString&, QWidget*)
{
}
void UniqueOptionsShow(qint16) {}
void IncDecOptionsShow(const dao::RecordsetPtr&) {}
void UniqueFailShow(qint32) {}
bool NI_MenuDriver(qint16, bool, qint32, qint16)
{
    return false;
}
void NI_GotoRecord(LabelWindow&, const QString&) {}
void NI_GotoKeySet(qint16, qint32) {}
bool CCDB_Browse(qint16, QString&, bool&)
{
    return false;
}
bool LabelGoto(qint16, LabelWindow&)
{
    return true;
}
bool SearchSortDriver(LabelWindow&)
{
    return true;
}
void LabelLocatePC(LabelWindow& view)
{
    qint32& pending = gDBSlots[view.IMyIndex].LabelLocatePending;
    const qint32 key = pending;
    pending = -1;
    if (key >= 1 && !LabelMoveTo(view, key))
        XPrompt(true, "Unable to locate Cable");
}
void LabelLocatePCQuiet(LabelWindow& view)
{
    const qint16 other = view.MyFType == kKindSingleLabel ? 20 : 19;
    if (gSlotForms[view.IMyIndex].entry(other == 20 ? kKindLabelGrid : kKindSingleLabel)->data()) {
        MatchView(other, view);
        return;
    }
    qint32& last = gDBSlots[view.IMyIndex].LLABPC;
    if (last >= 1 && !view.editState().RecsNone) {
        LabelMoveTo(view, last);
        last = -1;
    }
}
