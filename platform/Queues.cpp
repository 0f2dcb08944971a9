/*
 * Two counters track work that has been posted but not finished. Main-thread work runs as queued
 * calls on the application object, and background work runs on Qt's global thread pool. drain()
 * pumps events until both counters reach zero.
 */
#include "platform/Queues.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>
#include <atomic>

namespace {
std::atomic<int> g_main{0};
std::atomic<int> g_background{0};
} // namespace

void MainQueue::post(std::function<void()> work) {
    // Counted before posting, so drain() cannot see zero while this call is still queued.
    ++g_main;
    QObject* target = QCoreApplication::instance();
    auto run = [w = std::move(work)]() mutable {
        w();
        --g_main;
    };
    if (!target) { // no event loop (command-line use): run at once
        run();
        return;
    }
    QMetaObject::invokeMethod(target, std::move(run), Qt::QueuedConnection);
}

void MainQueue::drain() {
    while (g_main.load() > 0 || g_background.load() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Only background work is left, so this waits briefly on the pool rather than spinning the
        // event loop.
        if (g_main.load() == 0 && g_background.load() > 0)
            QThreadPool::globalInstance()->waitForDone(5);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BackgroundQueue::post(std::function<void()> work) {
    ++g_background;
    QThreadPool::globalInstance()->start([w = std::move(work)]() mutable {
        w();
        --g_background;
    });
}

void BackgroundQueue::waitForAll() {
    QThreadPool::globalInstance()->waitForDone();
}
