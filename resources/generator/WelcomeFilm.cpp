/*
 * Draws the frames of the welcome film. Nine soft radial lights are placed once from a generator
 * with a fixed seed (21). Each light is then moved along its own circle as the frame index
 * advances, painted over a dark vertical gradient, and saved as numbered PNG files. The light
 * positions depend only on the frame's fraction of the film, so the frame after the last would
 * match the first.
 */
#include "resources/generator/WelcomeFilm.h"

#include "resources/generator/Rng.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace WelcomeFilm {
namespace {
constexpr int kWidth = 360, kHeight = 640;

// Each light has a circle centre (cx, cy), a circle radius `orbit`, a glow radius `radius` of a
// quarter to half the film's height, and a starting angle `phase` in radians.
struct Light {
    double cx, cy, orbit, radius, phase;
    QColor tone;
    int turns; // whole turns per film, so the last frame meets the first
};
} // namespace

bool writeFrames(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    const QColor tones[] = {{255, 92, 122}, {80, 140, 255}, {255, 190, 60}, {120, 90, 255}, {40, 200, 190}};
    Rng rng(21);
    std::vector<Light> lights;
    // `turns` is 1 or 2 times a random sign, so a light makes one or two whole turns in either
    // direction.
    for (int i = 0; i < 9; ++i)
        lights.push_back({rng.uniform(0, kWidth), rng.uniform(0, kHeight * 0.8), rng.uniform(20, 70),
                          rng.uniform(0.25, 0.5) * kHeight, rng.uniform(0, 2 * std::numbers::pi),
                          tones[rng.range(0, 4)], rng.range(1, 2) * (rng.chance(0.5) ? 1 : -1)});
    for (int f = 0; f < kFrames; ++f) {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient base(0, 0, 0, kHeight);
        base.setColorAt(0, QColor(24, 22, 40));
        base.setColorAt(0.55, QColor(16, 18, 30));
        base.setColorAt(1, QColor(8, 9, 14));
        p.fillRect(img.rect(), base);
        // t runs from 0 up to (kFrames − 1) / kFrames and never reaches 1. With 96 frames, the
        // last is t = 95/96, one step short of the angle the first frame shows.
        const double t = double(f) / kFrames;
        for (const Light& l : lights) {
            const double a = l.phase + 2 * std::numbers::pi * l.turns * t;
            const QPointF c(l.cx + l.orbit * std::cos(a), l.cy + l.orbit * std::sin(a));
            QRadialGradient g(c, l.radius);
            QColor tone = l.tone;
            // The glow fades from alpha 48 at the centre to 0 at the rim, so lights that overlap
            // add up softly.
            tone.setAlpha(48);
            g.setColorAt(0, tone);
            tone.setAlpha(0);
            g.setColorAt(1, tone);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, l.radius, l.radius);
        }
        p.end();
        // The frame number is padded to three digits, so frame 7 is written as frame007.png.
        const QString name = QString("%1/frame%2.png").arg(folder).arg(f, 3, 10, QChar('0'));
        if (!img.save(name, "PNG")) {
            std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}
} // namespace WelcomeFilm
