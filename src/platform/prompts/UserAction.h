#pragma once
#include <QString>
#include <optional>

// What the user asked for, in the user's words ("Export Report"), for as long as it runs.  The
// main window's dispatch opens one for each command; a window's button opens its own.  A failure
// reported while one runs is said on the status line as "<action>: <cause>", and only the first
// failure until the user's next key or button press is said there: the procedures that pass a
// failure up log it again, and the log keeps every line, but the user reads one sentence.  Actions
// nest; the innermost one speaks.
class UserAction {
public:
    explicit UserAction(QString name);
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

private:
    friend void SetUserActionObject(QString object);
    friend void UserActionsHeardInput();
    friend QString UserActionSays(const QString& cause);
    friend QString UserActionFailureText(const QString& cause, bool* alreadySaid);
    friend QString UserActionFailureSaid();
    QString name_;
    QString said_;
    QString object_;
    bool failed_ = false;
    UserAction* outer_;
};

// True while an action runs.
bool UserActionRunning();

// An action of its own for work the user started without a command (a row left by a key, a window
// brought to the front), unless an action already runs, which then speaks for this work too.
class UserActionUnlessRunning {
public:
    explicit UserActionUnlessRunning(const QString& name)
    {
        if (!UserActionRunning())
            action_.emplace(name);
    }

private:
    std::optional<UserAction> action_;
};

// What the innermost running action works on, in the user's words ("cannot write labels.pdf"),
// said before the cause of its failure; nothing when no action runs.
void SetUserActionObject(QString object);

// The user pressed a key or a button: a failure of the running actions from now on is said again.
void UserActionsHeardInput();

// What a box tells of a failure with `cause` in the innermost running action, as the status line
// says it: "<action>: <object>: <cause>"; the cause alone when no action runs.
QString UserActionSays(const QString& cause);

// The status line's text of a failure with `cause` in the innermost running action:
// "<action>: <object>: <cause>".  Empty when no action runs.  `alreadySaid` is set when the action
// has already said a failure, and the action counts this one as said.
QString UserActionFailureText(const QString& cause, bool* alreadySaid);

// The text of the failure the innermost running action said last; empty when it said none (or no
// action runs).
QString UserActionFailureSaid();
