/*
 * Keeps typed settings as text under one application and section and converts them on the way in
 * and out. The number and flag readers trap conversion failures, report them with the key and the
 * stored text, and fall back to the caller's default. The typed savers all end in the one that
 * takes text. The rounding at the end shares nothing with the settings.
 */
#include "core/data/M_Misc.h"

#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "platform/vb/Registry.h"
#include "platform/vb/VbConvert.h"

namespace {

const QString kAppName = QStringLiteral("Ws2info");
const QString kSection = QStringLiteral("WSV2Data");
const QString kGetSource = QStringLiteral("XSettingGet");

QString storedText(const QString& key) { return GetSetting(kAppName, kSection, key); }

// The target type picks the conversion at compile time: the text 40000 overflows as qint16 but
// converts as qint32.
template <SettingNumber T>
T toNumber(const QString& text)
{
    if constexpr (std::same_as<T, qint16>)
        return CInt(text);
    else if constexpr (std::same_as<T, qint32>)
        return CLng(text);
    else
        return CSng(text);
}

bool toFlag(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    // Any nonzero number is true, so "-1" and "0.5" are too. Text of blanks alone is trimmed to
    // nothing, matches no branch and ends in the type mismatch.
    if (IsNumeric(word))
        return CDbl(word) != 0;
    throw VbError(vbErr::TypeMismatch);
}

qint16 truncateToInt16(float value)
{
    const float whole = std::trunc(value);
    // The range is tested before the cast, because converting a float outside the range of qint16
    // is undefined in C++.
    if (whole < -32768.0f || whole > 32767.0f)
        throw VbError(vbErr::Overflow);
    return qint16(whole);
}

// Reports a stored value that cannot be taken, naming its key and what it holds.
void reportSetting(const std::exception& error, const QString& key)
{
    const auto* trapped = dynamic_cast<const VbError*>(&error);
    if (!trapped) {
        ELogTrapped(error, kGetSource);
        return;
    }
    ELogFailure(trapped->Number, trapped->Description + " in the setting \"" + key + "\" (" + storedText(key) + ")",
                kGetSource);
}

}  // namespace

template <SettingNumber T>
T XSettingGet(const QString& key, T defaultValue, std::type_identity_t<T> minimum, std::type_identity_t<T> maximum)
{
    try {
        const QString text = storedText(key);
        // Missing or non-numeric text gives the default without a report; only numeric text gets
        // as far as a conversion that can fail.
        if (!IsNumeric(text))
            return defaultValue;
        const T value = toNumber<T>(text);
        // A value outside the range is replaced, not clamped: with default 1 and range 0 to 3, a
        // stored 7 gives 1.
        return (value >= minimum && value <= maximum) ? value : defaultValue;
    } catch (const std::exception& error) {
        reportSetting(error, key);
        return defaultValue;
    }
}

// The template's body is in this file only, so other files can link to just these three types.
template qint16 XSettingGet<qint16>(const QString&, qint16, qint16, qint16);
template qint32 XSettingGet<qint32>(const QString&, qint32, qint32, qint32);
template float XSettingGet<float>(const QString&, float, float, float);

QString XSettingGet(const QString& key, const QString& defaultValue)
{
    const QString text = storedText(key);
    return text.isEmpty() ? defaultValue : text;
}

QString XSettingGet(const QString& key, const char* defaultValue) { return XSettingGet(key, QString(defaultValue)); }

bool XSettingGet(const QString& key, bool defaultValue)
{
    try {
        const QString text = storedText(key);
        return text.isEmpty() ? defaultValue : toFlag(text);
    } catch (const std::exception& error) {
        reportSetting(error, key);
        return defaultValue;
    }
}

void XSettingSave(const QString& key, const QString& value) { SaveSetting(kAppName, kSection, key, value); }

// Without this overload a string literal would choose the bool one, since pointer to bool is a
// built-in conversion and ranks above the one to QString.
void XSettingSave(const QString& key, const char* value) { XSettingSave(key, QString(value)); }

void XSettingSave(const QString& key, qint32 value) { XSettingSave(key, QString::number(value)); }

void XSettingSave(const QString& key, float value) { XSettingSave(key, CStr(value)); }

void XSettingSave(const QString& key, bool value) { XSettingSave(key, QString(value ? "True" : "False")); }

qint16 XRoundHalfUp(float value)
{
    const qint16 whole = truncateToInt16(value);
    // Ten times the value must fit 16 bits as well, hence the limit at 3276.8. For 2.49 this gives
    // 24 / 10 = 2.4, which is 0.4 from 2, so 2 stays; 2.5 is 0.5 away and moves up to 3.
    const float oneDecimal = float(truncateToInt16(value * 10.0f)) / 10.0f;
    return std::fabs(float(whole) - oneDecimal) < 0.5f ? whole : qint16(whole + 1);
}
