/*
 * Keeps all mutable runner state in a State object shared by the runner and its queued closures. A
 * job that finishes after the runner is gone still touches live memory and sees open as false.
 */
#include "effects/PreviewRunner.h"

#include "platform/Queues.h"

struct PreviewRunner::State {
    bool open = true;
    bool running = false;
    // generation counts every request; pendingGeneration is the number of the request now waiting.
    quint64 generation = 0;
    Work pendingWork;
    Deliver pendingDeliver;
    quint64 pendingGeneration = 0;
};

PreviewRunner::PreviewRunner() : state_(std::make_shared<State>()) {}

PreviewRunner::~PreviewRunner() {
    close();
}

void PreviewRunner::request(Work work, Deliver deliver) {
    if (!state_->open)
        return;
    state_->pendingWork = std::move(work);
    state_->pendingDeliver = std::move(deliver);
    // A new request replaces any waiting one. While a job runs, the waiting request starts only
    // when that job ends.
    state_->pendingGeneration = ++state_->generation;
    if (!state_->running)
        start(state_);
}

void PreviewRunner::start(const std::shared_ptr<State>& state) {
    if (!state->pendingWork)
        return;
    state->running = true;
    Work work = std::move(state->pendingWork);
    Deliver deliver = std::move(state->pendingDeliver);
    // A moved-from std::function is left in an unspecified state, so the slots are nulled
    // explicitly; the completion check relies on pendingWork being empty.
    state->pendingWork = nullptr;
    state->pendingDeliver = nullptr;
    const quint64 gen = state->pendingGeneration;
    BackgroundQueue::post([state, work = std::move(work), deliver = std::move(deliver), gen]() mutable {
        Image result = work();
        MainQueue::post([state, deliver = std::move(deliver), gen, result = std::move(result)]() {
            // running is cleared even after close, so busy() reports false once the last job ends.
            state->running = false;
            if (!state->open)
                return;
            // Only the newest request's result is shown. For example, with requests 1, 2 and 3
            // made while job 1 runs, job 1 finishes with generation 3 and is dropped, then job 3
            // starts.
            if (gen == state->generation)
                deliver(result);
            if (state->pendingWork) // a newer request waits
                start(state);
        });
    });
}

void PreviewRunner::close() {
    state_->open = false;
    state_->pendingWork = nullptr;
    state_->pendingDeliver = nullptr;
}

bool PreviewRunner::busy() const {
    return state_->running;
}

quint64 PreviewRunner::generation() const {
    return state_->generation;
}
