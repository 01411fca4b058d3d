#include "conversion/DosLabelFile.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"

namespace {

// Where each text's length byte stands in a record.
enum Offset {
    CableIDAt = 0,
    EndAAt = 26,
    EndBAt = 52,
    Comment1At = 78,
    CableTypeAt = 182,
    CableLengthAt = 208,
    DateAt = 219,
    TimeAt = 228,
    DeletedAt = 237,
};
constexpr int kCommentStep = 26;
// The cable ID's number is written in its last six characters.
constexpr int kNumberDigits = 6;

// The characters of the text whose length byte is at `offset`, untrimmed: as many as the length
// byte says, fewer where the record ends first.
QString RawText(const QByteArray& record, int offset)
{
    const int length = quint8(record.at(offset));
    return Cp1252Decode(record.mid(offset + 1, length));
}

QString Text(const QByteArray& record, int offset) { return RawText(record, offset).trimmed(); }

}  // namespace

DosLabel DosLabelRead(const QByteArray& record)
{
    DosLabel label;
    const QString cableID = RawText(record, CableIDAt);
    label.CableID = cableID.trimmed();
    if (cableID.size() > kNumberDigits)
        label.Text1 = cableID.left(cableID.size() - kNumberDigits).trimmed();
    label.Number = CLng(Val(cableID.right(kNumberDigits).trimmed()));
    label.EndA = Text(record, EndAAt);
    label.EndB = Text(record, EndBAt);
    for (int comment = 0; comment < 4; ++comment)
        label.Comments[comment] = Text(record, Comment1At + comment * kCommentStep);
    label.CableType = Text(record, CableTypeAt);
    label.CableLength = Text(record, CableLengthAt);
    label.Date = Text(record, DateAt);
    label.Time = Text(record, TimeAt);
    label.Deleted = record.at(DeletedAt) != 0;
    return label;
}

std::vector<QByteArray> DosLabelRecords(const QByteArray& file)
{
    std::vector<QByteArray> records;
    for (qsizetype at = kDosHeaderSize; at + kDosRecordSize <= file.size(); at += kDosRecordSize)
        records.push_back(file.mid(at, kDosRecordSize));
    return records;
}
