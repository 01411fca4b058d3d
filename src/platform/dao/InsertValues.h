#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace dao {

// A value bound in place of a literal: a whole number, a real or the UTF-8 bytes of a text.
struct LiteralValue {
    enum class Type { Whole, Real, Text } type;
    qint64 whole = 0;
    double real = 0;
    qsizetype textStart = 0;  // where the text's bytes stand among the statement's texts
    qsizetype textSize = 0;
};

// An INSERT ... VALUES (...) statement with a parameter in place of each value that is a literal
// on its own (a text, a number, a #date#, True or False), and those values as the statement's
// text would have stored them.  Bulk inserts of one shape then share one translated and prepared
// statement instead of translating and compiling every row's text.
class ParameterisedInsert {
public:
    // The statement with a `?` for each of the values.
    const QString& text() const { return text_; }
    int count() const { return int(values_.size()); }
    // Value `i` as a QVariant: qlonglong, double or QString.
    QVariant value(int i) const;
    // Binds the values to the parameters 1, 2 ... of `stmt`.  The texts are bound where this
    // object holds them: the statement must be reset before this object goes.
    void bind(sqlite3_stmt* stmt) const;

private:
    friend std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql);

    QString text_;
    std::vector<LiteralValue> values_;
    QByteArray texts_;
};

// nullopt for any other statement, and when no value is a literal on its own.  A date literal
// that is no date leaves the statement to the translator, which reports it.
std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql);

}  // namespace dao
