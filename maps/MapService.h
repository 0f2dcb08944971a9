#pragma once
#include "maps/Geocoder.h"
#include "maps/MapRenderer.h"

#include <functional>
#include <memory>

// The installed map data, loaded once per process on a background thread (a few
// seconds) and shared by every map screen after that.
class MapService {
public:
    struct Data {
        std::shared_ptr<const MapRenderer> renderer;
        std::shared_ptr<const Geocoder> geocoder;
    };
    // Calls `ready` on the main thread with the loaded data: at once when it is
    // loaded already. The caller guards its own lifetime (the call may come late).
    static void whenLoaded(std::function<void(const Data&)> ready);
    // Tests: use this data instead of the installed files.
    static void setData(Data data);
};
