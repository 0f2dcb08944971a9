/*
 * Runs posted jobs one at a time on the background queue, in ticket order, through one
 * mutex-guarded state. post() numbers each job and starts a drain loop only when none is running.
 * The loop takes each job under the lock, runs it unlocked, then records its ticket as done and
 * wakes every waiter.
 */
#include "document/FolderWriteQueue.h"

#include "platform/Queues.h"

#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>
#include <deque>
#include <utility>

namespace {
struct State {
    QMutex mutex;
    QWaitCondition finished;
    std::deque<std::pair<FolderWriteQueue::Ticket, std::function<void()>>> jobs;
    // Tickets count up from 1 and finish in order, so lastDone never passes lastPosted and a
    // ticket is done once it is at most lastDone.
    FolderWriteQueue::Ticket lastPosted = 0;
    FolderWriteQueue::Ticket lastDone = 0;
    bool running = false;
};

State& state() {
    static State s;
    return s;
}

void runJobs() {
    State& s = state();
    for (;;) {
        std::pair<FolderWriteQueue::Ticket, std::function<void()>> next;
        {
            QMutexLocker lock(&s.mutex);
            if (s.jobs.empty()) {
                s.running = false;
                // Cleared under the lock post() checks, so a job posted after this starts a new
                // loop rather than waiting unrun.
                return;
            }
            next = std::move(s.jobs.front());
            s.jobs.pop_front();
        }
        next.second();
        QMutexLocker lock(&s.mutex);
        s.lastDone = next.first;
        s.finished.wakeAll();
    }
}
} // namespace

FolderWriteQueue::Ticket FolderWriteQueue::post(std::function<void()> job) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const Ticket ticket = ++s.lastPosted;
    s.jobs.emplace_back(ticket, std::move(job));
    if (!s.running) {
        s.running = true;
        BackgroundQueue::post(runJobs);
    }
    return ticket;
}

void FolderWriteQueue::waitFor(Ticket ticket) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // A ticket above lastPosted was never issued and returns at once instead of waiting forever.
    while (s.lastDone < ticket && ticket <= s.lastPosted)
        s.finished.wait(&s.mutex);
}

void FolderWriteQueue::waitForAll() {
    Ticket last;
    {
        QMutexLocker lock(&state().mutex);
        last = state().lastPosted;
    }
    waitFor(last);
}

bool FolderWriteQueue::isDone(Ticket ticket) {
    QMutexLocker lock(&state().mutex);
    return state().lastDone >= ticket;
}
