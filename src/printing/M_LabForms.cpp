/*
 * Holds the custom label page sizes in gLabForms and moves them between the stock data, the
 * options dialog and the page options file. LPB_Forms_Create_Init must run first: it puts the
 * names into the table, and GetUserCustomPages changes only entries whose name it finds there.
 * Forms_SizeGetSet edits the table in memory alone; LPB_FormDumpToDisk writes it out in the field
 * order that ApplyFormLine reads back.
 */
#include "printing/M_LabForms.h"

#include <QFile>
#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"
#include "stock/M_CLTypes.h"
#include "core/M_XScreen.h"

std::array<FormInfo, kLabFormCount> gLabForms;

namespace {

constexpr qint32 kA4Width = 210000;
constexpr qint32 kA4Length = 297000;

// Rounded to the nearest whole number: 1440 twips, one inch, give 25400.
qint32 TwipsToThousandthsMM(float twips) { return qint32(std::nearbyint(double(XTwipsToMM(twips)) * 1000)); }

QString PageOptionsPath() { return SysDataFile(kPageOptionsFile); }

// The items of one line as the platform's delimited input reads them: an item ends at a comma,
// leading blanks are passed over, and an item opened by a double quote runs to the closing quote,
// without the quotes.
QStringList LineItems(const QString& line)
{
    QStringList items;
    qsizetype i = 0;
    do {
        while (i < line.size() && line[i] == ' ')
            ++i;
        qsizetype comma = 0;
        if (i < line.size() && line[i] == '"') {
            const qsizetype close = line.indexOf('"', i + 1);
            items << line.mid(i + 1, close < 0 ? -1 : close - i - 1);
            comma = close < 0 ? -1 : line.indexOf(',', close);
        } else {
            comma = line.indexOf(',', i);
            items << line.mid(i, comma < 0 ? -1 : comma - i).trimmed();
        }
        // With no further comma, `comma` is -1, so i becomes 0 and the loop ends. The line a,
        // "b,c" gives the two items a and b,c; an empty line gives one empty item, which the
        // caller passes over.
        i = comma + 1;
    } while (i > 0);
    return items;
}

// The values a page options line carries over to the next: the last name, length and width read.
struct FormLineValues {
    QString name;
    qint32 length = 0;
    qint32 width = 0;
};

void ApplyFormLine(const QString& item, FormLineValues& values)
{
    const QStringList fields = item.split('|');
    // The fields are name, length, width. A blank number keeps the value of an earlier item: after
    // X|30000|90000, the item Y|60000| still has the width 90000.
    if (fields.size() == 3) {
        values.name = fields[0].trimmed();
        if (!fields[2].trimmed().isEmpty())
            values.width = CLng(fields[2].trimmed());
        if (!fields[1].trimmed().isEmpty())
            values.length = CLng(fields[1].trimmed());
    }
    if (values.name.isEmpty() || values.width <= 0 || values.length <= 0)
        return;
    // A name not in the table changes nothing; the comparison is case-sensitive.
    for (FormInfo& form : gLabForms) {
        if (form.Name == values.name) {
            form.Length = values.length;
            form.Width = values.width;
        }
    }
}

}  // namespace

void LPB_Forms_Create_Init(qint16 loadUser)
{
    try {
        LabelTypeDim stock;
        // Without the stock type the table stays as it was and the page options file is not read.
        if (!CLGetLabDim("KT7-W", stock))
            return;
        const qint32 w = TwipsToThousandthsMM(stock.Dim[0]);
        const qint32 a = TwipsToThousandthsMM(stock.Dim[1]);
        // An entry's position is its page type, so the order must stay. With a row pitch of 25400
        // the first four pages are 25400, 50800, 76200 and 101600 long; entries 5 and 6 are two
        // and four rows of "KT7-W".
        gLabForms = {{
            {"CLCUSTPKT7A2001", w, a},
            {"CLCUSTPKT7A4001", w, 2 * a},
            {"CLCUSTPKT7A6001", w, 3 * a},
            {"CLCUSTPKT7A8001", w, 4 * a},
            {"CLCUSTPKT7AA4001", kA4Width, kA4Length},
            {"CLCUSTPKT7B2001", w, 2 * a},
            {"CLCUSTPKT7B4001", w, 4 * a},
            {"CLCUSTPKT7BA4001", kA4Width, kA4Length},
        }};
        if (loadUser)
            GetUserCustomPages();
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_Forms_Create_Init");
    }
}

void Forms_SizeGetSet(qint16 read, qint32 index, QString& name, qint32& width, qint32& length)
{
    // An index outside 0 to 7, negative ones included, throws std::out_of_range, which is not
    // caught here.
    FormInfo& form = gLabForms.at(std::size_t(index));
    if (read) {
        name = form.Name;
        width = form.Width;
        length = form.Length;
        return;
    }
    form.Width = width;
    form.Length = length;
}

bool LPB_FormDumpToDisk()
{
    try {
        // Keep commas out of the header lines: a # excuses only the item it opens, and text after
        // a comma would be read as an item of its own.
        QString text =
            "# Custom label page sizes in thousandths of a millimetre: name|length|width\r\n"
            "#This file has been created by the system. If the values require changing please use "
            "Tools/Options to do so.\r\n"
            "The contents are not carefully checked when read!\r\n";
        for (const FormInfo& form : gLabForms)
            text += form.Name + "|" + QString::number(form.Length) + "|" + QString::number(form.Width) + "\r\n";
        XFileWriteWhole(PageOptionsPath(), Cp1252Encode(text));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_FormDumpToDisk");
        return false;
    }
}

bool GetUserCustomPages()
{
    try {
        if (!XFileExists(PageOptionsPath()))
            return false;
        QFile file(PageOptionsPath());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Cannot read " + PageOptionsPath()).toStdString());
        // Declared outside the loop so that a line can leave out a number and take the one before
        // it.
        FormLineValues values;
        for (QString line : Cp1252Decode(file.readAll()).split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            for (const QString& item : LineItems(line)) {
                if (!item.isEmpty() && !item.startsWith('#'))
                    ApplyFormLine(item, values);
            }
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "GetUserCustomPages");
        return false;
    }
}
