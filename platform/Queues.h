#pragma once
#include <functional>

// Work for the user-interface thread, run in the order posted.
namespace MainQueue {
void post(std::function<void()> work);
// Runs posted work (and work that work posts) until none is left, also
// waiting for background work that may still post. Used at quit and in tests.
void drain();
} // namespace MainQueue

// Work off the user-interface thread. It must not touch views; it hands its
// result back with MainQueue::post.
namespace BackgroundQueue {
void post(std::function<void()> work);
void waitForAll();
} // namespace BackgroundQueue
