/*
 * Shows the text of one library block in a read-only dialog. The owner fills IRs, ISQL, IElemFld
 * and IElemName before showing it, because the first show runs the search and puts either the
 * found text or a notice into Txt_Info.
 */
#include "designtools/designer/FM_BlkEleInfo.h"

#include <QBoxLayout>
#include <QPlainTextEdit>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "platform/ui/Twips.h"

namespace {
const QString kCaption = QStringLiteral("Viewing Element: ");
}

FM_BlkEleInfo::FM_BlkEleInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_BlkEleInfo"));
    setWindowTitle(kCaption);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    setFixedSize(TwipsToPixelsX(5580), TwipsToPixelsY(4860));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Txt_Info = new QPlainTextEdit(this);
    Txt_Info->setObjectName(QStringLiteral("Txt_Info"));
    Txt_Info->setReadOnly(true);
    Txt_Info->setFrameShape(QFrame::NoFrame);
    Txt_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Txt_Info);
}

void FM_BlkEleInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    XFormCentre(this);
    // The dialog is centred at each show but searches only at the first, so new criteria set later
    // are not looked up.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void FM_BlkEleInfo::Form_Activate()
{
    // An exception from the recordset is logged and goes no further; the dialog stays open with
    // whatever was set before it.
    try {
        IRs->MoveFirst();
        if (DBOkToGetRecord(IRs.get())) {
            IRs->FindFirst(ISQL);
            if (!IRs->NoMatch()) {
                Txt_Info->setPlainText(IRs->Fields(IElemFld).Value().toString());
                setWindowTitle(IElemName);
                return;
            }
        }
        // Reached both when there is no record to read and when the criterion matches none.
        setWindowTitle(kCaption + IElemName);
        Txt_Info->setPlainText(QStringLiteral("No Information available: ") + IElemName);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("Form_Activate - fm_eleinfo"));
    }
}
