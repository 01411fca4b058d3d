/*
 * Stands in for the slot views with plain windows that show just the view's name, centred.
 */
#include "core/Placeholders.h"

#include <QVBoxLayout>

PlaceholderSlotWindow::PlaceholderSlotWindow(const QString& viewName)
{
    setObjectName(viewName);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(viewName, this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    resize(480, 320);
}

SlotWindow* PlaceholderSlotWindowCreate(qint16 kind)
{
    static const char* const kViews[] = {"F_CLabel", "F_CLGrid",     "f_signals",   "f_Equipment",
                                         "F_Schematic", "f_allnoteit", "F_Wedit", "F_Layout"};
    // `kind` indexes the table unchecked, so it must be 0 to 7; 2 gives f_signals.
    return new PlaceholderSlotWindow(kViews[kind]);
}
