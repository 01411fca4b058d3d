/*
 * Guards a number box at two moments. During editing, the validator turns away digits that make
 * too large a number, and the rejection signal leads to a beep and a status text. CID_TextNumCheck
 * judges the text present when it is called and replaces a non-numeric one with 0.
 */
#include "labels/cid/M_CIDNumCheck.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "core/M_XScreen.h"
#include "core/data/StatusLine.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbConvert.h"

namespace {

const QString kNumberMessage = QStringLiteral("Cable ID Field Must Be Number (0 to 999999999)");
const QString kRangeMessage =
    QStringLiteral("Cable ID Number out of range (0 to %1): not taken").arg(std::numeric_limits<qint32>::max());

// Refuses a text of digits whose number the field cannot hold; any other text is left to the
// box's own key filter and its check on leaving.
class CableNumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        const QString digits = input.trimmed();
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch.isDigit(); }))
            return Acceptable;
        bool ok = false;
        const qulonglong number = digits.toULongLong(&ok);
        // Digits too many even for 64 bits leave ok false and are refused too; 2147483647 passes,
        // 2147483648 does not.
        return ok && number <= qulonglong(std::numeric_limits<qint32>::max()) ? Acceptable : Invalid;
    }
};

}  // namespace

void CID_TextNumCheck(QLineEdit* box)
{
    if (IsNumeric(box->text()))
        return;
    XPrompt(true, kNumberMessage);
    box->setText(QStringLiteral("0"));
}

void CID_GuardNumberBox(QLineEdit* box)
{
    // setValidator takes no ownership, so the box is made the parent. Call this once per box: a
    // second call would connect a second handler.
    box->setValidator(new CableNumberValidator(box));
    QObject::connect(box, &QLineEdit::inputRejected, box, [] {
        Beep();
        ShowPromptText(kRangeMessage);
    });
}
