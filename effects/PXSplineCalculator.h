#pragma once
#include <QtCore/QPointF>
#include <vector>

// A natural cubic spline through values y[0 .. n-1] at the knots 0 .. n-1,
// kept as per-segment coefficients a + s (b + s (c + s d)).
class PXSplineCalculator {
public:
    PXSplineCalculator() = default;
    PXSplineCalculator(const double* data, int dataNum) { initWithDataDataNum(data, dataNum); }
    void initWithDataDataNum(const double* data, int dataNum);
    double getValue(double x) const;

private:
    std::vector<double> a_, b_, c_, d_;
};

// A parametric spline through points: one spline for x, one for y, both over
// the point index.
class PXSplineInterpolator {
public:
    explicit PXSplineInterpolator(const std::vector<QPointF>& points) { initWithPoints(points); }
    void initWithPoints(const std::vector<QPointF>& points);
    // t in [0, 1] runs from the first point to the last.
    QPointF interpolatedPoint(double t) const;

private:
    int count_ = 0;
    PXSplineCalculator xs_, ys_;
};
