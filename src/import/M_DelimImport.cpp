/*
 * Cuts the lines of a text file into fields and writes them back as quoted comma-separated text.
 * DelimFileLines drops the blank lines, DelimSplit calls ImportField over and over on each line
 * that is left, and DelimCsvText quotes the rows and evens out their length. DelimPreviewOf
 * numbers the same lines for display. In the delimiter list the entry's index is the character
 * code, which DelimCharOf turns into the delimiter and DelimCharEntry into the list text.
 */
#include "import/M_DelimImport.h"

#include <algorithm>
#include <optional>

#include "platform/sheets/SheetTable.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbString.h"

DelimImportProps gDelimImport;

const QString kDelimOutputName = QStringLiteral("_sorvat_delim_export_pre_proc.csv");

namespace {

// A field wholly enclosed in double quotes, from position `StartI` (counted from 1): its content,
// each doubled quote in it read as one, and `StartI` moved past the delimiter after it.  None when
// the field does not start with a quote or text follows its closing quote.
std::optional<QString> QuotedField(qint32& StartI, const QString& Delim, const QString& ImportS)
{
    const auto charAt = [&](qsizetype i) { return i >= 0 && i < ImportS.size() ? ImportS.at(i) : QChar(); };
    const qsizetype open = StartI - 1;
    // With the quote itself as delimiter no field counts as enclosed.
    if (Delim == u"\"" || charAt(open) != u'"')
        return std::nullopt;
    QString content;
    for (qsizetype i = open + 1; i < ImportS.size(); ++i) {
        if (ImportS.at(i) != u'"') {
            content += ImportS.at(i);
            continue;
        }
        if (charAt(i + 1) == u'"') {
            content += u'"';
            ++i;
            continue;
        }
        const qsizetype after = i + 1;
        if (after == ImportS.size()) {
            StartI = qint32(after) + 1;
            return content;
        }
        // Text after the closing quote means the quotes are part of a plain field; StartI is still
        // unmoved, so ImportField cuts the field again at the next delimiter.
        if (Delim.isEmpty() || !QStringView(ImportS).sliced(after).startsWith(Delim))
            return std::nullopt;
        // With "a,b",c from position 1 the closing quote is at index 4 and the comma at 5, so
        // StartI becomes 7, the position of c.
        StartI = qint32(after + Delim.size()) + 1;
        return content;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

QString ImportField(qint32& StartI, qint32 MaxLen, bool& EndLine, qint32 ImportMode, const QString& Delim,
                    qint32 FieldLen, const QString& ImportS)
{
    EndLine = true;
    // A line ending in its delimiter gives no empty last field: "a," sets StartI to 3 after the
    // first field, past the line's 2 characters.
    if (StartI > ImportS.size())
        return QString();
    const qsizetype from = StartI - 1;
    EndLine = false;
    if (ImportMode == kDelimModeFixedWidth) {
        // A FieldLen of 0 would leave StartI where it is and DelimSplit would never reach the end
        // of the line, so the width must be at least 1.
        StartI += FieldLen;
        return ImportS.mid(from, FieldLen).left(MaxLen);
    }
    if (const std::optional<QString> quoted = QuotedField(StartI, Delim, ImportS))
        return quoted->left(MaxLen);
    const qsizetype found = Delim.isEmpty() ? -1 : ImportS.indexOf(Delim, from, Qt::CaseSensitive);
    if (found < 0) {
        StartI = qint32(ImportS.size()) + 1;
        return ImportS.mid(from).left(MaxLen);
    }
    // found counts from 0 and StartI from 1, so + 2 steps over a delimiter of one character, as
    // DelimCharOf gives.
    StartI = qint32(found) + 2;
    return ImportS.mid(from, found - from).left(MaxLen);
}

QStringList DelimFileLines(const QString& text)
{
    QStringList lines;
    // The line is tested trimmed but kept whole, since leading blanks count in a fixed-width line.
    for (const QString& line : SheetTextLines(text))
        if (!Trim(line).isEmpty())
            lines << line;
    return lines;
}

DelimPreview DelimPreviewOf(const QStringList& lines)
{
    DelimPreview preview;
    for (const QString& line : lines) {
        if (line.size() > kDelimMaxLine) {
            preview.TooLong = true;
            return preview;
        }
        ++preview.Count;
        preview.Text +=
            QStringLiteral("Line %1: ").arg(preview.Count, 4, 10, QLatin1Char('0')) + line + QStringLiteral("\r\n");
    }
    return preview;
}

std::vector<QStringList> DelimSplit(const QStringList& lines, qint32 mode, const QString& delim, qint32 width)
{
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    // A delimited line is trimmed before it is cut; a fixed-width line is positional, each of its
    // fields trimmed once cut.
    const bool fixedWidth = mode == kDelimModeFixedWidth;
    for (const QString& line : lines) {
        const QString cut = fixedWidth ? line : Trim(line);
        QStringList fields;
        qint32 start = 1;
        bool endLine = false;
        for (;;) {
            const QString field = ImportField(start, kDelimMaxField, endLine, mode, delim, width, cut);
            if (endLine)
                break;
            fields << (fixedWidth ? Trim(field) : field);
        }
        rows.push_back(fields);
    }
    return rows;
}

QByteArray DelimCsvText(const std::vector<QStringList>& rows)
{
    qsizetype widest = 0;
    for (const QStringList& row : rows)
        widest = std::max(widest, row.size());
    QString text;
    for (const QStringList& row : rows) {
        QStringList quoted;
        // value() gives an empty string past the row's end; a row of a and a row of b"c and d give
        // "a","" and "b""c","d".
        for (qsizetype column = 0; column < widest; ++column)
            quoted << u'"' + QString(row.value(column)).replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString DelimCharOf(int code) { return QString(Cp1252ToChar(quint8(code))); }

QString DelimCharEntry(int code)
{
    const QString hex = QString::number(code, 16).toUpper();
    switch (code) {
    case 8:
        return QStringLiteral("BackSpace (%1)").arg(hex);
    case 9:
        return QStringLiteral("Tab (%1)").arg(hex);
    case 10:
        return QStringLiteral("LineFeed (%1)").arg(hex);
    case 13:
        return QStringLiteral("C/Ret (%1)").arg(hex);
    default:
        break;
    }
    if (code >= 32 && code <= 126)
        return QChar(code) + QStringLiteral(" (%1)").arg(hex);
    return hex;
}
