#include "import/M_DelimImport.h"

#include <algorithm>

#include "platform/sheets/SheetTable.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbString.h"

DelimImportProps gDelimImport;

const QString kDelimOutputName = QStringLiteral("_sorvat_delim_export_pre_proc.csv");

QString ImportField(qint32& StartI, qint32 MaxLen, bool& EndLine, qint32 ImportMode, const QString& Delim,
                    qint32 FieldLen, const QString& ImportS)
{
    EndLine = true;
    if (StartI > ImportS.size())
        return QString();
    const qsizetype from = StartI - 1;
    EndLine = false;
    if (ImportMode == kDelimModeFixedWidth) {
        StartI += FieldLen;
        return ImportS.mid(from, FieldLen).left(MaxLen);
    }
    const qsizetype found = Delim.isEmpty() ? -1 : ImportS.indexOf(Delim, from, Qt::CaseSensitive);
    if (found < 0) {
        StartI = qint32(ImportS.size()) + 1;
        return ImportS.mid(from).left(MaxLen);
    }
    StartI = qint32(found) + 2;
    return ImportS.mid(from, found - from).left(MaxLen);
}

QStringList DelimFileLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : SheetTextLines(text)) {
        const QString trimmed = Trim(line);
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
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
    for (const QString& line : lines) {
        QStringList fields;
        qint32 start = 1;
        bool endLine = false;
        for (;;) {
            const QString field = ImportField(start, kDelimMaxField, endLine, mode, delim, width, line);
            if (endLine)
                break;
            fields << field;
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
