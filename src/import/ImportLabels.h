#pragma once
#include <QString>
#include <QVariantList>

#include "core/M_CIDRecord.h"

namespace dao {
class Database;
}

// New labels of an import, written into table A a batch at a time within the caller's
// transaction: each starts as the default label and takes the values the import gives it.

// One new label's values, in the column order of the default label.
class ImportLabelRow {
public:
    ImportLabelRow();
    void set(const QString& column, const QVariant& value);
    QVariant value(const QString& column) const;
    // Composes the cable ID from the row's parts with `number`, which LZZIN takes; `failed` is
    // the cable ID kept when the parts compose none.
    void composeCableID(qint32 number, const QString& failed);
    const QVariantList& values() const { return values_; }

private:
    QVariantList values_;
};

class ImportLabelWriter {
public:
    explicit ImportLabelWriter(dao::Database& db) : db_(db) {}
    void add(const ImportLabelRow& row);
    // Writes the rows not yet written.
    void flush();
    qint32 written() const { return written_; }
    // The key of the first label written, -1 before any.
    qint32 firstKey() const { return firstKey_; }

private:
    dao::Database& db_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint32 written_ = 0;
    qint32 firstKey_ = -1;
};
