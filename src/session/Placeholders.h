#pragma once
#include <QLabel>

#include "core/M_SlotForms.h"
#include "core/M_MainMenu.h"

// Stands in for the slot windows that are not built yet: an empty child window that takes its
// place in the slot's window table like the real one will.
class PlaceholderSlotWindow : public SlotWindow {
    Q_OBJECT
public:
    explicit PlaceholderSlotWindow(const QString& viewName);

    void SlotWindowLoad() override;
    void SetMenuBar() override;

private:
    ChildMenuStates* states_ = nullptr;
};

// The stand-in window of `kind` for a slot, before its caption, slot and kind are set.
SlotWindow* PlaceholderSlotWindowCreate(qint16 kind);
