#include "shell/FM_Options.h"

FM_Options::FM_Options(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("FM_Options");
    setWindowTitle("Options");
}

FM_Options::~FM_Options() = default;
