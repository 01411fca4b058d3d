#include "platform/sheets/SheetTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"

int SheetTable::columnCount() const
{
    qsizetype widest = 0;
    for (const QStringList& row : Rows)
        widest = std::max(widest, row.size());
    return int(widest);
}

QStringList SheetTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines << text.mid(start, at - start);
        if (ch == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            ++at;
        start = at + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString SheetDecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1252Decode(bytes);
}

QString SheetTextTableName(const QString& fileName)
{
    QString name = fileName;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name[dot] = u'#';
    return name;
}

namespace {

// Splits comma-separated text into rows of values; quotes group a value's characters.
std::vector<QStringList> CommaRows(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    bool rowHasContent = false;
    const auto endValue = [&] {
        row << value;
        value.clear();
    };
    const auto endRow = [&] {
        endValue();
        if (rowHasContent)
            rows.push_back(row);
        row.clear();
        rowHasContent = false;
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (quoted) {
            if (ch != u'"')
                value += ch;
            else if (at + 1 < text.size() && text.at(at + 1) == u'"')
                value += text.at(++at);
            else
                quoted = false;
            continue;
        }
        if (ch == u'"') {
            quoted = true;
            rowHasContent = true;
        } else if (ch == u',') {
            endValue();
            rowHasContent = true;
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
                ++at;
            endRow();
        } else {
            value += ch;
            rowHasContent = true;
        }
    }
    endRow();
    return rows;
}

}  // namespace

SheetTable SheetReadCommaText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(3044, QStringLiteral("'%1' is not a valid path.").arg(path));
    SheetTable table;
    table.Name = SheetTextTableName(QFileInfo(path).fileName());
    table.Rows = CommaRows(SheetDecodeText(file.readAll()));
    return table;
}
