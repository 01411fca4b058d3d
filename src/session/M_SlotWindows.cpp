#include "session/M_SlotWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/M_ErrorLog.h"
#include "core/M_SlotRecord.h"
#include "session/M_Session.h"
#include "session/SlotWindowCreate.h"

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
    MainServices* main = XMainServices();
    return main ? main->mdiArea() : nullptr;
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
    QWidget* frame = SlotWindowFrame(window);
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
    SlotWindow* window = SlotWindowCreate(kind);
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
    if (MainServices* main = XMainServices())
        main->showDatabaseProperties(slot);
}

}  // namespace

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
