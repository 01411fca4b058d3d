#pragma once
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The items a popup menu shows, as "caption", "!caption" when disabled, "-" for a separator.
inline QStringList PopupShownItems(QMenu* menu)
{
    QStringList shown;
    for (QAction* item : menu->actions())
        if (item->isVisible())
            shown << (item->isSeparator() ? QString("-") : QString(item->isEnabled() ? "" : "!") + item->text());
    return shown;
}

// Lets `inspect` see the popup menu that shows, then chooses its item `index` (counted over every
// item, hidden ones too), or dismisses it when `index` is -1.
inline void AnswerShownPopup(QMenu* menu, int index, const std::function<void(QMenu*)>& inspect)
{
    if (inspect)
        inspect(menu);
    if (index < 0) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    menu->setActiveAction(menu->actions().at(index));
    QTest::keyClick(menu, Qt::Key_Return);
}

// Chooses item `index` (counted over every item, hidden ones too) of the next popup menu once it
// shows, or dismisses it (-1); `inspect` sees the menu first.  Fails the test when none shows.
inline void AnswerPopup(int index, std::function<void(QMenu*)> inspect = {})
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, index, inspect] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++*tries > 200) {
                ADD_FAILURE() << "no popup menu is showing";
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        AnswerShownPopup(menu, index, inspect);
    });
    poll->start(10);
}
