#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace dao {

// An INSERT ... VALUES (...) statement with a parameter in place of each value that is a plain
// text or number literal, and those values.  Bulk inserts of one shape then share one translated
// and prepared statement instead of parsing every row's text.
struct ParameterisedInsert {
    QString text;
    QVariantList values;
};

// nullopt for any other statement, and when no value is a plain literal.
std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql);

}  // namespace dao
