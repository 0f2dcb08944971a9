#pragma once
#include "platform/Image.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <array>
#include <vector>

// The tone curve's five control points, each (x, y) in [0, 1] with y counted
// upwards, kept in order and at least 0.05 apart in x.
class PXToneCurveModel {
public:
    using Points = std::array<QPointF, 5>;
    PXToneCurveModel() { resetPoints(); }

    // The identity diagonal: point i = (i/4, i/4).
    void resetPoints();
    // p in view fractions (y counted downwards); an index outside 0..4 is ignored.
    void setControlPointAtIndex(QPointF p, int index);
    const Points& points() const { return points_; }
    QPointF point(int i) const { return points_[size_t(i)]; }
    bool isIdentity() const;

    // The curve as the editor draws it in a view of that size: the start at
    // (0, point 0's y), 100 points of the spline, then (1, point 4's y).
    std::vector<QPointF> curveInView(QSizeF view) const;

    // "CIToneCurve" with the five points.
    static Image filteredImage(const Image& image, const Points& points);

private:
    Points points_;
};
