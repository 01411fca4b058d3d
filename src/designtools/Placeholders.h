#pragma once
#include <QWidget>

// Placeholders for the design tools, which are not built yet: showing one shows nothing.
// The block designer.
void BlockBuilderShowModal(QWidget* owner);
