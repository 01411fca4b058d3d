/*
 * Keeps the running actions as a linked stack of scoped objects with gInnermost at its head, and
 * builds failure texts from the head alone. Each destructor puts outer_ back, so actions must end
 * in the reverse order of their start.
 */
#include "platform/prompts/UserAction.h"

namespace {
UserAction* gInnermost = nullptr;
}

UserAction::UserAction(QString name) : name_(std::move(name)), outer_(gInnermost) { gInnermost = this; }

UserAction::~UserAction() { gInnermost = outer_; }

bool UserActionRunning() { return gInnermost != nullptr; }

void SetUserActionObject(QString object)
{
    if (gInnermost)
        gInnermost->object_ = std::move(object);
}

void UserActionsHeardInput()
{
    for (UserAction* action = gInnermost; action; action = action->outer_)
        action->failed_ = false;
}

QString UserActionSays(const QString& cause)
{
    const UserAction* action = gInnermost;
    if (!action)
        return cause;
    QString text = action->name_ + ": ";
    if (!action->object_.isEmpty())
        text += action->object_ + ": ";
    return text + cause;
}

QString UserActionFailureText(const QString& cause, bool* alreadySaid)
{
    UserAction* action = gInnermost;
    if (!action)
        return QString();
    *alreadySaid = action->failed_;
    action->failed_ = true;
    const QString text = UserActionSays(cause);
    // said_ keeps the first failure's text until input clears failed_; later causes are returned
    // to the caller but not stored.
    if (!*alreadySaid)
        action->said_ = text;
    return text;
}

QString UserActionFailureSaid() { return gInnermost ? gInnermost->said_ : QString(); }
