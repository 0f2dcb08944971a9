/*
 * Keeps the process's map data behind one mutex. whenLoaded hands over the data at once if it is
 * present; otherwise it queues the callback and starts a background load unless one is already
 * running. The loaded data is stored on the main queue, and every queued callback is then called
 * there.
 */
#include "maps/MapService.h"

#include "platform/Queues.h"

#include <mutex>
#include <optional>
#include <vector>

namespace {
std::mutex g_mutex;
std::optional<MapService::Data> g_data;
bool g_loading = false;
std::vector<std::function<void(const MapService::Data&)>> g_waiting;
} // namespace

void MapService::setData(Data data) {
    std::lock_guard lock(g_mutex);
    g_data = std::move(data);
}

void MapService::whenLoaded(std::function<void(const Data&)> ready) {
    std::unique_lock lock(g_mutex);
    if (g_data) {
        const Data data = *g_data;
        // The data is copied, so the lock can be released before calling `ready`, and a `ready`
        // that calls whenLoaded again will not deadlock.
        lock.unlock();
        ready(data);
        return;
    }
    g_waiting.push_back(std::move(ready));
    // The load already running will also call this callback.
    if (g_loading)
        return;
    g_loading = true;
    BackgroundQueue::post([] {
        auto places = Gazetteer::loadInstalled();
        Data data{std::make_shared<const MapRenderer>(WorldShapes::loadInstalled(), places),
                  std::make_shared<const Geocoder>(places)};
        MainQueue::post([data] {
            std::vector<std::function<void(const Data&)>> waiting;
            {
                std::lock_guard lock(g_mutex);
                g_data = data;
                g_loading = false;
                // The swap empties the list while the lock is held, so the callbacks run without
                // it.
                waiting.swap(g_waiting);
            }
            for (auto& w : waiting)
                w(data);
        });
    });
}
