#pragma once
#include <QString>

// Placeholders for the cable/connector library that is not built yet: they report success.
bool CCDB_Init(const QString& library, const QString& update, const QString& backup);
void CCDB_InitDe();
