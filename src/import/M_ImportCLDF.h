#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "labelrows/M_NewLabels.h"

// Distribution files ("*.CLD-DF"): one header line and one line per label, each line naming its
// field delimiter and a key digit, every character inside a field stored with its code raised by
// a displacement.  The program only reads them, into the Temp Store.

// The displacement of the character at `position` (from 0) within its field, under key `key`.
int CLDFShift(int key, int position);

// The complete lines of the file's bytes, each byte one character of the same code: a line ends
// once both a carriage return and a line feed were read since the last end, the one that
// completes the pair dropped; what follows the last complete line is no line.
QStringList CLDFLines(const QByteArray& bytes);

// The fields of one line (its leading and trailing blanks removed first), each restored; a field
// counts only once its closing delimiter is read.  None when the line is shorter than 3
// characters, its key is no digit or a restored code falls outside 0 to 255.
std::optional<QStringList> CLDFDecodeLine(const QString& line);

// The header text: field 1 of the header line, at most 200 characters; empty when it holds none.
QString CLDFHeader(const QString& line);

// The label of one decoded line: the fields the format carries, the cable ID composed from its
// parts (or "IMPORT - CID FAILED"), the unique mark 0.
NewLabelRow CLDFLabel(const QStringList& fields);

// How an import of the label lines went: the labels written, and the line (counted from 1, the
// header being line 1) that could not be decoded and ended the import, if any.
struct CLDFImportResult {
    qint32 Imported = 0;
    std::optional<int> StoppedAtLine;
};
// Writes the labels of lines 2 on into the Temp Store, up to the first line that cannot be
// decoded, in one transaction, and counts each for the Temp Store's windows.  Raises when the
// Temp Store cannot take them; nothing is written then.
CLDFImportResult CLDFImport(const QStringList& lines);
