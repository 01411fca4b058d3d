#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

// The longest time the event loop stood still while it ran, measured by a timer's ticks.
class LoopPauses {
public:
    LoopPauses()
    {
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
            if (act_ && act_())
                act_ = {};
        });
        since_.start();
        ticks_.start(20);
    }
    qint64 longestMs() const { return longest_; }
    // `act` runs at each tick until it answers true.
    void atEachTick(std::function<bool()> act) { act_ = std::move(act); }

private:
    QTimer ticks_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    std::function<bool()> act_;
};
