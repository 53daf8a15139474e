// How long a thread left its events waiting: a timer ticks every few
// milliseconds on it, and the longest gap between two ticks is kept. A test
// prints it and keeps it as the property "longest_gap_ms"; a benchmark keeps it
// as a counter.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <utility>

class GapMeter {
public:
    // counted: whether the gap up to a tick counts (every gap when empty);
    // the ticks it lets count are counted too.
    explicit GapMeter(int intervalMs = 10, std::function<bool()> counted = {}) : counted_(std::move(counted))
    {
        ticker_.setInterval(intervalMs);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        ticker_.start();
    }
    void stop() { ticker_.stop(); }
    // A tick by hand: the time since the last tick is a gap now.
    void tick()
    {
        const qint64 now = clock_.elapsed();
        if (!counted_ || counted_()) {
            longest_ = std::max(longest_, now - last_);
            ++ticks_;
        }
        last_ = now;
    }
    // The time up to now is no gap (the test's own work on the thread).
    void restart_from_now() { last_ = clock_.elapsed(); }
    qint64 longest() const { return longest_; }
    int counted_ticks() const { return ticks_; }
    // For a test that counts something of its own at each tick.
    QTimer& timer() { return ticker_; }

private:
    std::function<bool()> counted_;
    QElapsedTimer clock_;
    QTimer ticker_;
    qint64 last_ = 0, longest_ = 0;
    int ticks_ = 0;
};
