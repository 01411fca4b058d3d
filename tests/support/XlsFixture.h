#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// Writes a small Excel 97 workbook of text cells for the tests: the workbook stream of BIFF8
// records (globals with one sheet entry per sheet, then each sheet's cells as LABEL records)
// inside a compound file of 512-byte sectors.  A cell text "#date 45296" is written as that day
// number in the built-in date format, "#datetime 45296.5" in the date-and-time format.
class XlsFixture {
public:
    using Sheet = std::pair<QString, std::vector<QStringList>>;

    static bool write(const QString& path, const std::vector<Sheet>& sheets)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        return file.write(compoundFile(workbook(sheets))) > 0;
    }

private:
    static void put16(QByteArray& out, quint16 value)
    {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    }
    static void put32(QByteArray& out, quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    }
    static void set32(QByteArray& out, int at, quint32 value) { qToLittleEndian(value, out.data() + at); }

    static void record(QByteArray& out, quint16 type, const QByteArray& body)
    {
        put16(out, type);
        put16(out, quint16(body.size()));
        out += body;
    }

    static QByteArray bof(quint16 kind)
    {
        QByteArray body;
        put16(body, 0x0600);
        put16(body, kind);
        put16(body, 0x0DBB);
        put16(body, 0x07CC);
        put32(body, 0);
        put32(body, 0x06);
        return body;
    }

    // The cell formats of the globals, by their place: general, the built-in date and date-time.
    static constexpr quint16 kGeneralFormat = 0;
    static constexpr quint16 kDateFormat = 14;
    static constexpr quint16 kDateTimeFormat = 22;

    static QByteArray extendedFormat(quint16 format)
    {
        QByteArray body;
        put16(body, 0);  // font
        put16(body, format);
        body += QByteArray(16, '\0');
        return body;
    }

    // The cell format's place and day number of a date cell's text.
    static std::optional<std::pair<quint16, double>> dateCell(const QString& text)
    {
        const QStringList parts = text.split(u' ');
        if (parts.size() != 2 || (parts[0] != "#date" && parts[0] != "#datetime"))
            return std::nullopt;
        return std::pair<quint16, double>(parts[0] == "#date" ? 1 : 2, parts[1].toDouble());
    }

    static QByteArray workbook(const std::vector<Sheet>& sheets)
    {
        QByteArray globals;
        record(globals, 0x0809, bof(0x0005));
        record(globals, 0x0042, QByteArray("\xB0\x04", 2));  // code page 1200 (UTF-16)
        for (quint16 format : {kGeneralFormat, kDateFormat, kDateTimeFormat})
            record(globals, 0x00E0, extendedFormat(format));
        std::vector<int> offsets;
        for (const Sheet& sheet : sheets) {
            QByteArray body;
            offsets.push_back(int(globals.size()) + 4);
            put32(body, 0);  // the sheet's place, set below
            body += QByteArray("\0\0", 2);
            body += char(sheet.first.size());
            body += char(0);
            body += sheet.first.toLatin1();
            record(globals, 0x0085, body);
        }
        record(globals, 0x000A, {});
        QByteArray stream = globals;
        for (size_t n = 0; n < sheets.size(); ++n) {
            set32(stream, offsets[n], quint32(stream.size()));
            const std::vector<QStringList>& rows = sheets[n].second;
            record(stream, 0x0809, bof(0x0010));
            QByteArray dimensions;
            int columns = 0;
            for (const QStringList& row : rows)
                columns = std::max(columns, int(row.size()));
            put32(dimensions, 0);
            put32(dimensions, quint32(rows.size()));
            put16(dimensions, 0);
            put16(dimensions, quint16(columns));
            put16(dimensions, 0);
            record(stream, 0x0200, dimensions);
            for (int r = 0; r < int(rows.size()); ++r) {
                for (int c = 0; c < rows[r].size(); ++c) {
                    if (const std::optional<std::pair<quint16, double>> day = dateCell(rows[r][c])) {
                        QByteArray number;
                        put16(number, quint16(r));
                        put16(number, quint16(c));
                        put16(number, day->first);
                        char bytes[8];
                        qToLittleEndian(day->second, bytes);
                        number.append(bytes, 8);
                        record(stream, 0x0203, number);
                        continue;
                    }
                    QByteArray label;
                    put16(label, quint16(r));
                    put16(label, quint16(c));
                    put16(label, 0);
                    const QString& text = rows[r][c];
                    put16(label, quint16(text.size()));
                    // A text that Latin-1 cannot hold is written in UTF-16, as the workbook allows.
                    const bool wide =
                        std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0xFF; });
                    label += char(wide ? 1 : 0);
                    if (wide) {
                        for (const QChar ch : text)
                            put16(label, ch.unicode());
                    } else {
                        label += text.toLatin1();
                    }
                    record(stream, 0x0204, label);
                }
            }
            record(stream, 0x000A, {});
        }
        return stream;
    }

    // The stream in a compound file: header, one FAT sector, one directory sector, then the
    // stream's sectors (at least eight, so that it stays out of the small-stream area).
    static QByteArray compoundFile(QByteArray stream)
    {
        const int streamSize = int(stream.size());
        stream.append(QByteArray(std::max(4096, int((stream.size() + 511) / 512 * 512)) - stream.size(), '\0'));
        const int streamSectors = int(stream.size() / 512);
        QByteArray header;
        header += QByteArray::fromHex("D0CF11E0A1B11AE1");
        header += QByteArray(16, '\0');
        put16(header, 0x003E);
        put16(header, 0x0003);
        put16(header, 0xFFFE);
        put16(header, 9);
        put16(header, 6);
        header += QByteArray(6, '\0');
        put32(header, 0);  // directory sectors
        put32(header, 1);  // FAT sectors
        put32(header, 1);  // first directory sector
        put32(header, 0);
        put32(header, 4096);        // small-stream cutoff
        put32(header, 0xFFFFFFFE);  // no small-stream FAT
        put32(header, 0);
        put32(header, 0xFFFFFFFE);  // no more FAT locations
        put32(header, 0);
        put32(header, 0);  // the FAT is sector 0
        while (header.size() < 512)
            put32(header, 0xFFFFFFFF);

        QByteArray fat;
        put32(fat, 0xFFFFFFFD);
        put32(fat, 0xFFFFFFFE);
        for (int s = 0; s < streamSectors; ++s)
            put32(fat, s + 1 < streamSectors ? quint32(s + 3) : 0xFFFFFFFE);
        while (fat.size() < 512)
            put32(fat, 0xFFFFFFFF);

        QByteArray directory =
            entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Workbook", 2, 0xFFFFFFFF, 2, quint32(streamSize));
        while (directory.size() < 512)
            directory += entry(QString(), 0, 0xFFFFFFFF, 0, 0);
        return header + fat + directory + stream;
    }

    static QByteArray entry(const QString& name, char type, quint32 child, quint32 start, quint32 size)
    {
        QByteArray out(64, '\0');
        for (int i = 0; i < name.size(); ++i)
            out[2 * i] = name.at(i).toLatin1();
        put16(out, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        out += type;
        out += char(1);  // black
        put32(out, 0xFFFFFFFF);
        put32(out, 0xFFFFFFFF);
        put32(out, child);
        out += QByteArray(16 + 4 + 16, '\0');
        put32(out, start);
        put32(out, size);
        put32(out, 0);
        return out;
    }
};
