#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `act` on the next modal window of type T once it shows, for a test that opens it with a
// call that waits until it closes.  Fails the test when none shows within two seconds.
template <typename T>
void WhenModal(std::function<void(T&)> act, int triesLeft = 200)
{
    QTimer::singleShot(10, [act, triesLeft] {
        if (T* window = qobject_cast<T*>(QApplication::activeModalWidget()); window && window->isVisible())
            act(*window);
        else if (triesLeft > 0)
            WhenModal<T>(act, triesLeft - 1);
        else
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " showed";
    });
}
