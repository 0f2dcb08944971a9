/*
 * Generates the brush pattern images from seeded random numbers, so each index gives the same
 * picture on every run. placedShape() picks a shape kind from the index and lets the seed set its
 * angle and size. plainPattern() fills that shape in one of four colour styles and outlines it,
 * and colourablePattern() draws it in one dark ink with varying alpha. preview() puts a plain
 * pattern on a card for the picker, and generate() writes each set under its numbered names.
 */
#include "resources/generator/BrushPatterns.h"

#include "resources/generator/Output.h"
#include "resources/generator/PatternShapes.h"
#include "resources/generator/Rng.h"

#include <QtGui/QConicalGradient>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

namespace BrushPatterns {
namespace {
using PatternShapes::Kind;

constexpr int kKinds = int(Kind::Count);

// Picks the shape and places it on the square: kinds cycle with the index so
// neighbours in the picker differ, while the seed varies size and angle.
QPainterPath placedShape(int index, Rng& rng) {
    // Indices start at 1, so index 1 takes the first kind, and the kinds repeat every kKinds
    // indices.
    const Kind kind = Kind((index - 1) % kKinds);
    // The shape draws from rng before the angle and size do, so the order of these calls decides
    // which numbers each one gets.
    const QPainterPath unit = PatternShapes::shape(kind, rng);
    const double maxTurn = (kind == Kind::Letter || kind == Kind::Note) ? 15 : 45;
    // QTransform applies its steps to the points in reverse order: the unit shape is scaled, then
    // turned, then moved to the centre of the kSize square.
    QTransform t;
    t.translate(kSize / 2.0, kSize / 2.0);
    t.rotate(rng.uniform(-maxTurn, maxTurn));
    // With kSize at 128, s ranges from 52.48 to 60.8 (64 times 0.82 to 0.95).
    const double s = kSize * 0.5 * rng.uniform(0.82, 0.95);
    t.scale(s, s);
    return t.map(unit);
}

QColor hsv(double hue, double sat, double val) {
    // Adding 360 and taking fmod wraps hues from -360 to just under 720 into 0..360, so 350 plus a
    // 70 shift becomes 60.
    return QColor::fromHsvF(float(std::fmod(hue + 360.0, 360.0) / 360.0), float(sat), float(val));
}

QImage plainPattern(int index) {
    // The seed depends only on the index, so re-running the generator rewrites identical files.
    Rng rng(0xB5A51ull * 1000 + std::uint64_t(index));
    const QPainterPath path = placedShape(index, rng);
    const QRectF box = path.boundingRect();
    const double hue = rng.uniform(0, 360);
    const QColor main = hsv(hue, rng.uniform(0.55, 0.9), rng.uniform(0.75, 0.95));
    // The second colour sits 25 to 70 degrees round the hue wheel from the first and is a little
    // brighter, so the gradients blend two related hues.
    const QColor other = hsv(hue + rng.uniform(25, 70), rng.uniform(0.5, 0.85), rng.uniform(0.85, 1.0));

    QImage img = transparentImage(kSize, kSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Any value other than 0, 1 or 2 takes the rainbow branch.
    switch (rng.range(0, 3)) {
    case 0: { // lit from the upper left
        // The light centre is moved up and left by a fifth of the box's size.
        QRadialGradient g(box.center() - QPointF(box.width() * 0.2, box.height() * 0.2), box.width() * 0.75);
        g.setColorAt(0, other.lighter(130));
        g.setColorAt(1, main);
        p.fillPath(path, g);
        break;
    }
    case 1: { // two neighbouring hues top to bottom
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, other);
        g.setColorAt(1, main);
        p.fillPath(path, g);
        break;
    }
    case 2: { // flat colour with a glossy highlight
        p.fillPath(path, main);
        p.save();
        p.setClipPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        // The highlight ellipse starts a quarter of the box's height above it, so only its lower
        // part shows inside the clip, down to 35% of the box.
        p.drawEllipse(QRectF(box.left(), box.top() - box.height() * 0.25, box.width(), box.height() * 0.6));
        p.restore();
        break;
    }
    default: { // rainbow
        QConicalGradient g(box.center(), hue);
        // Seven stops 60 hue degrees apart put the same hue at 0 and at 1, so the sweep has no
        // seam where it closes.
        for (int k = 0; k <= 6; ++k)
            g.setColorAt(k / 6.0, hsv(hue + k * 60, 0.75, 0.95));
        p.fillPath(path, g);
        break;
    }
    }
    // Every plain pattern gets the same darker outline of its main colour, whichever fill was
    // chosen.
    p.strokePath(path, QPen(main.darker(150), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return img;
}

// Only the alpha of these matters to the brush; the grey keeps the picker's
// preview (which is the pattern itself) readable on a light cell.
QImage colourablePattern(int index) {
    Rng rng(0xC0105ull * 1000 + std::uint64_t(index));
    // The shift of 7 gives colourable index 1 the kind of plain index 8.
    const QPainterPath path = placedShape(index + 7, rng); // offset so the two sets do not line up
    const QRectF box = path.boundingRect();
    const QColor ink(44, 52, 64);

    QImage img = transparentImage(kSize, kSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (rng.range(0, 3)) {
    case 0:
        p.fillPath(path, ink);
        break;
    case 1: { // soft body, firm edge
        QRadialGradient g(box.center(), std::max(box.width(), box.height()) * 0.55);
        QColor inner = ink, outer = ink;
        inner.setAlphaF(1.0f);
        outer.setAlphaF(0.3f);
        g.setColorAt(0, inner);
        g.setColorAt(1, outer);
        p.fillPath(path, g);
        p.strokePath(path, QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        break;
    }
    case 2: { // see-through body
        QColor body = ink;
        body.setAlphaF(0.35f);
        p.fillPath(path, body);
        p.strokePath(path, QPen(ink, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        break;
    }
    default: { // fading from top to bottom
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        QColor faded = ink;
        faded.setAlphaF(0.15f);
        g.setColorAt(0, ink);
        g.setColorAt(1, faded);
        p.fillPath(path, g);
        break;
    }
    }
    return img;
}

QImage preview(const QImage& pattern) {
    QImage img = transparentImage(kSize, kSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(QPen(QColor(210, 214, 220), 2));
    p.setBrush(QColor(246, 247, 249));
    p.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 18, 18);
    // The pattern is drawn smoothly scaled into the 100-pixel square inset by 14, inside the
    // card's outline, which is inset by 2.
    p.drawImage(QRectF(14, 14, kSize - 28, kSize - 28), pattern);
    return img;
}
} // namespace

bool generate(const QString& folder) {
    bool ok = true;
    // ok gathers every failure while the loop still writes all the other files.
    for (int i = 1; i <= kPlainCount; ++i) {
        const QImage pattern = plainPattern(i);
        ok &= savePng(pattern, folder, QString("brush%1.png").arg(i));
        ok &= savePng(preview(pattern), folder, QString("prew_brush%1.png").arg(i));
    }
    for (int i = 1; i <= kColourableCount; ++i)
        ok &= savePng(colourablePattern(i), folder, QString("color_brush%1.png").arg(i));
    return ok;
}
} // namespace BrushPatterns
