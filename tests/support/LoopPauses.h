#pragma once
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>

// The longest time the event loop stood still while it ran, measured by a timer's ticks in the
// main thread's own processor time: the work that kept the loop from turning counts, the waits
// of a machine busy with other programs do not.
class LoopPauses {
public:
    LoopPauses()
    {
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const qint64 now = threadMs();
            longest_ = std::max(longest_, now - since_);
            since_ = now;
            if (act_ && act_())
                act_ = {};
        });
        since_ = threadMs();
        ticks_.start(20);
    }
    qint64 longestMs() const { return longest_; }
    // `act` runs at each tick until it answers true.
    void atEachTick(std::function<bool()> act) { act_ = std::move(act); }

private:
    static qint64 threadMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    QTimer ticks_;
    qint64 since_ = 0;
    qint64 longest_ = 0;
    std::function<bool()> act_;
};
