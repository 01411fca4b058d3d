/*
 * Both setters store their value and split the line anew, so they may be called in either order.
 */
#include "platform/vb/FieldSplitter.h"

void FieldSplitter::SetFS(const QString& separator)
{
    m_separator = separator;
    split();
}

void FieldSplitter::SetVal(const QString& line)
{
    m_line = line;
    split();
}

void FieldSplitter::split()
{
    m_fields = m_separator.isEmpty() ? QStringList{m_line} : m_line.split(m_separator, Qt::KeepEmptyParts);
}
