#include "platform/sheets/SheetTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <optional>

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

namespace {

// The bytes of one code unit of an encoding.
qsizetype CodeUnitSize(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE: return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE: return 4;
    default: return 1;
    }
}

// Why bytes of whole code units in the UTF-16 or UTF-32 encoding `encoding` are no text, which
// the decoder passes over: a surrogate without its pair, or a code point past U+10FFFF; nothing
// when they are text.
std::optional<QString> MalformedUnits(QStringConverter::Encoding encoding, const QByteArray& bytes)
{
    const qsizetype size = CodeUnitSize(encoding);
    const bool bigEndian = encoding == QStringConverter::Utf16BE || encoding == QStringConverter::Utf32BE;
    const auto unit = [&](qsizetype at) -> quint32 {
        const char* data = bytes.constData() + at;
        if (size == 2)
            return bigEndian ? qFromBigEndian<quint16>(data) : qFromLittleEndian<quint16>(data);
        return bigEndian ? qFromBigEndian<quint32>(data) : qFromLittleEndian<quint32>(data);
    };
    const auto isHigh = [](quint32 code) { return code >= 0xD800 && code <= 0xDBFF; };
    const auto isLow = [](quint32 code) { return code >= 0xDC00 && code <= 0xDFFF; };
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        const quint32 code = unit(at);
        if (code > 0x10FFFF)
            return QStringLiteral("a code point past U+10FFFF");
        const bool paired = size == 2 && isHigh(code) && at + size < bytes.size() && isLow(unit(at + size));
        if (paired)
            at += size;
        else if (isHigh(code) || isLow(code))
            return QStringLiteral("a surrogate without its pair");
    }
    return std::nullopt;
}

// The text of bytes in the encoding `encoding`, without a byte-order mark; nothing when they are
// not text in that encoding (a code unit cut short at the end included).
std::optional<QString> DecodedAs(QStringConverter::Encoding encoding, const QByteArray& bytes)
{
    if (bytes.size() % CodeUnitSize(encoding) != 0)
        return std::nullopt;
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The text of bytes that no mark tells the encoding of: UTF-8 when they are valid UTF-8, otherwise
// code page 1252.
QString DecodedUnmarked(const QByteArray& bytes)
{
    if (std::optional<QString> utf8 = DecodedAs(QStringConverter::Utf8, bytes))
        return *utf8;
    return Cp1252Decode(bytes);
}

}  // namespace

QString SheetDecodeText(const QByteArray& bytes)
{
    const auto refuse = [](const QString& reason) {
        return VbError(3274, QStringLiteral("External table is not in the expected format: the file is no text in "
                                            "UTF-8, UTF-16 or code page 1252")
                                 + reason);
    };
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked && CodeUnitSize(*marked) > 1 && bytes.size() % CodeUnitSize(*marked) == 0)
        if (const std::optional<QString> malformed = MalformedUnits(*marked, bytes))
            throw refuse(QStringLiteral(": it holds ") + *malformed);
    const std::optional<QString> text = marked ? DecodedAs(*marked, bytes) : DecodedUnmarked(bytes);
    if (!text || text->contains(QChar(0)))
        throw refuse(QString());
    return *text;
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
