#pragma once
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QPolygonF>

#include <array>
#include <memory>
#include <vector>

// The vector data a map is drawn from, in world coordinates (see Mercator.h):
// country areas (their union is the land, their outlines the borders and
// coasts) and rivers. Each shape keeps its bounding box so drawing a small
// region looks at few points; a thinned copy serves far-out views.
class WorldShapes {
public:
    struct Shape {
        QPolygonF points;
        // thinned copies: only points at least ~1, ~10 and ~100 km from the last one kept
        std::array<QPolygonF, 3> coarse;
        QRectF bounds;
        // the copy to draw at `pixelsPerUnit`: the coarsest whose steps stay within 3 pixels
        const QPolygonF& at(double pixelsPerUnit) const;
        int level = 0; // rivers: 1 major .. higher minor
    };

    // The installed data: country areas from the Digital Chart of the World
    // (gmt-dcw); rivers and borders from the shoreline database's binned
    // lines (gmt-gshhg-low). Missing files give an empty (all-water) world.
    static std::shared_ptr<const WorldShapes> loadInstalled();
    static std::shared_ptr<const WorldShapes> load(const QString& countriesFile, const QString& riversFile,
                                                   const QString& bordersFile);

    // "<CC>_lon"/"<CC>_lat" pairs of 16-bit counts over each variable's min..max,
    // 65535 between rings.
    void addCountries(const QString& path);
    // Segments in 10° bins, points 16-bit fractions of the bin from its south-west corner.
    void addRivers(const QString& path) { addBinnedLines(path, rivers_); }
    void addBorders(const QString& path) { addBinnedLines(path, borders_); }
    // Lakes of the binned shoreline file, with the islands in them, as rings filled as water
    // (even-odd: an island is a hole). A lake crossing bins is cut into pieces, joined again
    // here; one whose pieces do not close a ring is drawn as a shore line only.
    void addLakes(const QString& path);

    const std::vector<Shape>& countries() const { return countries_; }
    const std::vector<Shape>& rivers() const { return rivers_; }
    const std::vector<Shape>& borders() const { return borders_; }
    const std::vector<Shape>& lakes() const { return lakes_; }           // closed rings
    const std::vector<Shape>& lakeShores() const { return lakeShores_; } // pieces no ring was made of
    // The southern ice sheet's area stops short of the pole; the map is land from this world
    // y down (0 when there is no such area).
    double polarCapTop() const { return polarCapTop_; }

private:
    void addBinnedLines(const QString& path, std::vector<Shape>& into);
    static Shape makeShape(QPolygonF points, int level);
    std::vector<Shape> countries_;
    std::vector<Shape> rivers_;
    std::vector<Shape> borders_;
    std::vector<Shape> lakes_;
    std::vector<Shape> lakeShores_;
    double polarCapTop_ = 0;
};
