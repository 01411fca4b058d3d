/*
 * Works out what to call a user's action from the control that starts it. Caption, tool tip and
 * window title are tried in turn, each cleaned of access keys and trailing marks before it is
 * judged.
 */
#include "platform/ui/ControlAction.h"

#include <QAbstractButton>
#include <QAction>
#include <QRegularExpression>
#include <QWidget>

#include "platform/ui/DBGrid.h"

namespace {

// "&Replace All..." -> "Replace All"; "&&" stays one '&'.
QString withoutAccessKey(QString caption)
{
    // Each match takes the character after the '&' too, so the second '&' of a pair can't start
    // another match.
    static const QRegularExpression marker(QStringLiteral("&(.)"));
    caption.replace(marker, QStringLiteral("\\1"));
    static const QRegularExpression trailing(QStringLiteral("[.:\\s]+$"));
    return caption.remove(trailing).simplified();
}

bool endsADialogOnly(const QString& caption)
{
    // Compared in lower case after cleaning, so "&OK" matches "ok".
    static const QStringList words = {"ok", "cancel", "close", "yes", "no", "done", "exit", "quit", "apply"};
    return words.contains(caption.toLower());
}

}  // namespace

QString ControlActionName(const QObject* control)
{
    QString caption;
    QString tip;
    const QWidget* widget = qobject_cast<const QWidget*>(control);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        caption = button->text();
        tip = button->toolTip();
    } else if (const auto* action = qobject_cast<const QAction*>(control)) {
        caption = action->text();
        tip = action->toolTip();
        // An action is no widget, so its parent, when that is one, leads to the window title.
        widget = qobject_cast<const QWidget*>(action->parent());
    } else if (widget) {
        tip = widget->toolTip();
    }
    caption = withoutAccessKey(caption);
    if (!caption.isEmpty() && !endsADialogOnly(caption))
        return caption;
    tip = withoutAccessKey(tip);
    if (!tip.isEmpty())
        return tip;
    const QString title = widget && widget->window() ? withoutAccessKey(widget->window()->windowTitle()) : QString();
    // Without a title even a bare "Close" is returned; the result is empty only when the caption
    // is too.
    return title.isEmpty() ? caption : title;
}

QString DBGridColumnAction(DBGrid& grid, int column, bool typing)
{
    // A column out of range, such as -1, or one without a caption takes the grid's own action
    // name; typing under "Price" gives "Edit Price".
    QString caption =
        column >= 0 && column < grid.Columns().Count() ? withoutAccessKey(grid.Columns(column).Caption()) : QString();
    if (caption.isEmpty())
        caption = ControlActionName(&grid);
    return typing ? QStringLiteral("Edit ") + caption : caption;
}
