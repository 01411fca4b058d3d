#pragma once
#include <QObject>
#include <QString>
#include <utility>

#include "platform/prompts/UserAction.h"

class DBGrid;

// The user's action a control stands for, in the user's words: a button's or a menu item's
// caption without its '&' and its trailing dots ("Replace All"); for a caption that says only how a
// dialog ends ("Ok", "Cancel") or none at all, the control's tool tip, else the window's title.
QString ControlActionName(const QObject* control);

// The user's action of a press of the cell button of a grid's `column` (the column's caption), or
// of typing into it ("Edit <caption>").
QString DBGridColumnAction(DBGrid& grid, int column, bool typing);

// Connects `signal` of `control` (a button's clicked, an item's triggered, a list's or a tab's
// choice) to `handler`, which runs as the user's action `name` (ControlActionName of the control
// when empty) unless one already runs: a failure it reports reads "<action>: <cause>" on the
// status line.  `handler` takes no arguments.
template <typename Control, typename Signal, typename Handler>
QMetaObject::Connection ConnectAction(Control* control, Signal signal, const QObject* context, Handler handler,
                                      const QString& name = QString())
{
    return QObject::connect(control, signal, context, [control, name, handler = std::move(handler)]() mutable {
        const UserActionUnlessRunning action(name.isEmpty() ? ControlActionName(control) : name);
        handler();
    });
}
