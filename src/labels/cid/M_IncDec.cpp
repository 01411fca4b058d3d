#include "labels/cid/M_IncDec.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

const std::array<IncDecField, IncDecFieldCount> gIncDecFields = {{
    {"LZZAD", "Cable END A"},
    {"LZZAC", "END A Connector"},
    {"LZZAA", "END A Attributes"},
    {"LZZBD", "Cable END B"},
    {"LZZBC", "END B Connector"},
    {"LZZBA", "END B Attributes"},
    {"LZZC1", "Comment Line 1"},
    {"LZZC2", "Comment Line 2"},
    {"LZZC3", "Comment Line 3"},
    {"LZZC4", "Comment Line 4"},
    {"LZZC5", "Comment Line 5"},
    {"LZZCL", "Cable Length"},
    {"LZZCT", "Cable Type"},
}};

namespace {

// The longest text a stepped field may hold.
constexpr int kFieldLength = 30;

const QString kDigitClass = QStringLiteral("N");
const QString kLetterClass = QStringLiteral("C");
const QString kOtherClass = QStringLiteral("O");

// Run arithmetic is done in 16-bit integers: a result outside their range is an overflow.
int checked16(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw VbError(vbErr::Overflow);
    return value;
}

// Steps a run from its rightmost character to its leftmost.  `step` gets a character's code and
// what enters it (the amount at the rightmost character plus the carry, or minus the borrow),
// returns the new character and leaves what moves on to the next character in `carry`.  The
// carry left after the leftmost character is returned for the caller to use or drop.
template <typename Step>
int stepRun(QString& run, qint16 amount, Step&& step)
{
    int carry = 0;
    for (qsizetype i = run.size() - 1; i >= 0; --i) {
        const int entering = (i == run.size() - 1 ? amount : 0) + carry;
        run[i] = step(run.at(i).unicode(), entering, carry);
    }
    return carry;
}

// One character of a run counted up from `base`, with a carry of whole turns of `radix`.
QChar countUp(int code, int base, int radix, int entering, int& carry)
{
    const int value = checked16(checked16(code - base) + entering);
    carry = value / radix;
    return QChar(base + value % radix);
}

// One character of a run counted down from `top`, with a borrow of whole turns of `radix`.
QChar countDown(int code, int top, int radix, int leaving, int& borrow)
{
    const int value = checked16(checked16(code - top) - leaving);
    borrow = std::abs(value / radix);
    return QChar(top + value % radix);
}

// The class letter of a character.
const QString& charClass(QChar character)
{
    const char16_t code = character.unicode();
    if (code >= u'0' && code <= u'9')
        return kDigitClass;
    if ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z'))
        return kLetterClass;
    return kOtherClass;
}

bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar character) { return character == u' '; });
}

}  // namespace

QString IncAlphaText(const QString& run, qint16 amount)
{
    QString stepped = run;
    stepRun(stepped, amount, [](int code, int entering, int& carry) {
        return countUp(code, code > 'Z' ? 'a' : 'A', 26, entering, carry);
    });
    return stepped;
}

QString DecAlphaText(const QString& run, qint16 amount)
{
    QString stepped = run;
    stepRun(stepped, amount, [](int code, int leaving, int& borrow) {
        return countDown(code, code > 'Z' ? 'z' : 'Z', 26, leaving, borrow);
    });
    return stepped;
}

QString IncNumText(const QString& run, qint16 amount)
{
    QString stepped = run;
    int carry = stepRun(stepped, amount,
                        [](int code, int entering, int& carry) { return countUp(code, '0', 10, entering, carry); });
    // The run grows to the left by what is carried out of it.
    for (; carry > 0; carry /= 10)
        stepped.prepend(QChar(u'0' + carry % 10));
    return stepped;
}

QString DecNumText(const QString& run, qint16 amount)
{
    QString stepped = run;
    stepRun(stepped, amount,
            [](int code, int leaving, int& borrow) { return countDown(code, '9', 10, leaving, borrow); });
    return stepped;
}

QString IncDecPart(const QString& charClass, const QString& run, qint16 amount, qint16 mode)
{
    if (mode == 0 || amount == 0)
        return run;
    const bool up = mode == 1;
    if (charClass == kLetterClass)
        return up ? IncAlphaText(run, amount) : DecAlphaText(run, amount);
    if (charClass == kDigitClass)
        return up ? IncNumText(run, amount) : DecNumText(run, amount);
    return run;
}

bool IncDecText(const QString& text, QString& result, QString& classMap, const IncDecRule& rule)
{
    try {
        if (!rule.RuleEnabled) {
            result = text;
            classMap.clear();
            return true;
        }
        if (isBlank(text)) {
            result = text;
            return true;
        }

        result.clear();
        QString pending;
        int run = 0;
        // Appends the pending run to the result after its rule.
        const auto closeRun = [&] {
            const IncDecRunRule& runRule = rule.Runs[run];
            result += IncDecPart(classMap.right(1), pending, runRule.RunAmount, runRule.RunMode);
            pending.clear();
            ++run;
        };

        // Only the first ten runs are stepped: the scan ends with the character that closes the
        // tenth, and everything after it is copied as it stands.
        qsizetype next = 0;
        while (next < text.size() && run < IncDecRunCount) {
            const QChar character = text.at(next++);
            const QString& charClassLetter = charClass(character);
            if (charClassLetter == kOtherClass) {
                if (!pending.isEmpty())
                    closeRun();
                result += character;
            } else {
                if (!pending.isEmpty() && classMap.right(1) != charClassLetter)
                    closeRun();
                pending += character;
            }
            classMap += charClassLetter;
        }
        if (!pending.isEmpty()) {
            if (run < IncDecRunCount)
                closeRun();
            else
                result += pending;
        }
        for (; next < text.size(); ++next) {
            result += text.at(next);
            classMap += charClass(text.at(next));
        }

        result.truncate(kFieldLength);
        classMap.truncate(kFieldLength);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "IncDecText");
        return false;
    }
}

bool IncDec_RS(dao::Database& db, qint32 key, qint16 slot)
{
    try {
        if (slot < 0 || slot >= qint16(std::size(gSlotIncDec)))
            throw VbError(vbErr::SubscriptOutOfRange);
        const IncDecSettings& rules = gSlotIncDec[slot];
        const dao::RecordsetPtr label =
            db.OpenRecordset(gSQL_SelLabelEnds() + QString::number(key), dao::dbOpenSnapshot);
        label->MoveFirst();
        LabelChange change;
        QStringList assignments;
        for (int field = 0; field < IncDecFieldCount; ++field) {
            QString stepped;
            QString classMap;
            if (!IncDecText(label->Fields(field).Value().toString(), stepped, classMap, rules[field]))
                return false;
            // Written back even when unchanged, so a Null field is stored as an empty text.
            assignments << label->Fields(field).Name() + " = ?";
            change.AssignmentsBound << stepped;
        }
        change.Assignments = assignments.join(", ");
        // The caller tests the stepped label's uniqueness next.
        LabelWriter(db, slot, LabelUniqueRule::Keep).write(change, {key});
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "IncDec_RS");
        return false;
    }
}

void IncDec_ClearEnabled(qint16 slot)
{
    if (slot < 0 || slot >= qint16(std::size(gSlotIncDec)))
        return;
    for (IncDecRule& rule : gSlotIncDec[slot])
        rule.RuleEnabled = 0;
}
