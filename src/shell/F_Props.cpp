#include "shell/F_Props.h"

F_Props::F_Props(QWidget* parent) : QDialog(parent) {}

F_Props::~F_Props() = default;

void F_Props::SetMenuBar() {}
