#pragma once
#include <QString>
#include <exception>

// A trapped run-time error: the number and the standard message text that the failure
// convention copies into the shared error record.
struct VbError : std::exception {
    qint32 Number = 0;
    QString Description;

    VbError(qint32 number, QString description) : Number(number), Description(std::move(description)) {}
    explicit VbError(qint32 number);
    const char* what() const noexcept override { return "VbError"; }
};

// The standard message text of a run-time error number ("Overflow" for 6 ...).
QString VbErrorText(qint32 number);

namespace vbErr {
inline constexpr qint32 InvalidProcedureCall = 5;
inline constexpr qint32 Overflow = 6;
inline constexpr qint32 SubscriptOutOfRange = 9;
inline constexpr qint32 DivisionByZero = 11;
inline constexpr qint32 TypeMismatch = 13;
inline constexpr qint32 BadFileNameOrNumber = 52;
inline constexpr qint32 FileNotFound = 53;
inline constexpr qint32 FileAlreadyOpen = 55;
inline constexpr qint32 FileAlreadyExists = 58;
inline constexpr qint32 PermissionDenied = 70;
inline constexpr qint32 PathFileAccessError = 75;
inline constexpr qint32 PathNotFound = 76;
inline constexpr qint32 ObjectVariableNotSet = 91;
inline constexpr qint32 InvalidPatternString = 93;
inline constexpr qint32 InvalidUseOfNull = 94;
inline constexpr qint32 CancelError = 32755;
}  // namespace vbErr
