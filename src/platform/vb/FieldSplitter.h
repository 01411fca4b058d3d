#pragma once
#include <QString>
#include <QStringList>

// Splits one separated text line into fields.  Set the field separator `FS`, then the line
// `Val`; `NF` is then the number of fields and `Field(i)` field i, counted from 1.  Every
// separator starts a new field: two in a row give an empty field, a final one an empty last
// field, and the empty line is one empty field.  Setting either property splits again, so a
// caller reads every field it needs before the next split.
class FieldSplitter {
public:
    // The separator may be longer than one character; an empty one leaves the line whole.
    void SetFS(const QString& separator);
    const QString& FS() const { return m_separator; }

    void SetVal(const QString& line);
    const QString& Val() const { return m_line; }

    int NF() const { return int(m_fields.size()); }
    // Field i (1 to NF); the empty text outside that range.
    QString Field(int i) const { return m_fields.value(i - 1); }

private:
    void split();

    QString m_separator;
    QString m_line;
    QStringList m_fields{QString()};
};
