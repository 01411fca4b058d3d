#include "core/M_SlotForms.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/M_ErrorLog.h"
#include "core/M_System.h"
#include "core/Placeholders.h"
#include "shell/F_Main.h"
#include "shell/F_Props.h"

DBSlotForms gSlotForms[kSlotCount];

namespace {

QString CaptionPrefix(qint16 kind)
{
    switch (kind) {
    case kKindSignals: return QStringLiteral("'Signals': ");
    case kKindEquipment: return QStringLiteral("'Equipment': ");
    case kKindSchematic: return QStringLiteral("'Zepora': ");
    case kKindWiring: return QStringLiteral("Cable Wiring: ");
    default: return {};
    }
}

QMdiArea* MainArea()
{
    F_Main* main = FMain();
    return main ? main->mdiArea() : nullptr;
}

// The frame that stands for the window on the screen: its sub-window in the main window, or the
// window itself when it has none.
QWidget* WindowFrame(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame;
    return window;
}

void PlaceInMainWindow(SlotWindow* window)
{
    if (QMdiArea* area = MainArea()) {
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
}

// Restores a minimised window, shows it and gives it the focus.
void BringForward(SlotWindow* window)
{
    QWidget* frame = WindowFrame(window);
    if (frame->isMinimized())
        frame->showNormal();
    frame->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        frame->activateWindow();
    window->setFocus();
}

SlotWindow* CreateSlotWindow(qint16 slot, qint16 kind)
{
    SlotWindow* window = PlaceholderSlotWindowCreate(kind);
    *gSlotForms[slot].entry(kind) = window;
    window->IMyIndex = slot;
    window->MyFType = kind;
    window->setWindowTitle(CaptionPrefix(kind) + SlotCaptionText(slot));
    window->SlotWindowLoad();
    PlaceInMainWindow(window);
    return window;
}

void ShowProperties(qint16 slot)
{
    F_Props properties(FMain());
    gSlotForms[slot].Properties = &properties;
    properties.IMyIndex = slot;
    properties.setWindowTitle(SlotCaptionText(slot));
    properties.exec();
    gSlotForms[slot].Properties = nullptr;
}

}  // namespace

SlotWindow::~SlotWindow() = default;

void SlotWindow::releaseSlotEntry()
{
    if (!SlotIsValid(IMyIndex))
        return;
    QPointer<SlotWindow>* entry = gSlotForms[IMyIndex].entry(MyFType);
    if (entry && *entry == this)
        *entry = nullptr;
}

void SlotWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    releaseSlotEntry();
}

QPointer<SlotWindow>* DBSlotForms::entry(qint16 kind)
{
    switch (kind) {
    case kKindSingleLabel: return &SingleLabel;
    case kKindLabelGrid: return &LabelGrid;
    case kKindSignals: return &Signals;
    case kKindEquipment: return &Equipment;
    case kKindSchematic: return &Schematic;
    case kKindNotes: return &Notes;
    case kKindWiring: return &Wiring;
    case kKindLayouts: return &Layouts;
    default: return nullptr;
    }
}

QString SlotCaptionText(qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return slot == kTempStoreSlot ? gDBSlots[slot].Name : gDBSlots[slot].Path;
}

void DBShowWIn(qint16 slot, qint16 kind)
{
    if (kind == kKindSaveAs) {
        DBDatabaseSaveAs(slot);
        return;
    }
    if (kind == kKindClose) {
        DBClose(slot);
        return;
    }
    try {
        SlotCaptionText(slot);
        if (kind == kKindProperties) {
            ShowProperties(slot);
            return;
        }
        QPointer<SlotWindow>* entry = gSlotForms[slot].entry(kind);
        if (!entry)
            return;
        if (kind == kKindNotes) {
            ChildWindow* active = MainActiveChild();
            if (active && !active->NI_CMds(-1))
                return;
        }
        SlotWindow* window = *entry ? entry->data() : CreateSlotWindow(slot, kind);
        BringForward(window);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBShowWIn");
    }
}

bool SlotWindowUnload(SlotWindow* window)
{
    return WindowFrame(window)->close();
}

ChildWindow* MainActiveChild()
{
    F_Main* main = FMain();
    return main ? main->activeChild() : nullptr;
}
