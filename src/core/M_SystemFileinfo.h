#pragma once
#include <QString>

// A file's attributes, times and size as a short text for display, each line ending in CR LF;
// empty when the file cannot be read.
QString getFileinfo(const QString& path);
