#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;
namespace dao {
class Database;
}

// Where a window hears of its activation: only from its frame in the main window's area, or also
// from its own activation while it stands alone (a window with no frame).
enum class ActivationFrom { Frame, FrameOrStandalone };

// The label database whose records a window shows: its slot, and the window's own connection to
// it (none while the window has none).
struct ActivationFile {
    qint16 slot = -1;
    std::function<std::shared_ptr<dao::Database>()> database;
};

// Calls `catchUp` each time `window` becomes the active window, as `from` says, as the user's
// action "Show <window title>" unless an action runs.  With `file`, a change that another program
// committed to the file since the window last looked is counted on the slot's change counters
// first, as a change of every kind of data: the window's catch-up, and every other window of the
// slot at its own activation, reads its records again as after a change made in this program.
void ActivationWatch(QWidget& window, std::function<void()> catchUp,
                     ActivationFrom from = ActivationFrom::FrameOrStandalone, ActivationFile file = {});
