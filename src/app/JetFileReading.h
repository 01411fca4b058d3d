#pragma once
#include <QString>
#include <QStringList>

#include "platform/mdb/JetReaderStream.h"

// The Jet reader's own reading, with the Jet library: the table names of the file `path` and its
// tables `tables` read whole into `output`.  False when the file is no Jet database or lacks a
// table named.
bool ReadJetFile(const QString& path, const QStringList& tables, mdb::JetReaderOutput& output);
