#include "shell/GuardedApplication.h"

#include <QWidget>
#include <utility>

#include "core/data/M_ErrorLog.h"

namespace {

QString nameOf(const QObject* object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

}  // namespace

QString EscapedErrorSource(const QObject* receiver)
{
    if (!receiver)
        return QStringLiteral("Event loop");
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window || window == widget)
        return nameOf(receiver);
    return nameOf(window) + ' ' + nameOf(receiver);
}

// The error in flight is rethrown to learn what it is.  An error that escapes while the popup of
// an earlier one is up (a window repainting behind it) is logged without a popup of its own, so
// that a repeating error cannot pile up boxes without end.
void ReportEscapedError(const QObject* receiver)
{
    constexpr qint32 kInternalError = 51;
    static bool reporting = false;
    const bool nested = std::exchange(reporting, true);
    const bool showPopups = std::exchange(gShowPopups, gShowPopups && !nested);
    const QString source = EscapedErrorSource(receiver);
    try {
        throw;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
    } catch (...) {
        ELogFailure(kInternalError, VbErrorText(kInternalError), source);
    }
    gShowPopups = showPopups;
    reporting = nested;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded(receiver, [&] { return QApplication::notify(receiver, event); });
}
