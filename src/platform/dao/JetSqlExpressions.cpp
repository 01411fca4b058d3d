// The expressions of Jet's SQL as SQLite's: Jet's functions by their registered names, its
// operators with Jet's results, Yes/No values -1 and 0, and texts out of expressions compared in
// the general sort order.
#include "platform/dao/JetSqlTokens.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetText.h"
#include "platform/dao/JetTypes.h"
#include "platform/vb/VbError.h"

#include <QHash>

namespace jetsql {
namespace {

constexpr qint32 SyntaxErrorInExpression = dao::err::SyntaxError;
using dao::err::UndefinedFunction;

const QHash<QString, QString>& JetFunctions()
{
    static const QHash<QString, QString> functions = {
        {"IIF", "jet_iif"},
        {"NZ", "jet_nz"},
        {"VAL", "jet_val"},
        {"STR", "jet_str"},
        {"MID", "jet_mid"},
        {"LEFT", "jet_left"},
        {"RIGHT", "jet_right"},
        {"LEN", "jet_len"},
        {"TRIM", "jet_trim"},
        {"LTRIM", "jet_ltrim"},
        {"RTRIM", "jet_rtrim"},
        {"UCASE", "jet_ucase"},
        {"LCASE", "jet_lcase"},
        {"INSTR", "jet_instr"},
        {"NOW", "jet_now"},
        {"DATE", "jet_date"},
        {"TIME", "jet_time"},
        {"FORMAT", "jet_format"},
        {"ISNULL", "jet_isnull"},
        {"INT", "jet_int"},
        {"FIX", "jet_fix"},
        {"CINT", "jet_cint"},
        {"CLNG", "jet_clng"},
        {"CDBL", "jet_cdbl"},
        {"CSTR", "jet_cstr"},
        {"CDATE", "jet_cdate"},
        {"ASC", "jet_asc"},
        {"CHR", "jet_chr"},
        {"SPACE", "jet_space"},
        {"STRING", "jet_string"},
        {"STRCOMP", "jet_strcomp"},
        {"SGN", "jet_sgn"},
        {"ABS", "jet_abs"},
        {"ROUND", "jet_round"},
        {"YEAR", "jet_year"},
        {"MONTH", "jet_month"},
        {"DAY", "jet_day"},
        {"HOUR", "jet_hour"},
        {"MINUTE", "jet_minute"},
        {"SECOND", "jet_second"},
        {"WEEKDAY", "jet_weekday"},
        {"DATEADD", "jet_dateadd"},
        {"DATEDIFF", "jet_datediff"},
        {"DATEPART", "jet_datepart"},
        {"DATESERIAL", "jet_dateserial"},
        {"FIRST", "jet_first"},
        {"LAST", "jet_last"},
        // The aggregates SQLite has as Jet does.
        {"COUNT", "count"},
        {"SUM", "jet_sum"},
        {"AVG", "avg"},
        {"MIN", "min"},
        {"MAX", "max"},
    };
    return functions;
}

Token WordToken(const QString& word) { return {TokenKind::Word, word, word}; }
Token SymbolToken(const QString& symbol) { return {TokenKind::Symbol, symbol, symbol}; }

// A word before "(" that may name a function rather than a table whose columns follow, or a
// table of values read from a function's arguments (after FROM or JOIN).
bool MayBeCall(const Tokens& t, int i)
{
    if (t[i].kind != TokenKind::Word || !SigIs(t, NextSig(t, i), "("))
        return false;
    const int before = PrevSig(t, i);
    return !(SigIs(t, before, ".") || SigIsWord(t, before, "INTO") || SigIsWord(t, before, "TABLE")
             || SigIsWord(t, before, "INDEX") || SigIsWord(t, before, "FROM") || SigIsWord(t, before, "JOIN"));
}

// The registered name of the function a call names; Left and Right are also keywords.
void RenameFunction(Token& token)
{
    QString word = token.value.toUpper();
    if (word.endsWith(u'$'))
        word.chop(1);
    const auto function = JetFunctions().constFind(word);
    if (function != JetFunctions().constEnd())
        token.text = token.value = *function;
    else if (!IsKeyword(token.value))
        throw VbError(UndefinedFunction, QStringLiteral("Undefined function '%1' in expression.").arg(token.value));
}

// Function names -> their registered names; True, False -> -1, 0; Mod -> %.
void RewriteWords(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        Token& token = t[i];
        if (token.kind != TokenKind::Word || SigIs(t, PrevSig(t, i), "."))
            continue;
        if (MayBeCall(t, i))
            RenameFunction(token);
        else if (IsWord(token, "TRUE"))
            token = {TokenKind::Number, QStringLiteral("(-1)"), {}};
        else if (IsWord(token, "FALSE"))
            token = {TokenKind::Number, QStringLiteral("0"), {}};
        else if (IsWord(token, "MOD"))
            token = SymbolToken(QStringLiteral("%"));
    }
}

using Operators = std::initializer_list<const char*>;

bool IsOneOf(const Token& token, Operators operators)
{
    return token.kind == TokenKind::Symbol && std::any_of(operators.begin(), operators.end(), [&](const char* op) {
               return token.text == QLatin1StringView(op);
           });
}

constexpr Operators Arithmetic = {"+", "-", "*", "/", "%", "\\", "^"};
constexpr Operators Comparisons = {"=", "<>", "<", ">", "<=", ">="};

bool IsOperandEnd(const Token& token)
{
    switch (token.kind) {
    case TokenKind::Name:
    case TokenKind::Number:
    case TokenKind::Text:
    case TokenKind::Date:
        return true;
    case TokenKind::Word:
        return !IsKeyword(token.value) || IsWord(token, "NULL");
    case TokenKind::Symbol:
        return token.text == u")" || token.text == u"?";
    default:
        return false;
    }
}

[[noreturn]] void ThrowMissingOperand()
{
    throw VbError(SyntaxErrorInExpression, QStringLiteral("Syntax error (missing operand) in query expression."));
}

// The first token of the primary (a name, literal, call or parenthesised part) ending at `last`.
int PrimaryStart(const Tokens& t, int last)
{
    int start = last;
    if (IsSymbol(t[last], ")")) {
        start = OpeningParen(t, last);
        const int name = PrevSig(t, start);
        if (name >= 0 && t[name].kind == TokenKind::Word && !IsKeyword(t[name].value))
            start = name;
    }
    while (SigIs(t, PrevSig(t, start), ".") && PrevSig(t, PrevSig(t, start)) >= 0
           && IsName(t[PrevSig(t, PrevSig(t, start))]))
        start = PrevSig(t, PrevSig(t, start));
    return start;
}

// The last token of the primary starting at `first`.
int PrimaryEnd(const Tokens& t, int first)
{
    int last = first;
    while (IsName(t[last]) && SigIs(t, NextSig(t, last), ".") && NextSig(t, NextSig(t, last)) < int(t.size()))
        last = NextSig(t, NextSig(t, last));
    if (IsSymbol(t[last], "("))
        return ClosingParen(t, last);
    if (t[last].kind == TokenKind::Word && SigIs(t, NextSig(t, last), "("))
        return ClosingParen(t, NextSig(t, last));
    return last;
}

// Is the token at `i` a sign (a + or - that follows no operand)?
bool IsSign(const Tokens& t, int i)
{
    if (i < 0 || !(IsSymbol(t[i], "-") || IsSymbol(t[i], "+")))
        return false;
    const int before = PrevSig(t, i);
    return before < 0 || !IsOperandEnd(t[before]);
}

// The first token of the left operand of the binary operator at `op`: primaries joined by the
// operators that bind `tighter`, with their signs (but for ^, which binds tighter than a sign).
int OperandStart(const Tokens& t, int op, Operators tighter)
{
    const int last = PrevSig(t, op);
    if (last < 0 || !IsOperandEnd(t[last]))
        ThrowMissingOperand();
    int start = PrimaryStart(t, last);
    for (;;) {
        const int before = PrevSig(t, start);
        if (IsSign(t, before) && !IsSymbol(t[op], "^"))
            return before;
        if (before < 0 || !IsOneOf(t[before], tighter))
            return start;
        const int operand = PrevSig(t, before);
        if (operand < 0 || !IsOperandEnd(t[operand]))
            return before;  // a sign
        start = PrimaryStart(t, operand);
    }
}

// The last token of the right operand of the binary operator at `op`.
int OperandEnd(const Tokens& t, int op, Operators tighter)
{
    int first = NextSig(t, op);
    for (;;) {
        while (first < int(t.size()) && (IsSymbol(t[first], "-") || IsSymbol(t[first], "+")))
            first = NextSig(t, first);
        if (first >= int(t.size()) || !(IsOperandEnd(t[first]) || IsSymbol(t[first], "(")) || IsSymbol(t[first], ")"))
            ThrowMissingOperand();
        const int last = PrimaryEnd(t, first);
        const int next = NextSig(t, last);
        if (next >= int(t.size()) || !IsOneOf(t[next], tighter))
            return last;
        first = NextSig(t, next);
    }
}

// a <op> b -> function(a, b), for every binary use of the operators, left to right.
void RewriteInfix(Tokens& t, Operators operators, const QString& function, Operators tighter)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsOneOf(t[i], operators))
            continue;
        const int before = PrevSig(t, i);
        if (before < 0 || !IsOperandEnd(t[before]))
            continue;  // a sign
        const QString name = !function.isEmpty()   ? function
                             : IsSymbol(t[i], "+") ? QStringLiteral("jet_plus")
                                                   : QStringLiteral("jet_minus");
        const int start = OperandStart(t, i, tighter);
        const int end = OperandEnd(t, i, tighter);
        t[i] = SymbolToken(QStringLiteral(","));
        t.insert(t.begin() + end + 1, SymbolToken(QStringLiteral(")")));
        t.insert(t.begin() + start, SymbolToken(QStringLiteral("(")));
        t.insert(t.begin() + start, WordToken(name));
        i += 2;
    }
}

// a / b divides as floating point: a * 1.0 / b.
void RewriteDivision(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsSymbol(t[i], "/"))
            continue;
        t.insert(t.begin() + i, {SymbolToken(QStringLiteral("*")), {TokenKind::Number, QStringLiteral("1.0"), {}}});
        i += 2;
    }
}

}  // namespace

bool HoldsCondition(const Tokens& t, int first, int last)
{
    for (int i = first; i <= last && i < int(t.size()); i = NextSig(t, i)) {
        if (IsSymbol(t[i], "("))
            i = ClosingParen(t, i);
        else if (IsOneOf(t[i], Comparisons) || IsWord(t[i], "AND") || IsWord(t[i], "OR") || IsWord(t[i], "XOR")
                 || IsWord(t[i], "LIKE") || IsWord(t[i], "IN") || IsWord(t[i], "BETWEEN") || IsWord(t[i], "IS"))
            return true;
        else if (IsWord(t[i], "SELECT"))
            return false;
    }
    return false;
}

namespace {

// Does the parenthesised part opening at `open` hold a condition?
bool HoldsCondition(const Tokens& t, int open)
{
    return HoldsCondition(t, NextSig(t, open), PrevSig(t, ClosingParen(t, open)));
}

// (a > b) = True: where a parenthesised condition is the operand of an operator, its value is
// Jet's -1 for true.
void NegateConditionValues(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsSymbol(t[i], "(") || !HoldsCondition(t, i))
            continue;
        const int before = PrevSig(t, i);
        const int after = NextSig(t, ClosingParen(t, i));
        const bool callArgument = before >= 0 && t[before].kind == TokenKind::Word && !IsKeyword(t[before].value);
        const bool operand =
            (before >= 0 && (IsOneOf(t[before], Comparisons) || IsOneOf(t[before], Arithmetic)))
            || (after < int(t.size()) && (IsOneOf(t[after], Comparisons) || IsOneOf(t[after], Arithmetic)));
        if (operand && !callArgument) {
            t.insert(t.begin() + i, SymbolToken(QStringLiteral("-")));
            ++i;
        }
    }
}

// Words after which the operand of a Not has ended.
bool EndsNotOperand(const Token& token)
{
    static const QLatin1StringView words[] = {"AND"_L1,  "OR"_L1,    "XOR"_L1,   "EQV"_L1,   "IMP"_L1,   "THEN"_L1,
                                              "ELSE"_L1, "WHEN"_L1,  "END"_L1,   "ORDER"_L1, "GROUP"_L1, "HAVING"_L1,
                                              "FROM"_L1, "WHERE"_L1, "UNION"_L1, "ON"_L1,    "JOIN"_L1,  "AS"_L1};
    return token.kind == TokenKind::Word
           && std::any_of(std::begin(words), std::end(words),
                          [&](QLatin1StringView word) { return token.value.compare(word, Qt::CaseInsensitive) == 0; });
}

int NotOperandEnd(const Tokens& t, int notAt)
{
    int last = -1;
    bool inBetween = false;
    for (int i = NextSig(t, notAt); i < int(t.size()); i = NextSig(t, i)) {
        if (IsSymbol(t[i], ")") || IsSymbol(t[i], ","))
            break;
        if (IsWord(t[i], "BETWEEN"))
            inBetween = true;
        else if (inBetween && IsWord(t[i], "AND"))
            inBetween = false;
        else if (EndsNotOperand(t[i]))
            break;
        if (IsSymbol(t[i], "("))
            i = ClosingParen(t, i);
        last = i;
    }
    if (last < 0)
        ThrowMissingOperand();
    return last;
}

// Not x -> jet_not(x), which is -1 or 0 like Jet's; Not In, Not Like, Is Not and Not Exists stay.
void RewriteNot(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsWord(t[i], "NOT"))
            continue;
        const int before = PrevSig(t, i);
        if ((before >= 0 && (IsOperandEnd(t[before]) || IsWord(t[before], "IS")))
            || SigIsWord(t, NextSig(t, i), "EXISTS"))
            continue;
        const int end = NotOperandEnd(t, i);
        t.insert(t.begin() + end + 1, SymbolToken(QStringLiteral(")")));
        t[i] = WordToken(QStringLiteral("jet_not"));
        t.insert(t.begin() + i + 1, SymbolToken(QStringLiteral("(")));
    }
}

Token CollateToken()
{
    const QString text = QStringLiteral(" COLLATE ") + QLatin1StringView(jettext::CollationName);
    return {TokenKind::Raw, text, text};
}

// Is the primary ending at `last` a call or a parenthesised expression, whose text has no
// column's collation?
bool EndsExpression(const Tokens& t, int last) { return last >= 0 && IsSymbol(t[last], ")"); }

bool IsComparing(const Tokens& t, int i)
{
    return IsOneOf(t[i], Comparisons) || IsWord(t[i], "LIKE") || IsWord(t[i], "IN") || IsWord(t[i], "BETWEEN");
}

// Texts out of expressions (Left(...), UCase(...), a & b) compare in the general sort order, as
// columns do: where neither side of a comparison is a column, the expression names the order.
void CollateExpressionTexts(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsComparing(t, i))
            continue;
        int left = PrevSig(t, i);
        if (SigIsWord(t, left, "NOT"))
            left = PrevSig(t, left);
        // Two texts written in the statement ('abc' = 'ABC') compare in the general order too.
        const int right = NextSig(t, i);
        const bool literals =
            left >= 0 && right < int(t.size()) && t[left].kind == TokenKind::Text && t[right].kind == TokenKind::Text;
        if (EndsExpression(t, left) || literals) {
            t.insert(t.begin() + left + 1, CollateToken());
            ++i;
            continue;
        }
        int first = NextSig(t, i);
        while (first < int(t.size()) && (IsSymbol(t[first], "-") || IsSymbol(t[first], "+")))
            first = NextSig(t, first);
        if (left < 0 || IsName(t[left]) || first >= int(t.size()) || IsWord(t[i], "IN"))
            continue;
        const int last = PrimaryEnd(t, first);
        if (EndsExpression(t, last))
            t.insert(t.begin() + last + 1, CollateToken());
    }
}

// Is the token a text that names a date in another form than the stored one ('31/12/2010')?
bool IsDateText(const Token& token)
{
    return token.kind == TokenKind::Text && !(token.value.size() == 19 && token.value[10] == u' ')
           && dao::ParseDateText(token.value).has_value();
}

// column <op> 'date text' -> column <op> jet_date_operand(column, 'date text'): where the row's
// value is a date, the text compares as the date it names ("G_TZZSD = '31/12/2010'"); where it
// is a text, as itself.
void CompareDateTexts(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        const bool between = IsWord(t[i], "BETWEEN");
        if (!between && !IsOneOf(t[i], Comparisons))
            continue;
        int name = PrevSig(t, i);
        std::vector<int> texts;
        if (between) {
            const int low = NextSig(t, i);
            const int high = NextSig(t, NextSig(t, low));
            texts = {low, high};
        } else {
            texts = {NextSig(t, i)};
            if (name >= 0 && IsDateText(t[name]) && NextSig(t, i) < int(t.size()) && IsName(t[NextSig(t, i)])) {
                texts = {name};
                name = NextSig(t, i);
            }
        }
        if (name < 0 || !IsName(t[name]) || SigIs(t, NextSig(t, name), "("))
            continue;
        const int first = PrimaryStart(t, name);
        const Tokens column(t.begin() + first, t.begin() + name + 1);
        for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
            if (*text >= int(t.size()) || !IsDateText(t[*text]))
                continue;
            Tokens call = {WordToken(QStringLiteral("jet_date_operand")), SymbolToken(QStringLiteral("("))};
            call.insert(call.end(), column.begin(), column.end());
            call.insert(call.end(), {SymbolToken(QStringLiteral(",")), t[*text], SymbolToken(QStringLiteral(")"))});
            t.erase(t.begin() + *text);
            t.insert(t.begin() + *text, call.begin(), call.end());
            if (*text < i)
                i += int(call.size()) - 1;
        }
    }
}

// Words that end an ORDER BY or GROUP BY list.
bool EndsOrderList(const Token& token)
{
    return IsWord(token, "HAVING") || IsWord(token, "ORDER") || IsWord(token, "UNION") || IsWord(token, "LIMIT")
           || IsSymbol(token, ")");
}

// ORDER BY UCase(a), GROUP BY Left(a, 2): expressions sort and group their texts in the general
// order as columns do.
void CollateOrderedExpressions(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsWord(t[i], "BY") || !(SigIsWord(t, PrevSig(t, i), "ORDER") || SigIsWord(t, PrevSig(t, i), "GROUP")))
            continue;
        int last = -1;
        for (int k = NextSig(t, i); k <= int(t.size()); k = NextSig(t, k)) {
            const bool itemEnd = k == int(t.size()) || IsSymbol(t[k], ",") || EndsOrderList(t[k]);
            if (itemEnd && last >= 0 && IsSymbol(t[last], ")")) {
                t.insert(t.begin() + last + 1, CollateToken());
                ++k;
            }
            if (k >= int(t.size()) || EndsOrderList(t[k]))
                break;
            if (IsSymbol(t[k], "("))
                k = ClosingParen(t, k);
            if (!IsWord(t[k], "ASC") && !IsWord(t[k], "DESC"))
                last = IsSymbol(t[k], ",") ? -1 : k;
        }
    }
}

}  // namespace

void RewriteExpressions(Tokens& t, bool ddl)
{
    if (ddl)
        return;
    RewriteWords(t);
    NegateConditionValues(t);
    RewriteInfix(t, {"^"}, QStringLiteral("jet_power"), {});
    RewriteInfix(t, {"\\"}, QStringLiteral("jet_intdiv"), {"*", "/"});
    RewriteDivision(t);
    RewriteInfix(t, {"+", "-"}, QString(), {"*", "/", "%"});
    RewriteInfix(t, {"&"}, QStringLiteral("jet_concat"), {"*", "/", "%", "+", "-"});
    RewriteNot(t);
    CompareDateTexts(t);
    CollateExpressionTexts(t);
    CollateOrderedExpressions(t);
}

}  // namespace jetsql
