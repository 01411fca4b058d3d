#pragma once
#include <QString>

// Trim, LTrim and RTrim remove blanks (the space character) only; tabs, carriage returns and
// line feeds stay, unlike QString::trimmed.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
