#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/ScriptedResponder.h"

// The count of labels a failure's text gives after its cause: the first number, or none for
// "Vosta Labels Not ..."; -1 when it gives none.
inline int CountSaid(const QString& text)
{
    const qsizetype outcome = text.indexOf(QLatin1String(" - "));
    if (outcome < 0)
        return -1;
    static const QRegularExpression count(QStringLiteral("(\\d+)|Vosta Labels? Not "));
    const QRegularExpressionMatch match = count.match(text, outcome);
    if (!match.hasMatch())
        return -1;
    return match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
}

// What a run of a command on a failing disk said, checked against what the file holds: at most one
// box of the error log, and either a failure on the status line named by the user's `action`
// whose count is `held` (its box the same), or no failure said and the `whole` change held.  True
// when the run was said to have failed.
inline bool ExpectSaidOnce(const QString& text, const ScriptedResponder& prompts, const char* action, int held,
                           int whole)
{
    QStringList boxes;
    for (const ScriptedResponder::Shown& shown : prompts.shown)
        if (shown.title == "Error/Status Log")
            boxes << shown.text;
    EXPECT_LE(boxes.size(), 1) << boxes.join(" | ").toStdString();
    if (!text.startsWith(QString::fromLatin1(action) + ": ")) {
        EXPECT_EQ(held, whole) << "said: " << text.toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
        return false;
    }
    EXPECT_EQ(CountSaid(text), held) << text.toStdString();
    if (!boxes.isEmpty()) {
        EXPECT_EQ(boxes.first().toStdString(), text.toStdString());
    }
    return true;
}
