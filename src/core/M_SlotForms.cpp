#include "core/M_SlotForms.h"

DBSlotForms gSlotForms[kSlotCount];

SlotWindow::~SlotWindow() = default;
void SlotWindow::releaseSlotEntry() {}
void SlotWindow::closeEvent(QCloseEvent* event) { ChildWindow::closeEvent(event); }
QPointer<SlotWindow>* DBSlotForms::entry(qint16) { return nullptr; }
void DBShowWIn(qint16, qint16) {}
QString SlotCaptionText(qint16) { return {}; }
ChildWindow* MainActiveChild() { return nullptr; }
