#pragma once
#include <QString>

// Placeholders for the label printing units that are not built yet: they report success.
bool LPB_Init(const QString& printQueuePath);
bool LPB_InitDe(bool& cancel);
