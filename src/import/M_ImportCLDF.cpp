/*
 * Reads distribution files and adds their labels to the Temp Store. CLDFLines splits the bytes
 * into lines, CLDFDecodeLine restores the fields of one line, and CLDFLabel sorts them into the
 * label's columns by field number. CLDFImport runs the last two over the label lines and opens the
 * database only when at least one label was decoded; CLDFHeader reads the header line.
 */
#include "import/M_ImportCLDF.h"

#include "core/data/M_DBTransaction.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotInfo.h"
#include "core/data/M_Sync.h"
#include "import/ImportRun.h"
#include "labelrows/M_CLFields.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kTextWidth = 30;
constexpr int kShortWidth = 10;
constexpr int kNumberWidth = 9;
constexpr int kHeaderWidth = 200;
// One past the highest field number CLDFLabel reads, so it stops after field 32.
constexpr int kLastField = 33;
const QString kCIDFailed = QStringLiteral("IMPORT - CID FAILED");

// The fields stored as text, cut to their width.
bool IsTextField(int field)
{
    return (field >= 1 && field <= 3) || (field >= 8 && field <= 10) || field == 12 || field == 14 || field == 16
           || (field >= 18 && field <= 24) || field == 31 || field == 32;
}

qint32 DigitOf(const QString& text)
{
    return !text.isEmpty() && text.at(0).isDigit() && text.at(0).unicode() < 128 ? text.at(0).digitValue() : 0;
}

}  // namespace

// The displacement repeats after seven characters: with key 3 it runs from 4 to 10 and is 4 again
// at position 7.
int CLDFShift(int key, int position) { return 1 + key + position % 7; }

QStringList CLDFLines(const QByteArray& bytes)
{
    QStringList lines;
    QString line;
    bool sawCR = false, sawLF = false;
    for (const char byte : bytes) {
        const bool isCR = byte == '\r', isLF = byte == '\n';
        if ((isCR && sawLF) || (isLF && sawCR)) {
            lines << line;
            line.clear();
            sawCR = sawLF = false;
            continue;
        }
        sawCR = sawCR || isCR;
        sawLF = sawLF || isLF;
        // The byte's code is kept as it is, because the displacement must come off before code
        // page 1252 is applied; the first character of a line-end pair also lands in the line.
        line += QChar(quint8(byte));
    }
    return lines;
}

std::optional<QStringList> CLDFDecodeLine(const QString& line)
{
    const QString text = Trim(line);
    if (text.size() < 3 || !text.at(1).isDigit() || text.at(1).unicode() >= 128)
        return std::nullopt;
    const QChar delimiter = text.at(0);
    const int key = text.at(1).digitValue();
    QStringList fields;
    QString field;
    // In |0|BD| followed by a carriage return, B less 1 and D less 2 give AB; the last character
    // is not looked at.
    for (qsizetype at = 3; at < text.size() - 1; ++at) {
        const QChar ch = text.at(at);
        if (ch == delimiter) {
            fields << field;
            field.clear();
            continue;
        }
        const int code = int(ch.unicode()) - CLDFShift(key, int(field.size()));
        if (code < 0 || code > 255)
            return std::nullopt;
        field += Cp1252ToChar(quint8(code));
    }
    return fields;
}

QString CLDFHeader(const QString& line)
{
    const std::optional<QStringList> fields = CLDFDecodeLine(line);
    return fields ? fields->value(1).left(kHeaderWidth) : QString();
}

NewLabelRow CLDFLabel(const QStringList& fields)
{
    NewLabelRow row;
    // Fields 4 to 7 and 11 match no case and are left unset.
    for (int field = 1; field < std::min(int(fields.size()), kLastField); ++field) {
        const QString value = fields[field];
        const QString& column = gCLFieldName[field];
        if (IsTextField(field))
            row.set(column, value.left(kTextWidth));
        else if (field == 25 || field == 26)
            row.set(column, value.left(kShortWidth));
        else if (field == 13 || field == 17)
            row.set(column, DigitOf(value));
        else if (field == 15)
            row.set(column, CLng(Val(value.left(kNumberWidth))));
        else if (field >= 27 && field <= 30)
            row.set(column, value.startsWith(u'T', Qt::CaseInsensitive) ? -1 : 0);
    }
    // Composed after the loop, since it needs the columns set there.
    row.composeCableID(row.value("LZZIN").toInt(), kCIDFailed);
    row.set("LZZUN", 0);
    return row;
}

CLDFImportResult CLDFImport(const QStringList& lines)
{
    CLDFImportResult result;
    std::vector<NewLabelRow> labels;
    for (int index = 1; index < lines.size(); ++index) {
        const std::optional<QStringList> fields = CLDFDecodeLine(lines[index]);
        if (!fields) {
            result.StoppedAtLine = index + 1;
            break;
        }
        labels.push_back(CLDFLabel(*fields));
    }
    if (labels.empty())
        return result;
    dao::DatabasePtr db = FileConnection(ImportDestinationPath(kTempStoreSlot));
    DBTransaction transaction(*db);
    NewLabelWriter writer(*db);
    for (const NewLabelRow& label : labels)
        writer.add(label);
    // The flush comes before the commit so that its rows belong to the transaction.
    writer.flush();
    transaction.commit();
    result.Imported = writer.written();
    SyncCounters unused;
    // Counted after the commit, so a failed import is not announced.
    for (qint32 label = 0; label < result.Imported; ++label)
        SYNC_Bump(kSyncLabelsAdded, kTempStoreSlot, unused);
    return result;
}
