/*
 * Fits natural cubic splines through evenly spaced values and evaluates them. PXSplineInterpolator
 * runs two of these splines, one for x and one for y, over the point index.
 */
#include "effects/PXSplineCalculator.h"

#include <algorithm>
#include <cmath>

void PXSplineCalculator::initWithDataDataNum(const double* y, int n) {
    a_.assign(y, y + std::max(0, n));
    b_.assign(size_t(std::max(0, n)), 0);
    c_.assign(size_t(std::max(0, n)), 0);
    d_.assign(size_t(std::max(0, n)), 0);
    if (n < 2)
        return;
    // Solves c[i-1] + 4 c[i] + c[i+1] = 3 (y[i+1] - 2 y[i] + y[i-1]) by forward elimination and
    // back substitution, leaving c at both ends 0 as a natural spline needs; with only two values
    // all c stay 0 and the segment is a straight line.
    if (n >= 3) {
        std::vector<double> w(size_t(n), 0), cp(size_t(n), 0);
        for (int i = 1; i <= n - 2; ++i) {
            const double rhs = 3 * (y[i + 1] - 2 * y[i] + y[i - 1]);
            cp[size_t(i)] = (rhs - cp[size_t(i - 1)]) / (4 - w[size_t(i - 1)]);
            w[size_t(i)] = 1 / (4 - w[size_t(i - 1)]);
        }
        for (int i = n - 2; i >= 1; --i)
            c_[size_t(i)] = cp[size_t(i)] - w[size_t(i)] * c_[size_t(i + 1)];
    }
    // b and d follow from c so that each segment ends at the next value: at s = 1, a + b + c + d =
    // y[i+1].
    for (int i = 0; i <= n - 2; ++i) {
        d_[size_t(i)] = (c_[size_t(i + 1)] - c_[size_t(i)]) / 3;
        b_[size_t(i)] = y[i + 1] - y[i] - c_[size_t(i)] - d_[size_t(i)];
    }
}

double PXSplineCalculator::getValue(double x) const {
    const int n = int(a_.size());
    if (n == 0)
        return 0;
    if (n == 1 || std::isnan(x))
        return a_[0];
    int i = int(std::floor(x));
    // An x outside 0..n-1 extends the first or last segment: with 5 values, x = 4 uses segment 3
    // at s = 1 and returns y[4].
    i = std::clamp(i, 0, n - 2);
    const double s = x - i;
    const auto k = size_t(i);
    return a_[k] + s * (b_[k] + s * (c_[k] + s * d_[k]));
}

void PXSplineInterpolator::initWithPoints(const std::vector<QPointF>& points) {
    count_ = int(points.size());
    std::vector<double> xs, ys;
    for (const QPointF& p : points) {
        xs.push_back(p.x());
        ys.push_back(p.y());
    }
    xs_.initWithDataDataNum(xs.data(), count_);
    ys_.initWithDataDataNum(ys.data(), count_);
}

QPointF PXSplineInterpolator::interpolatedPoint(double t) const {
    // t is clamped and NaN is read as 0, then t is spread over the knots: with 5 points, t = 0.5
    // gives u = 2, the third point.
    const double u = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0) * std::max(0, count_ - 1);
    return QPointF(xs_.getValue(u), ys_.getValue(u));
}
