#pragma once
#include "maps/MapStyle.h"
#include "maps/ui/WBMapAnnotation.h"

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <list>
#include <memory>
#include <optional>

class MapRenderer;
class QVariantAnimation;

// A slippy map: dragged to pan, zoomed by the wheel, a pinch or a trackpad
// around the pointer. It is drawn from square tiles rendered on background
// threads and kept in a cache, so panning never waits for drawing; a tile not
// yet there is stood in for by a coarser one, scaled.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    void setRenderer(std::shared_ptr<const MapRenderer> renderer);
    bool hasRenderer() const { return renderer_ != nullptr; }

    MapStyle mapStyle() const { return style_; }
    void setMapStyle(MapStyle style);

    // Centres the map on a coordinate showing at least the given span of degrees.
    void setRegion(double latitude, double longitude, double latSpan, double lonSpan, bool animated);
    // Fits a rectangle of the world (Mercator.h) into the view, centred.
    void showWorldRect(const QRectF& world, bool animated);
    QPointF centreCoordinate() const; // (latitude, longitude)
    double pixelsPerWorld() const { return scale_; }

    // At most one pin; a new one replaces the old.
    void setAnnotation(std::optional<WBMapAnnotation> annotation);
    const std::optional<WBMapAnnotation>& annotation() const { return annotation_; }

    // True once every tile of the view is drawn (tests and snapshots wait for it).
    bool isComplete() const;
    // True while the map flies to a region.
    bool isMoving() const;
    // True when the view holds still and every tile a snapshot at `scale` device pixels per
    // point needs is drawn; the missing ones are asked for.
    bool readyForSnapshot(double scale);
    // The view as shown (tiles, names, pin) drawn afresh at `scale` device pixels per point: as
    // sharp as that density allows, not the screen's picture enlarged.
    QImage snapshot(double scale);

Q_SIGNALS:
    void completed();
    // A tile arrived or a move ended: what a snapshot would show may have changed.
    void drawingChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool event(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct TileKey {
        int style, z, x, y;
        bool operator==(const TileKey&) const = default;
    };
    friend size_t qHash(const TileKey& k, size_t seed) { return qHashMulti(seed, k.style, k.z, k.x, k.y); }

    int tileLevel() const { return tileLevelFor(devicePixelRatioF()); }
    int tileLevelFor(double devicePixelRatio) const;
    // Missing tiles of the view at level `z`; asked for when `request` is set.
    int missingTiles(int z, bool request);
    QRectF visibleWorld() const;
    void moveTo(QPointF targetCentre, double targetScale, bool animated);
    void zoomAround(QPointF widgetPoint, double factor);
    void clampCentre();
    const QImage* cachedTile(const TileKey& key) const;
    void requestTile(const TileKey& key, int priority);
    void tileArrived(const TileKey& key, const QImage& image, quint64 epoch);
    bool drawFromParent(QPainter& p, const TileKey& key, const QRectF& target) const;
    bool frameShows(const QRectF& visible) const;
    void composeFrame(const QRectF& visible);
    // Background, the tiles of level `z` (coarser ones standing in for missing ones, which are
    // asked for) and the names of `world`, whose top-left is the painter's origin.
    void drawMap(QPainter& p, const QRectF& world, QSizeF logical, int z, const QRectF& visible);
    void drawAnnotation(QPainter& p, const QRectF& visible) const;
    // Says in words what the map shows (the pin, and whether tiles are still coming).
    void describe();

    std::shared_ptr<const MapRenderer> renderer_;
    MapStyle style_ = MapStyle::Standard;
    QPointF centre_{0.5, 0.5}; // world coordinates
    double scale_ = 512;       // widget pixels per world unit
    std::optional<WBMapAnnotation> annotation_;
    QHash<TileKey, QImage> cache_;
    std::list<TileKey> recent_; // least recently drawn first
    QSet<TileKey> pending_;
    quint64 epoch_ = 0;      // a new renderer makes older tiles stale
    quint64 generation_ = 0; // counts changes of the tiles at hand: a kept frame drawn before is stale
    // the tiles and names of the view and a margin around it, drawn at `frameScale_`
    QImage frame_;
    QRectF frameWorld_;
    double frameScale_ = 0;
    MapStyle frameStyle_ = MapStyle::Standard;
    quint64 frameGeneration_ = 0;
    std::shared_ptr<bool> alive_;
    QPointF dragFrom_;
    bool dragging_ = false;
    QVariantAnimation* animation_ = nullptr;
};
