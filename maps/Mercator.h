#pragma once
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <algorithm>
#include <cmath>
#include <numbers>

// The map's projection: longitude and latitude to a square world of side 1
// (x east from -180°, y south from about 85°N), as web maps draw the Earth.
namespace Mercator {
constexpr double kMaxLatitude = 85.05112878;

inline QPointF project(double latitude, double longitude) {
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (longitude + 180.0) / 360.0;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi);
    return {x, y};
}

inline double latitudeOf(double y) {
    return std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
}
inline double longitudeOf(double x) {
    return x * 360.0 - 180.0;
}

// The world rectangle of a region given by its centre and span in degrees.
inline QRectF regionRect(double latitude, double longitude, double latSpan, double lonSpan) {
    const QPointF a = project(latitude + latSpan / 2, longitude - lonSpan / 2);
    const QPointF b = project(latitude - latSpan / 2, longitude + lonSpan / 2);
    return QRectF(a, b).normalized();
}
} // namespace Mercator
