#pragma once
#include <QElapsedTimer>
#include <QtGlobal>

// A spool or a flush of the print queue as the window that starts it sees it: whether one runs,
// the window's request that it stop after the label in hand, and how many labels the last flush
// sent to the printer.  The print dialog keeps one for the runs it starts.
class PrintRun {
public:
    bool running() const { return running_; }
    bool stopAsked() const { return stopAsked_; }
    void askToStop() { stopAsked_ = true; }
    // Takes back a request to stop, before a new run starts.
    void clearStop() { stopAsked_ = false; }
    qint32 labelsPrinted() const { return labelsPrinted_; }

    // Marks the run as running for as long as it lives, on every path out of the spool or flush.
    class Running {
    public:
        explicit Running(PrintRun& run) : run_(run) { run_.running_ = true; }
        ~Running() { run_.running_ = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        PrintRun& run_;
    };

    // The flush's count of the labels it sent to the printer.
    void startCount() { labelsPrinted_ = 0; }
    qint32 countPrinted() { return ++labelsPrinted_; }

private:
    bool running_ = false;
    bool stopAsked_ = false;
    // 32-bit, so that a flush of more than 32,767 labels counts them all.
    qint32 labelsPrinted_ = 0;
};

// The pace of a spool's or flush's progress on the status line: before each status the run asks
// whether it is due, and makes and shows it only then.  The run's first status is due at once,
// each later one when the last shown has stood for as long as XPromptProgress waits before it
// lets the status line paint again: the statuses between would never be seen.
class ProgressPace {
public:
    bool due()
    {
        if (shown_.isValid() && shown_.elapsed() < kShownMs)
            return false;
        shown_.start();
        return true;
    }

private:
    static constexpr qint64 kShownMs = 100;
    QElapsedTimer shown_;
};
