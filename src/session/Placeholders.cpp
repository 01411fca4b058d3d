#include "session/Placeholders.h"

#include <QVBoxLayout>

PlaceholderSlotWindow::PlaceholderSlotWindow(const QString& viewName)
{
    setObjectName(viewName);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(viewName, this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    setMinimumSize(480, 320);
}

// Takes part in the main window's menu and toolbar state with the view buttons of its slot.
void PlaceholderSlotWindow::SlotWindowLoad() { states_ = new ChildMenuStates(this, IMyIndex); }

void PlaceholderSlotWindow::SetMenuBar()
{
    if (states_)
        states_->applyMenu();
}

SlotWindow* PlaceholderSlotWindowCreate(qint16 kind)
{
    static const char* const kViews[] = {"F_CLabel", "F_CLGrid",     "f_signals",   "f_Equipment",
                                         "F_Schematic", "f_allnoteit", "F_Wedit", "F_Layout"};
    return new PlaceholderSlotWindow(kViews[kind]);
}
