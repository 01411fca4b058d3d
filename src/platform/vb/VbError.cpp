/*
 * Maps run-time error numbers to their message texts. The one-argument constructor takes its
 * Description from that table, so code that throws gives only the number.
 */
#include "platform/vb/VbError.h"

#include <QHash>

VbError::VbError(qint32 number) : Number(number), Description(VbErrorText(number)) {}

QString VbErrorText(qint32 number)
{
    // Built once, on the first call, and shared by later calls. Each number may stand here only
    // once, as it is the hash key.
    static const QHash<qint32, QString> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {394, "Property is write-only"},
        {32755, "Cancel was selected."},
    };
    const auto found = texts.constFind(number);
    // A number without an entry, such as 1000, still gets a usable text, so building a VbError
    // does not fail on it.
    return found != texts.constEnd() ? *found : QStringLiteral("Application-defined or object-defined error");
}
