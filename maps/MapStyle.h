#pragma once

// The three looks of the map screen's style control, in its segment order.
enum class MapStyle { Standard = 0, Satellite = 1, Hybrid = 2 };
