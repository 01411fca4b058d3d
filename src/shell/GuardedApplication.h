#pragma once
#include <QApplication>

// The program's application object.  An error that escapes an event handler stops at the event
// loop: it is logged through the error log with the window and control it came from as its
// source, shown as the log's popup setting says, and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// The source text of an error that escaped a handler of `receiver`: its window's name and its
// own ("FM_Options Cmd_Action(0)"), or its class where it has no name.
QString EscapedErrorSource(const QObject* receiver);

// Reports the error in flight (called in a catch block) as escaped from a handler of `receiver`.
void ReportEscapedError(const QObject* receiver);

// Runs `deliver`, the delivery of an event to `receiver`; an error escaping it is reported as
// above and the event counts as not handled.
template <typename Deliver>
bool DeliverGuarded(QObject* receiver, Deliver&& deliver)
{
    try {
        return deliver();
    } catch (...) {
        ReportEscapedError(receiver);
        return false;
    }
}
