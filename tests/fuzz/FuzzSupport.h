#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: each reads its input as the program reads a file of that kind,
// in a program folder of its own (the program's files copied into a temporary folder, popups
// off, the log off), so that no input reaches the user's files or settings.

// Makes the program folder once; every target calls it before its first input.
void FuzzProgramFolder();
// The folder's path.
QString FuzzFolder();
// Writes `data` into the file `name` of the folder and gives its path.
QString FuzzWriteInput(const uint8_t* data, size_t size, const QString& name);
QByteArray FuzzBytes(const uint8_t* data, size_t size);
