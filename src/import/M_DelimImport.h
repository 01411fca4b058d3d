#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Turning a text file of delimited or fixed-width fields into a comma-separated file in which
// every value is enclosed in double quotes, so that the import reads it like any other
// comma-separated source.

inline constexpr qint32 kDelimModeDelimited = 0;
inline constexpr qint32 kDelimModeFixedWidth = 1;
// The longest line the preview shows, and the most characters a field keeps.
inline constexpr int kDelimMaxLine = 4000;
inline constexpr int kDelimMaxField = 500;
inline constexpr int kDelimCharCount = 256;
inline constexpr int kDelimWidthCount = 500;
inline constexpr int kDelimDefaultChar = 44;   // the comma
inline constexpr int kDelimDefaultWidth = 29;  // width 30

// The settings and results the import window exchanges with the setup dialog; one record for the
// whole run of the program.
struct DelimImportProps {
    QString I_UsrFileName;
    qint32 IO_ImportModeI = 0;
    qint32 IO_DelimCharI = 0;
    qint32 IO_FieldLenI = 0;
    QString O_CSV_SysFileName;
    QString O_CSV_JustFileName;
    qint32 O_RecCount = 0;
    bool O_Cancel = true;
};
extern DelimImportProps gDelimImport;

// The name of the comma-separated file the dialog writes in the data folder.
extern const QString kDelimOutputName;

// Cuts the next field out of the line `ImportS`, from position `StartI` (counted from 1), which
// moves past it; `EndLine` tells that the line had no more field.  A delimited field ends at the
// next `Delim`, except that one wholly enclosed in double quotes is read as its content (a doubled
// quote in it as one, a delimiter in it as text); a fixed-width one is `FieldLen` characters.  At most
// `MaxLen` characters are kept.
QString ImportField(qint32& StartI, qint32 MaxLen, bool& EndLine, qint32 ImportMode, const QString& Delim,
                    qint32 FieldLen, const QString& ImportS);

// The lines of the file worth importing, as they stand: blank ones left out.
QStringList DelimFileLines(const QString& text);

// The preview of the file: "Line nnnn: " and each line; `tooLong` when a line is longer than
// kDelimMaxLine, the preview ending there.
struct DelimPreview {
    QString Text;
    qint32 Count = 0;
    bool TooLong = false;
};
DelimPreview DelimPreviewOf(const QStringList& lines);

// Every line cut into its fields.
std::vector<QStringList> DelimSplit(const QStringList& lines, qint32 mode, const QString& delim, qint32 width);

// The rows as quoted comma-separated lines, each padded with empty values to the widest row.
QByteArray DelimCsvText(const std::vector<QStringList>& rows);

// The delimiter of entry `code` of the delimiter list: the character a file's byte of that code
// reads as (code page 1252, so that 128 is the euro sign).
QString DelimCharOf(int code);

// The text of entry `code` of the delimiter list.
QString DelimCharEntry(int code);
