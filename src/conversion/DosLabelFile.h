#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// The label file of the DOS generation: a header of 246 bytes, then one record of 242 bytes per
// label up to the end of the file (a shorter piece at the end is no record).  Each text of a
// record is a length byte followed by its characters in code page 1252.

inline constexpr int kDosHeaderSize = 246;
inline constexpr int kDosRecordSize = 242;

// One label of the file, its texts trimmed.
struct DosLabel {
    QString CableID;
    QString Text1;      // the cable ID before its last six characters, when it has more than six
    qint32 Number = 0;  // the value of the cable ID's last six characters
    QString EndA;
    QString EndB;
    QString Comments[4];
    QString CableType;
    QString CableLength;
    QString Date;
    QString Time;
    bool Deleted = false;
};

// The label of one record of kDosRecordSize bytes.
DosLabel DosLabelRead(const QByteArray& record);
// The records of a whole file's bytes.
std::vector<QByteArray> DosLabelRecords(const QByteArray& file);
