/*
 * Ties the wait for a reader to the cancel box, which is opened, polled and unloaded with it.
 */
#include "core/ReaderWaitBox.h"

#include <QFileInfo>
#include <QPointer>

#include "core/M_XScreen.h"
#include "platform/readers/ReaderProcess.h"
#include "platform/prompts/Prompts.h"

namespace {

class ReaderWaitBox : public ReaderWaitView {
public:
    void shown(const QString& path) override { XCancelBoxShow("Reading " + QFileInfo(path).fileName(), box_); }
    bool cancelled() override
    {
        // Events run first, so that a press of Cancel still queued is seen.
        DoEvents();
        return XCancelBoxCancelled(box_);
    }
    void ended() override { XCancelBoxUnload(box_); }

private:
    QPointer<FM_Cancel> box_;
};

}  // namespace

void XReaderWaitInCancelBox(bool on)
{
    // Static, because the pointer stays in use after the return.
    static ReaderWaitBox box;
    ReaderSetWaitView(on ? &box : nullptr);
}
