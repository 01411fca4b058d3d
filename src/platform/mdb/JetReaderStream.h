#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

#include "platform/mdb/JetTables.h"

// A Jet file as the Jet reader process hands it back to the program.

namespace mdb {

// The reader's file name in the program's folder.  Run as
//   SorvatQZF2011_readjet <file> [table...]
// it writes the file's table names and the tables named, read whole, and ends with 0; it ends
// with 1 when the file is no Jet database or lacks a table named.
inline constexpr char kJetReaderName[] = "SorvatQZF2011_readjet";

struct JetReaderOutput {
    // The names of the file's tables as its catalogue spells them.
    QStringList TableNames;
    // The tables asked for, in the order asked.
    QList<JetTable> Tables;
};

QByteArray JetReaderOutputWrite(const JetReaderOutput& output);
// False when `bytes` are not a whole output as JetReaderOutputWrite writes it.
bool JetReaderOutputRead(const QByteArray& bytes, JetReaderOutput& output);

}  // namespace mdb
