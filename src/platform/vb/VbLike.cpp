/*
 * Matches texts against Like patterns in two steps. The constructor compiles the pattern into a
 * list of items, one for each position, and raises the pattern errors there, so matching itself
 * raises none. The match then walks text and items side by side and goes back only to the latest
 * '*'. The items do not depend on case, so one LikePattern serves both kinds of comparison.
 */
#include "platform/vb/VbLike.h"

#include "platform/vb/VbError.h"

#include <QList>

namespace {

using CharRange = LikePattern::CharRange;
using PatternItem = LikePattern::Item;

QChar fold(QChar ch, Qt::CaseSensitivity cs) { return cs == Qt::CaseSensitive ? ch : ch.toCaseFolded(); }

bool inRange(QChar ch, const CharRange& range) { return range.first <= ch && ch <= range.last; }

bool classMatches(const PatternItem& item, QChar ch, Qt::CaseSensitivity cs)
{
    bool found = false;
    for (const CharRange& range : item.ranges) {
        found = inRange(ch, range);
        // A range cannot simply be folded, so the character is tried in both cases: 'q' is outside
        // [A-Z], but 'Q' is inside.
        if (!found && cs == Qt::CaseInsensitive)
            found = inRange(ch.toLower(), range) || inRange(ch.toUpper(), range);
        if (found)
            break;
    }
    // Negation comes last, after both cases were tried, so [!a] refuses 'A' too when case is
    // ignored.
    return found != item.negated;
}

bool itemMatches(const PatternItem& item, QChar ch, Qt::CaseSensitivity cs)
{
    switch (item.kind) {
    case PatternItem::Literal:
        return fold(item.literal, cs) == fold(ch, cs);
    case PatternItem::AnyChar:
        return true;
    case PatternItem::Digit:
        return ch >= u'0' && ch <= u'9';
    case PatternItem::CharClass:
        return classMatches(item, ch, cs);
    // A run has no fixed length, so LikePattern::matches handles it before it asks here.
    case PatternItem::AnyRun:
        break;
    }
    return false;
}

// Reads the list of a bracket that opens at `open`; returns the position after its ']', or -1
// for "[]", which adds nothing to the pattern.
qsizetype readCharClass(const QString& pattern, qsizetype open, PatternItem& item)
{
    // The first ']' closes the list, so a list cannot contain that character.
    const qsizetype close = pattern.indexOf(u']', open + 1);
    if (close < 0)
        throw VbError(vbErr::InvalidPatternString);
    QStringView list = QStringView(pattern).mid(open + 1, close - open - 1);
    if (list.isEmpty())
        return -1;
    item.kind = PatternItem::CharClass;
    // A lone '!' is an ordinary list character, so "[!]" matches an exclamation mark.
    if (list.front() == u'!' && list.size() > 1) {
        item.negated = true;
        list = list.mid(1);
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A range needs a character on both sides of the '-'. "a-c-e" therefore reads as the range
        // a to c, then a single '-' and a single 'e'.
        const bool isRange = i + 2 < list.size() && list[i + 1] == u'-';
        if (!isRange) {
            item.ranges.append({list[i], list[i]});
            continue;
        }
        if (list[i + 2] < list[i])
            throw VbError(vbErr::InvalidPatternString);
        item.ranges.append({list[i], list[i + 2]});
        i += 2;
    }
    return close + 1;
}

QList<PatternItem> compile(const QString& pattern)
{
    QList<PatternItem> items;
    for (qsizetype i = 0; i < pattern.size();) {
        PatternItem item;
        const QChar ch = pattern[i];
        if (ch == u'[') {
            const qsizetype next = readCharClass(pattern, i, item);
            if (next < 0) {
                // Steps over the empty brackets without adding an item, so "a[]b" matches the same
                // texts as "ab".
                i = pattern.indexOf(u']', i) + 1;
                continue;
            }
            i = next;
        } else {
            item.kind = ch == u'?'   ? PatternItem::AnyChar
                        : ch == u'#' ? PatternItem::Digit
                        : ch == u'*' ? PatternItem::AnyRun
                                     : PatternItem::Literal;
            item.literal = ch;
            ++i;
        }
        // Runs of '*' mean no more than one.
        if (item.kind == PatternItem::AnyRun && !items.isEmpty() && items.back().kind == PatternItem::AnyRun)
            continue;
        items.append(item);
    }
    return items;
}

}  // namespace

bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs)
{
    return LikePattern(pattern).matches(text, cs);
}

LikePattern::LikePattern(const QString& pattern) : items_(compile(pattern)) {}

bool LikePattern::matches(const QString& text, Qt::CaseSensitivity cs) const
{
    const QList<PatternItem>& items = items_;
    qsizetype t = 0, p = 0;
    // Where the last '*' stands in the pattern, and where in the text its run currently ends.
    qsizetype starItem = -1, starText = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == PatternItem::AnyRun) {
            // The run starts empty; the text position stays where it is until a later mismatch
            // makes the run grow.
            starItem = p++;
            starText = t;
        } else if (p < items.size() && itemMatches(items[p], text[t], cs)) {
            ++p;
            ++t;
        } else if (starItem >= 0) {
            // On a mismatch the latest run takes one more character and the items after it start
            // again. For "aab" and "*ab", 'b' fails on the second 'a', the run grows to "a", and
            // the rest matches. This branch also serves when the items are used up but text
            // remains.
            p = starItem + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only items that accept an empty run may be left.
    while (p < items.size() && items[p].kind == PatternItem::AnyRun)
        ++p;
    return p == items.size();
}
