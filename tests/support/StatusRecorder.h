#pragma once
#include <QStringList>

#include "core/M_XScreen.h"

// Stands in for the main window's status line and keeps every text shown in it.  Install it with
// XSetMainServices(&recorder) and remove it with XSetMainServices(nullptr).
class StatusRecorder : public MainServices {
public:
    void showPromptText(const QString& text) override { texts << text; }

    QStringList texts;
};
