#pragma once
#include <QWidget>

// Placeholders for the design tools, which are not built yet: showing one shows nothing.
// The decibel calculator.
void DBTablesShowModal(QWidget* owner);
// The block designer.
void BlockBuilderShowModal(QWidget* owner);
