/*
 * Paints a dusk lake scene into an image in a fixed order: sky and sun glow, clouds, three hill
 * ridges, the lake with ripples, a wooded spit with mirrored trees, a boat, then a per-pixel grain
 * and vignette pass. Every random choice comes from one Rng seeded with 1234 and drawn in a fixed
 * order, so the picture repeats exactly for a given size. Adding or removing a draw in any step
 * shifts every later random value: clouds, ripples, trees and grain. The painter must end before
 * the pixels are read back through scanLine.
 */
#include "resources/generator/SamplePhoto.h"

#include "resources/generator/Rng.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace SamplePhoto {
namespace {

// A ridge line from layered sines (cheap value noise).
QPainterPath ridge(double w, double h, double base, double amp, double seed, double bottom) {
    // Builds a filled band under a wavy top edge. It starts at (0, bottom), runs through 201
    // samples across the width, drops to (w, bottom) and closes. The sine weights sum to 1, so the
    // edge stays within base ± amp as fractions of h. seed only shifts the phases.
    QPainterPath p;
    p.moveTo(0, bottom);
    for (int i = 0; i <= 200; ++i) {
        const double x = w * i / 200.0;
        const double t = x / w;
        const double y =
            base + amp * (0.55 * std::sin(t * 7.1 + seed) + 0.3 * std::sin(t * 17.3 + seed * 2.1) +
                          0.15 * std::sin(t * 41.7 + seed * 3.7));
        p.lineTo(x, h * y);
    }
    p.lineTo(w, bottom);
    p.closeSubpath();
    return p;
}

// A conifer outline centred on x with its tip at baseY - height. The right side is traced from the
// tip down, then the trunk, then the left side in reverse tier order, so the outline never crosses
// itself.
QPainterPath treePath(double x, double baseY, double height) {
    QPainterPath t;
    const double w = height * 0.32;
    t.moveTo(x, baseY - height);
    for (int k = 0; k < 4; ++k) {
        // Tier k sits at (k+1)/4.6 of the height below the tip, so the lowest tier stops about
        // 0.87 down. For height 100 the half-widths are 8, 16, 24 and 32 at offsets 21.7, 43.5,
        // 65.2 and 87.0. Each step back in to 0.45 of the half-width makes the notch between
        // tiers.
        const double y = baseY - height + height * (k + 1) / 4.6;
        const double ww = w * (k + 1) / 4.0;
        t.lineTo(x + ww, y);
        t.lineTo(x + ww * 0.45, y);
    }
    t.lineTo(x + w * 0.12, baseY);
    t.lineTo(x - w * 0.12, baseY);
    for (int k = 3; k >= 0; --k) {
        const double y = baseY - height + height * (k + 1) / 4.6;
        const double ww = w * (k + 1) / 4.0;
        t.lineTo(x - ww * 0.45, y);
        t.lineTo(x - ww, y);
    }
    t.closeSubpath();
    return t;
}

void tree(QPainter& p, double x, double baseY, double height, const QColor& c) {
    p.fillPath(treePath(x, baseY, height), c);
}

} // namespace

QImage draw(int W, int H) {
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = H * 0.58;

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(38, 62, 120));
    sky.setColorAt(0.45, QColor(122, 118, 170));
    sky.setColorAt(0.75, QColor(240, 150, 120));
    sky.setColorAt(1, QColor(255, 204, 140));
    // The sky runs 2 px past the horizon so no seam shows where the lake fill meets it.
    p.fillRect(QRectF(0, 0, W, horizon + 2), sky);

    const QPointF sun(W * 0.64, horizon - H * 0.09);
    QRadialGradient glow(sun, H * 0.45);
    glow.setColorAt(0, QColor(255, 236, 190, 230));
    glow.setColorAt(0.12, QColor(255, 210, 150, 150));
    glow.setColorAt(1, QColor(255, 180, 120, 0));
    p.fillRect(QRectF(0, 0, W, horizon + 2), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 222));
    p.drawEllipse(sun, H * 0.045, H * 0.045);

    // soft clouds
    Rng rng(1234);
    for (int i = 0; i < 26; ++i) {
        // Each cloud uses three draws from rng, in a fixed order.
        const QPointF c(rng.uniform(0, 1) * W, H * (0.08 + 0.3 * rng.uniform(0, 1)));
        const double rx = W * (0.06 + 0.1 * rng.uniform(0, 1)), ry = rx * 0.22;
        QRadialGradient g(c, rx);
        g.setColorAt(0, QColor(255, 226, 214, 70));
        g.setColorAt(1, QColor(255, 226, 214, 0));
        p.save();
        // Scaling about the cloud centre flattens both the circle and its gradient to an ellipse
        // 0.22 as tall as it is wide.
        p.translate(c);
        p.scale(1, ry / rx);
        p.translate(-c);
        p.setBrush(g);
        p.drawEllipse(c, rx, rx);
        p.restore();
    }

    // hills, far to near, fading into the haze
    struct Layer {
        double base, amp, seed;
        QColor colour;
    };
    // Lower bases sit nearer the viewer and are painted later and darker. The lake fill that
    // follows covers any ridge that dips below the horizon.
    const Layer layers[] = {{0.47, 0.05, 0.3, QColor(150, 120, 160)},
                            {0.52, 0.045, 1.7, QColor(104, 86, 130)},
                            {0.57, 0.03, 4.1, QColor(58, 60, 92)}};
    for (const Layer& l : layers)
        p.fillPath(ridge(W, H, l.base, l.amp, l.seed, horizon + 1), l.colour);

    // lake: the sky mirrored and darkened, with ripples of light
    QLinearGradient lake(0, horizon, 0, H);
    lake.setColorAt(0, QColor(220, 150, 130));
    lake.setColorAt(0.35, QColor(110, 96, 140));
    lake.setColorAt(1, QColor(30, 44, 80));
    p.fillRect(QRectF(0, horizon, W, H - horizon), lake);
    for (int i = 0; i < 160; ++i) {
        // Raising the draw to the power 1.6 crowds the ripples toward the horizon. Length, pen
        // width and spread around the sun's x all grow with depth below the horizon, which gives
        // the lake perspective.
        const double y = horizon + (H - horizon) * std::pow(rng.uniform(0, 1), 1.6);
        const double len = W * (0.01 + 0.06 * rng.uniform(0, 1)) * (1 + (y - horizon) / H * 3);
        const double x =
            sun.x() + (rng.uniform(0, 1) - 0.5) * W * 0.22 * (0.4 + (y - horizon) / (H - horizon));
        p.setPen(QPen(QColor(255, 225, 180, int(60 + 120 * rng.uniform(0, 1))), 1 + 2 * (y - horizon) / H));
        p.drawLine(QPointF(x - len / 2, y), QPointF(x + len / 2, y));
    }
    p.setPen(Qt::NoPen);

    // a low wooded spit along the left, tapering into the lake; the trees stand on it and
    // their reflections lie in the water in front
    const double waterline = H * 0.675, spitEnd = W * 0.46;
    // Gives the spit's top edge at x. taper stays 0 until t = 0.7, then follows the smoothstep
    // 3t²−2t³ up to 1 at the far end, where the top meets the waterline. At t = 0.85, for example,
    // taper is 0.5 and the edge lies halfway between its wobbly top and the waterline.
    auto spitTop = [&](double x) {
        const double t = x / spitEnd;
        const double top = H * (0.648 + 0.006 * std::sin(t * 9.0 + 1.3) + 0.003 * std::sin(t * 23.0 + 0.4));
        const double taper = std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
        return top + (waterline - top) * taper * taper * (3 - 2 * taper);
    };
    QPainterPath spit;
    spit.moveTo(0, waterline);
    for (int i = 0; i <= 120; ++i) {
        const double x = spitEnd * i / 120.0;
        spit.lineTo(x, spitTop(x));
    }
    spit.closeSubpath();
    // Maps y to 2*waterline − y, mirroring whatever draw paints about the waterline at the given
    // opacity.
    auto reflected = [&](const std::function<void()>& draw, double opacity) {
        p.save();
        p.setOpacity(opacity);
        p.translate(0, 2 * waterline);
        p.scale(1, -1);
        draw();
        p.restore();
    };
    reflected([&] { p.fillPath(spit, QColor(20, 26, 38)); }, 0.45);
    p.fillPath(spit, QColor(22, 28, 38));
    struct Tree {
        double x, height;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 22; ++i)
        trees.push_back({W * 0.015 + W * 0.34 * rng.uniform(0, 1), H * (0.09 + 0.15 * rng.uniform(0, 1))});
    // one shape for all reflections, so overlapping trees do not darken each other
    QPainterPath mirrored;
    mirrored.setFillRule(Qt::WindingFill);
    for (const Tree& t : trees)
        mirrored.addPath(treePath(t.x, spitTop(t.x) + H * 0.004, t.height * 0.9));
    reflected([&] { p.fillPath(mirrored.simplified(), QColor(16, 22, 30)); }, 0.3);
    for (const Tree& t : trees)
        tree(p, t.x, spitTop(t.x) + H * 0.004, t.height, QColor(16, 22, 30));
    // the reflections break up in the ripples
    for (int i = 0; i < 70; ++i) {
        // These light streaks stay in the left 0.4 W and the top 0.2 H below the waterline, the
        // same area the reflections cover.
        const double y = waterline + H * 0.2 * std::pow(rng.uniform(0, 1), 1.4);
        const double x = W * 0.4 * rng.uniform(0, 1);
        p.setPen(QPen(QColor(120, 110, 150, int(25 + 40 * rng.uniform(0, 1))), 1));
        p.drawLine(QPointF(x, y), QPointF(x + W * (0.02 + 0.05 * rng.uniform(0, 1)), y));
    }
    p.setPen(Qt::NoPen);
    // a small boat
    p.setBrush(QColor(20, 22, 30));
    QPainterPath boat;
    boat.moveTo(W * 0.56, H * 0.74);
    boat.lineTo(W * 0.64, H * 0.74);
    boat.lineTo(W * 0.625, H * 0.755);
    boat.lineTo(W * 0.575, H * 0.755);
    boat.closeSubpath();
    p.drawPath(boat);
    p.fillRect(QRectF(W * 0.598, H * 0.70, W * 0.003, H * 0.04), QColor(20, 22, 30));
    // The painter must be ended before the pixels are changed directly below.
    p.end();

    // film grain and a gentle vignette, per pixel
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        // dx and dy run from −0.5 to 0.5. v falls from 1 at the centre to 0.65 in the corners,
        // where dx²+dy² = 0.5.
        const double dy = (y - H / 2.0) / H;
        for (int x = 0; x < W; ++x) {
            const double dx = (x - W / 2.0) / W;
            const double v = 1 - 0.35 * (dx * dx + dy * dy) * 2;
            // The noise n is an integer from −5 to 4. There is one draw per pixel, so the grain
            // pattern depends on W and H.
            const int n = int(rng.uniform(0, 1) * 10) - 5;
            const QRgb c = row[x];
            auto ch = [&](int value) { return std::clamp(int(value * v) + n, 0, 255); };
            // qRgb writes alpha 255. Every pixel was painted opaque by the sky and lake fills, so
            // the premultiplied format stays valid.
            row[x] = qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
        }
    }
    return img;
}

} // namespace SamplePhoto
