#pragma once
// Pieces the drawing benchmarks share: the literal end of a stroke and the
// per-move counter.
#include "platform/Image.h"

#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace bench {

// The literal composite: a fresh transparent layer with the scratch image
// drawn over it at the stroke's opacity.
inline Image compositeOntoEmptyLayer(const QImage& scratch, QSize pixels, double opacity) {
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setOpacity(opacity);
    p.drawImage(0, 0, scratch);
    p.end();
    return Image(layer);
}

// Reports the time per move as "per_move_us".
inline void reportPerMove(benchmark::State& state, int moves) {
    state.counters["per_move_us"] =
        benchmark::Counter(double(moves) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// moves + 2 points along a sine wave across a 2048-point-wide layer.
inline std::vector<QPointF> sineStroke(int moves, double waves) {
    std::vector<QPointF> pts;
    for (int i = 0; i <= moves + 1; ++i) {
        const double t = i / double(moves);
        pts.emplace_back(100 + 1800 * t, 768 + 500 * std::sin(t * waves));
    }
    return pts;
}

} // namespace bench
