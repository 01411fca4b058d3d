#include "platform/sheets/SheetTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <deque>
#include <optional>

#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"

qint32 SheetTable::rowCount() const { return TextFile.isEmpty() ? qint32(Rows.size()) : TextRowCount; }

int SheetTable::columnCount() const
{
    if (!TextFile.isEmpty())
        return TextColumnCount;
    qsizetype widest = 0;
    for (const QStringList& row : Rows)
        widest = std::max(widest, row.size());
    return int(widest);
}

void SheetTable::forEachRow(const std::function<void(const QStringList& row)>& take) const
{
    if (TextFile.isEmpty()) {
        for (const QStringList& row : Rows)
            take(row);
        return;
    }
    SheetCommaReader reader(TextFile);
    for (QStringList row; reader.next(row);)
        take(row);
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
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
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

// The error that refuses bytes that are no text, for `reason`.
VbError NoTextError(const QString& reason)
{
    return VbError(3274, QStringLiteral("External table is not in the expected format: the file is no text in "
                                        "UTF-8, UTF-16 or code page 1252")
                             + reason);
}

}  // namespace

QString SheetDecodeText(const QByteArray& bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked && CodeUnitSize(*marked) > 1 && bytes.size() % CodeUnitSize(*marked) == 0)
        if (const std::optional<QString> malformed = MalformedUnits(*marked, bytes))
            throw NoTextError(QStringLiteral(": it holds ") + *malformed);
    const std::optional<QString> text = marked ? DecodedAs(*marked, bytes) : DecodedUnmarked(bytes);
    if (!text || text->contains(QChar(0)))
        throw NoTextError(QString());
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

// Splits comma-separated text, given in pieces, into rows of values; quotes group a value's
// characters.  A piece may end anywhere, within a value or between a line's carriage return and
// its line feed.
class CommaParser {
public:
    // Takes the next piece of the text; the rows it completes are added to `rows`.
    void feed(QStringView text, std::deque<QStringList>& rows)
    {
        for (const QChar ch : text) {
            if (afterReturn_) {
                afterReturn_ = false;
                if (ch == u'\n')
                    continue;
            }
            if (quoteInQuotes_) {
                quoteInQuotes_ = false;
                if (ch == u'"') {
                    value_ += ch;
                    continue;
                }
                quoted_ = false;
            }
            if (quoted_) {
                if (ch == u'"')
                    quoteInQuotes_ = true;
                else
                    value_ += ch;
                continue;
            }
            if (ch == u'"') {
                quoted_ = true;
                rowHasContent_ = true;
            } else if (ch == u',') {
                endValue();
                rowHasContent_ = true;
            } else if (ch == u'\r' || ch == u'\n') {
                afterReturn_ = ch == u'\r';
                endRow(rows);
            } else {
                value_ += ch;
                rowHasContent_ = true;
            }
        }
    }
    // Ends the text: its last row, when it has one, is added to `rows`.
    void finish(std::deque<QStringList>& rows) { endRow(rows); }

private:
    void endValue()
    {
        row_ << value_;
        value_.clear();
    }
    void endRow(std::deque<QStringList>& rows)
    {
        endValue();
        if (rowHasContent_)
            rows.push_back(std::move(row_));
        row_.clear();
        rowHasContent_ = false;
    }

    QStringList row_;
    QString value_;
    bool quoted_ = false;
    // A quote within quotes, which a second quote makes a quote of the value and anything else ends
    // the quoting.
    bool quoteInQuotes_ = false;
    // A carriage return ended the row: a line feed after it belongs to it.
    bool afterReturn_ = false;
    bool rowHasContent_ = false;
};

// The bytes that a piece read from a file of encoding `encoding` leaves for the next piece, so
// that each piece holds whole characters: the start of a UTF-8 sequence, a part of a code unit, or
// a UTF-16 high surrogate that its low one may follow.
qsizetype CarriedBytes(QStringConverter::Encoding encoding, const QByteArray& piece)
{
    const qsizetype unit = CodeUnitSize(encoding);
    if (unit == 1) {
        if (encoding != QStringConverter::Utf8)
            return 0;
        for (qsizetype back = 1; back <= std::min<qsizetype>(4, piece.size()); ++back) {
            const auto byte = quint8(piece[piece.size() - back]);
            if ((byte & 0xC0) != 0x80)
                return (byte & 0x80) != 0 ? back : 0;
        }
        return 0;
    }
    const qsizetype partial = piece.size() % unit;
    if (unit == 2 && piece.size() - partial >= 2) {
        const char* last = piece.constData() + piece.size() - partial - 2;
        const bool bigEndian = encoding == QStringConverter::Utf16BE;
        const quint16 code = bigEndian ? qFromBigEndian<quint16>(last) : qFromLittleEndian<quint16>(last);
        if (code >= 0xD800 && code <= 0xDBFF)
            return partial + 2;
    }
    return partial;
}

// Whether whole code units of `encoding` hold a NUL.
bool HoldsNul(QStringConverter::Encoding encoding, const QByteArray& bytes)
{
    const qsizetype unit = CodeUnitSize(encoding);
    if (unit == 1)
        return bytes.contains('\0');
    for (qsizetype at = 0; at + unit <= bytes.size(); at += unit)
        if (std::all_of(bytes.constData() + at, bytes.constData() + at + unit, [](char byte) { return byte == 0; }))
            return true;
    return false;
}

// The bytes at a file's start that hold its byte-order mark.
constexpr qint64 kMarkBytes = 4;

}  // namespace

struct SheetCommaReader::State {
    QFile file;
    qint64 pieceBytes = 0;
    // The encoding of the file; none for code page 1252.
    std::optional<QStringConverter::Encoding> encoding;
    QStringDecoder decoder;
    QByteArray carried;
    CommaParser parser;
    std::deque<QStringList> rows;
    bool ended = false;

    // The next piece of whole characters of the file from `carried` on; empty at the end.
    QByteArray readPiece(QStringConverter::Encoding as)
    {
        QByteArray piece = carried + file.read(pieceBytes);
        carried.clear();
        if (!file.atEnd()) {
            const qsizetype carry = CarriedBytes(as, piece);
            carried = piece.right(carry);
            piece.chop(carry);
        }
        return piece;
    }

    // Reads the file through to learn its encoding (the mark's, else UTF-8 when every byte is, else
    // code page 1252), refusing it as SheetDecodeText does; leaves it at its start.
    void learnEncoding()
    {
        const std::optional<QStringConverter::Encoding> marked =
            QStringConverter::encodingForData(file.peek(kMarkBytes));
        const QStringConverter::Encoding as = marked.value_or(QStringConverter::Utf8);
        const qsizetype unit = CodeUnitSize(as);
        if (file.size() % unit != 0)
            throw NoTextError(QString());
        bool utf8 = true;
        bool nul = false;
        while (!file.atEnd()) {
            const QByteArray piece = readPiece(as);
            if (unit > 1) {
                if (const std::optional<QString> malformed = MalformedUnits(as, piece))
                    throw NoTextError(QStringLiteral(": it holds ") + *malformed);
            } else if (utf8) {
                QStringDecoder check(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
                const QString decoded = check.decode(piece);
                utf8 = !check.hasError();
            }
            nul = nul || HoldsNul(as, piece);
        }
        if (nul || (marked && !utf8))
            throw NoTextError(QString());
        if (marked || utf8)
            encoding = as;
        decoder = encoding ? QStringDecoder(*encoding) : QStringDecoder();
        file.seek(0);
        carried.clear();
    }

    // Reads pieces until a row is ready or the file has ended.
    void readRows()
    {
        while (rows.empty() && !ended) {
            const QByteArray piece = readPiece(encoding.value_or(QStringConverter::Latin1));
            if (piece.isEmpty() && file.atEnd()) {
                parser.finish(rows);
                ended = true;
                return;
            }
            const QString text = encoding ? decoder.decode(piece) : Cp1252Decode(piece);
            if (decoder.hasError() || text.contains(QChar(0)))
                throw NoTextError(QString());
            parser.feed(text, rows);
        }
    }
};

SheetCommaReader::SheetCommaReader(const QString& path, qint64 pieceBytes) : d_(std::make_unique<State>())
{
    d_->file.setFileName(path);
    if (!d_->file.open(QIODevice::ReadOnly))
        throw VbError(3044, QStringLiteral("'%1' is not a valid path.").arg(path));
    d_->pieceBytes = std::max<qint64>(pieceBytes, kMarkBytes);
    d_->learnEncoding();
}

SheetCommaReader::~SheetCommaReader() = default;

bool SheetCommaReader::next(QStringList& row)
{
    d_->readRows();
    if (d_->rows.empty())
        return false;
    row = std::move(d_->rows.front());
    d_->rows.pop_front();
    return true;
}

SheetTable SheetReadCommaText(const QString& path)
{
    SheetCommaReader reader(path);
    SheetTable table;
    table.Name = SheetTextTableName(QFileInfo(path).fileName());
    for (QStringList row; reader.next(row);)
        table.Rows.push_back(std::move(row));
    return table;
}

SheetTable SheetScanCommaText(const QString& path)
{
    SheetCommaReader reader(path);
    SheetTable table;
    table.Name = SheetTextTableName(QFileInfo(path).fileName());
    table.TextFile = path;
    for (QStringList row; reader.next(row);) {
        ++table.TextRowCount;
        table.TextColumnCount = std::max(table.TextColumnCount, int(row.size()));
    }
    return table;
}
