#pragma once
#include "maps/Gazetteer.h"
#include "maps/MapStyle.h"
#include "maps/WorldShapes.h"

#include <QtCore/QHash>
#include <QtGui/QImage>

#include <mutex>

// Draws a region of the world as a picture: water, land, coasts, rivers, country
// borders and city names in the standard style; a shaded land-cover picture in
// the satellite style; the satellite picture with borders and names in the
// hybrid style. Pure drawing on an image: safe on any thread, the same
// picture for the same region every time (tiles join without seams).
class MapRenderer {
public:
    MapRenderer(std::shared_ptr<const WorldShapes> world, std::shared_ptr<const Gazetteer> places);

    // `world` is the region in world coordinates (see Mercator.h); `pixels` the
    // picture's size in device pixels.
    // Names are left out when `withPlaces` is false: a tiled view draws them once over its
    // tiles with drawPlaces, so no name is cut at a tile's edge.
    QImage render(const QRectF& world, QSize pixels, MapStyle style, bool withPlaces = true) const;
    void drawPlaces(QPainter& p, const QRectF& world, double pixelsPerUnit, double fontPixels,
                    bool onImagery) const;

private:
    void drawLand(QPainter& p, const QRectF& world, double pixelsPerUnit, MapStyle style) const;
    void drawSatelliteTexture(QImage& image, const QRectF& world) const;
    void drawLines(QPainter& p, const std::vector<WorldShapes::Shape>& shapes, const QRectF& world,
                   double pixelsPerUnit, int maxLevel) const;

    QImage labelSprite(const QString& name, const QFont& font, bool onImagery) const;

    std::shared_ptr<const WorldShapes> world_;
    std::shared_ptr<const Gazetteer> places_;
    // the places where they are drawn, the most people first
    struct Town {
        QPointF at;    // world coordinates
        double radius; // of the built-up area, world units
        const Place* place;
    };
    std::vector<Town> towns_;
    mutable std::mutex spritesMutex_;
    mutable QHash<QString, QImage> sprites_;
};
