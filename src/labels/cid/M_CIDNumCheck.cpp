#include "labels/cid/M_CIDNumCheck.h"

#include <QLineEdit>

#include "core/M_XScreen.h"
#include "platform/vb/VbConvert.h"

namespace {

const QString kNumberMessage = QStringLiteral("Cable ID Field Must Be Number (0 to 999999999)");

}  // namespace

void CID_TextNumCheck(QLineEdit* box)
{
    if (IsNumeric(box->text()))
        return;
    XPrompt(true, kNumberMessage);
    box->setText(QStringLiteral("0"));
}
