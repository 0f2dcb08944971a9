/*
 * Keeps the tone curve's five control points and turns view input into curve coordinates. It
 * samples the spline through the points for drawing and passes the points to the "CIToneCurve"
 * filter.
 */
#include "effects/PXToneCurveModel.h"

#include "effects/FilterService.h"
#include "effects/PXSplineCalculator.h"

#include <algorithm>
#include <cmath>

void PXToneCurveModel::resetPoints() {
    for (int i = 0; i < 5; ++i)
        points_[size_t(i)] = QPointF(i / 4.0, i / 4.0);
}

bool PXToneCurveModel::isIdentity() const {
    for (int i = 0; i < 5; ++i)
        if (points_[size_t(i)] != QPointF(i / 4.0, i / 4.0))
            return false;
    return true;
}

void PXToneCurveModel::setControlPointAtIndex(QPointF p, int index) {
    if (index < 0 || index > 4 || std::isnan(p.x()) || std::isnan(p.y()))
        return;
    const auto i = size_t(index);
    // Each point stays 0.05 from its neighbours in x: at index 2, between neighbours at 0.25 and
    // 0.75, x is kept within 0.3..0.7. y is flipped from view fractions, so 0.2 down becomes 0.8.
    const double left = index == 0 ? 0.0 : points_[i - 1].x() + 0.05;
    const double right = index == 4 ? 1.0 : points_[i + 1].x() - 0.05;
    const double x = std::max(left, std::min(p.x(), right));
    const double y = std::clamp(1 - p.y(), 0.0, 1.0);
    points_[i] = QPointF(x, y);
}

std::vector<QPointF> PXToneCurveModel::curveInView(QSizeF view) const {
    // Flips y back to counting downwards and scales to the view: (0.25, 0.25) in a 200 x 100 view
    // lands at (50, 75).
    auto toView = [view](QPointF p) {
        return QPointF(std::clamp(p.x(), 0.0, 1.0) * view.width(),
                       (1 - std::clamp(p.y(), 0.0, 1.0)) * view.height());
    };
    std::vector<QPointF> out;
    // The spline runs only from the first point to the last, so these two flat ends extend it to
    // the view's left and right edges, for 102 points in all.
    out.push_back(toView(QPointF(0, points_[0].y())));
    const PXSplineInterpolator spline(std::vector<QPointF>(points_.begin(), points_.end()));
    for (int i = 0; i < 100; ++i)
        out.push_back(toView(spline.interpolatedPoint(i / 99.0)));
    out.push_back(toView(QPointF(1, points_[4].y())));
    return out;
}

Image PXToneCurveModel::filteredImage(const Image& image, const Points& points) {
    FilterService::Inputs in;
    // The points are passed unchanged, in order, as inputPoint0 to inputPoint4.
    for (int i = 0; i < 5; ++i)
        in.insert(QStringLiteral("inputPoint%1").arg(i), points[size_t(i)]);
    return FilterService::apply("CIToneCurve", image, in);
}
