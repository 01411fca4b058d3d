#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The expressions of calculated report fields: terms joined by "&", each a string literal in
// double quotes (a doubled quote stands for one), a field [name] or a bare field name, a number,
// Now() (the general date text of the moment the report is rendered), vbCrLf, and [Page] and
// [Pages] (the page number and the page count).  Field names are resolved once, when the
// expression is compiled against the columns of the report's records.

// What an expression reads while a page is drawn.
struct ReportValues {
    std::function<QString(int column)> Column;
    int Page = 0;
    int Pages = 0;
    QString Now;
};

class ReportExpression {
public:
    ReportExpression() = default;
    // Parses `text`; `columnOf` gives the column of a field name or -1.  Raises a VbError on a
    // syntax error or an unknown field.
    static ReportExpression Compile(const QString& text, const std::function<int(const QString&)>& columnOf);
    // An expression that is the text itself.
    static ReportExpression Literal(const QString& text);

    QString Evaluate(const ReportValues& values) const;

private:
    enum class Kind { Text, Column, Page, Pages, Now };
    struct Term {
        Kind kind;
        QString text;
        int column = -1;
    };
    std::vector<Term> terms_;
};
