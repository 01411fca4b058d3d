#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `act` on the next modal window of type T once it shows, for a test that opens it with a
// call that waits until it closes.  Fails the test when none shows within two seconds.  Given a
// `context`, the watch ends with it: a test that expects no such window watches only while it runs.
template <typename T>
void WhenModal(std::function<void(T&)> act, int triesLeft = 200, QObject* context = nullptr)
{
    QTimer::singleShot(10, context ? context : qApp, [act, triesLeft, context] {
        if (T* window = qobject_cast<T*>(QApplication::activeModalWidget()); window && window->isVisible())
            act(*window);
        else if (triesLeft > 0)
            WhenModal<T>(act, triesLeft - 1, context);
        else
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " showed";
    });
}
