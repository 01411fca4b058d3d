/*
 * Either setter recounts at once by walking the matches; an invalid or empty pattern returns early
 * with a count of zero, so empty matches of an empty pattern are not counted.
 */
#include "platform/vb/StringPattern.h"

#include <QRegularExpression>

void StringPattern::SetPattern(const QString& pattern)
{
    m_pattern = pattern;
    match();
}

void StringPattern::SetText(const QString& text)
{
    m_text = text;
    match();
}

void StringPattern::match()
{
    m_matchCount = 0;
    const QRegularExpression expression(m_pattern);
    m_error = !expression.isValid();
    if (m_error || m_pattern.isEmpty())
        return;
    for (auto matches = expression.globalMatch(m_text); matches.hasNext(); matches.next())
        ++m_matchCount;
}
