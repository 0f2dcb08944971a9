/*
 * Outside virtual mode, delayed work goes to a Qt single-shot timer, or runs at once without an
 * application. In virtual mode it is queued with a due time, and advance() runs it by due time,
 * then by posting order.
 */
#include "platform/Scheduler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <algorithm>
#include <cmath>

Scheduler& Scheduler::shared() {
    static Scheduler s;
    return s;
}

void Scheduler::after(double seconds, std::function<void()> work) {
    if (!virtual_) {
        if (QCoreApplication::instance())
            QTimer::singleShot(int(std::lround(std::max(0.0, seconds) * 1000)), QCoreApplication::instance(),
                               std::move(work));
        else
            work();
        return;
    }
    // seq_ keeps calls that have the same due time in the order they were posted.
    pending_.push_back({now_ + std::max(0.0, seconds), seq_++, std::move(work)});
}

void Scheduler::setVirtual(bool on) {
    virtual_ = on;
    pending_.clear();
    now_ = 0;
}

void Scheduler::advance(double seconds) {
    const double until = now_ + seconds;
    for (;;) {
        // The earliest call is searched afresh each round, because running one may queue more that
        // fall due within this advance.
        auto it = std::min_element(pending_.begin(), pending_.end(), [](const Call& a, const Call& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        if (it == pending_.end() || it->due > until + 1e-9)
            break;
        now_ = std::max(now_, it->due);
        auto work = std::move(it->work);
        pending_.erase(it);
        work();
    }
    now_ = until;
}
