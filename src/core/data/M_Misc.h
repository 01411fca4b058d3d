#pragma once
#include <QString>
#include <concepts>
#include <type_traits>

// Typed access to the program-wide settings (application "Ws2info", section "WSV2Data") and a
// rounding helper.

template <typename T>
concept SettingNumber = std::same_as<T, qint16> || std::same_as<T, qint32> || std::same_as<T, float>;

// The stored number when it is numeric, fits the default's type and lies within minimum and
// maximum (inclusive); otherwise the default.  Integers round a fraction half to even.  A number
// beyond the type's range is also reported, naming the key and the stored text (source
// "XSettingGet").  The default's type decides:
// XSettingGet("ebm", qint16(3), 0, 3).
template <SettingNumber T>
T XSettingGet(const QString& key, T defaultValue, std::type_identity_t<T> minimum, std::type_identity_t<T> maximum);
// The stored text, or the default when it is empty or missing.
QString XSettingGet(const QString& key, const QString& defaultValue);
QString XSettingGet(const QString& key, const char* defaultValue);
// True or False in any letter case, or a number (0 is false); the default when empty or missing.
// Any other text is reported and gives the default.
bool XSettingGet(const QString& key, bool defaultValue);
// Numbers need their range; no other types are stored.
template <typename T>
T XSettingGet(const QString& key, T defaultValue) = delete;

// Writes the value's text: numbers as CStr writes them, flags as True or False.
void XSettingSave(const QString& key, const QString& value);
void XSettingSave(const QString& key, const char* value);
void XSettingSave(const QString& key, qint32 value);
void XSettingSave(const QString& key, float value);
void XSettingSave(const QString& key, bool value);

// Rounds half up by the first decimal digit only (2.44 -> 2, 2.5 -> 3, 2.49 -> 2).  Throws the
// Overflow VbError from 3276.8 upwards.
qint16 XRoundHalfUp(float value);
