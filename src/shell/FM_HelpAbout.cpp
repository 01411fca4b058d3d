#include "shell/FM_HelpAbout.h"

FM_HelpAbout::FM_HelpAbout(QWidget* parent) : QDialog(parent) {}

FM_HelpAbout::~FM_HelpAbout() = default;
