/*
 * Builds the brush-pattern outlines as QPainterPath shapes in a unit space around the origin, one
 * function per kind, with shape() mapping a Kind to its function and drawing the random parameters
 * for it. Shapes made of several parts are combined with unite() and cut(), and line work becomes
 * a fillable outline through stroked(). All three run on a kWork-times magnified copy and shrink
 * the result back. Shapes whose parts land unevenly end in fitted(), which recentres and rescales
 * them to about ±0.95. Every random choice comes from the caller's Rng, so the same seed and call
 * order give the same outlines.
 */
#include "resources/generator/PatternShapes.h"

#include <QtGui/QFont>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QTransform>
#include <cmath>
#include <numbers>

namespace PatternShapes {
namespace {
constexpr double kPi = std::numbers::pi;

// Boolean operations and the stroker flatten curves at a fixed tolerance in
// path units; on unit-sized shapes a circle would come out as an octagon, so
// they run on a magnified copy.
constexpr double kWork = 128;

// Scales up about the origin; reduced() is its exact inverse, so a round trip leaves coordinates
// where they were.
QPainterPath magnified(const QPainterPath& p) {
    return QTransform::fromScale(kWork, kWork).map(p);
}
QPainterPath reduced(const QPainterPath& p) {
    return QTransform::fromScale(1 / kWork, 1 / kWork).map(p);
}

// Both operands are magnified before the union, so the curves of unit-sized inputs are flattened
// into many segments instead of a few.
QPainterPath unite(const QPainterPath& a, const QPainterPath& b) {
    return reduced(magnified(a).united(magnified(b)));
}

QPainterPath cut(const QPainterPath& a, const QPainterPath& b) {
    return reduced(magnified(a).subtracted(magnified(b)));
}

// The width is given in unit space and multiplied by kWork because the stroke is built on the
// magnified line; round caps and joins give ends and corners a rounded outline.
QPainterPath stroked(const QPainterPath& line, double width) {
    QPainterPathStroker s;
    s.setWidth(width * kWork);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    // One outline, so later boolean operations see no self-overlap.
    return reduced(s.createStroke(magnified(line)).simplified());
}

// A full circle of radius r about c, the building block of most composite shapes below.
QPainterPath circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// Rotates about the origin, so a part not centred there also moves along a circle; positive
// degrees turn clockwise on screen because y grows downward.
QPainterPath turned(const QPainterPath& p, double degrees) {
    return QTransform().rotate(degrees).map(p);
}

// Scales a path so its bounding box fits a square of side 2 around the origin.
QPainterPath fitted(const QPainterPath& p, double reach = 0.95) {
    // A box with zero width or height, such as an empty path or a single straight line, is
    // returned untouched, which also keeps the division below away from zero.
    const QRectF b = p.boundingRect();
    if (b.isEmpty())
        return p;
    // For a box 4 wide and 2 tall with reach 0.95, s is 1.9 / 4 = 0.475, so x ends up spanning
    // -0.95 to 0.95 and y -0.475 to 0.475.
    const double s = 2 * reach / std::max(b.width(), b.height());
    // QTransform applies the translate to each point before the scale, so the box centre lands on
    // the origin first and the shape then grows or shrinks about it.
    return QTransform().scale(s, s).translate(-b.center().x(), -b.center().y()).map(p);
}
} // namespace

// Vertices alternate between radius 1 and innerRatio, 2 * points in all, starting straight up at
// -90 degrees and stepping 180 / points degrees; with 5 points that is 36 degrees per step, with
// the inner corners between the tips.
QPainterPath star(int points, double innerRatio) {
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? 1.0 : innerRatio;
        const double a = -kPi / 2 + i * kPi / points;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Drawn directly in unit space with the tip at (0, 0.95) and the cleft between the lobes at (0,
// -0.6), so it needs no fitted().
QPainterPath heart() {
    QPainterPath p;
    p.moveTo(0, 0.95);
    p.cubicTo(-0.35, 0.65, -1.0, 0.25, -1.0, -0.3);
    p.cubicTo(-1.0, -0.75, -0.6, -0.95, -0.3, -0.95);
    p.cubicTo(-0.1, -0.95, 0, -0.8, 0, -0.6);
    p.cubicTo(0, -0.8, 0.1, -0.95, 0.3, -0.95);
    p.cubicTo(0.6, -0.95, 1.0, -0.75, 1.0, -0.3);
    p.cubicTo(1.0, 0.25, 0.35, 0.65, 0, 0.95);
    p.closeSubpath();
    return p;
}

// w scales the blade's width; the blade runs from its tip at y -1 to y 0.8, and the vein path
// holds a midrib plus three pairs of side veins at y -0.45, -0.1 and 0.25, each rising 0.25 as it
// goes outward.
QPainterPath leaf(Rng& rng) {
    const double w = rng.uniform(0.35, 0.6);
    QPainterPath blade;
    blade.moveTo(0, -1);
    blade.cubicTo(w * 1.3, -0.5, w * 1.1, 0.4, 0, 0.8);
    blade.cubicTo(-w * 1.1, 0.4, -w * 1.3, -0.5, 0, -1);
    blade.closeSubpath();
    QPainterPath vein;
    vein.moveTo(0, -0.8);
    vein.lineTo(0, 1.0);
    for (int i = 0; i < 3; ++i) {
        const double y = -0.45 + i * 0.35;
        vein.moveTo(0, y + 0.15);
        vein.lineTo(w * 0.6, y - 0.1);
        vein.moveTo(0, y + 0.15);
        vein.lineTo(-w * 0.6, y - 0.1);
    }
    // The veins are cut out of the blade, the stalk added below it.
    QPainterPath stalk;
    stalk.moveTo(0, 0.7);
    stalk.lineTo(0, 1.0);
    // The stalk is united after the cut: the midrib runs on to y 1.0 along the stalk, so cutting
    // after uniting would split the stalk lengthwise.
    return unite(cut(blade, stroked(vein, 0.05)), stroked(stalk, 0.08));
}

// Starts from a core disc of radius 0.35–0.5 and unites rng.range(7, 13) blobs at distance
// 0.3–0.55 in random directions.
QPainterPath splatter(Rng& rng) {
    QPainterPath p = circle({0, 0}, rng.uniform(0.35, 0.5));
    const int blobs = rng.range(7, 13);
    for (int i = 0; i < blobs; ++i) {
        const double a = rng.uniform(0, 2 * kPi);
        const double d = rng.uniform(0.3, 0.55);
        const double r = rng.uniform(0.1, 0.22);
        p = unite(p, circle({d * std::cos(a), d * std::sin(a)}, r));
        // A thin trail out to a droplet, as paint thrown at a wall.
        if (rng.chance(0.6)) {
            // The droplet sits 0.7–0.95 out along the same angle, beyond its blob, so the stroked
            // trail joins the two.
            const double far = rng.uniform(0.7, 0.95);
            QPainterPath trail;
            trail.moveTo(d * std::cos(a), d * std::sin(a));
            trail.lineTo(far * std::cos(a), far * std::sin(a));
            p = unite(p, stroked(trail, rng.uniform(0.03, 0.07)));
            p = unite(p, circle({far * std::cos(a), far * std::sin(a)}, rng.uniform(0.04, 0.09)));
        }
    }
    // Droplets reach past 1 only in some directions, so the lopsided result is recentred and
    // rescaled.
    return fitted(p);
}

QPainterPath dots(Rng& rng) {
    QPainterPath p;
    const int n = rng.range(5, 11);
    for (int i = 0; i < n; ++i) {
        const double a = rng.uniform(0, 2 * kPi);
        // Taking the square root spreads positions evenly over the disc's area instead of crowding
        // the centre; d stays within 0.75.
        const double d = std::sqrt(rng.uniform(0, 1)) * 0.75;
        p = unite(p, circle({d * std::cos(a), d * std::sin(a)}, rng.uniform(0.08, 0.25)));
    }
    return fitted(p);
}

// addText places the glyph's baseline at y 0, so the letter starts above the origin; fitted()
// moves it to the centre and sets its size whatever the font's metrics.
QPainterPath letter(QChar c) {
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(100);
    QPainterPath p;
    p.addText(0, 0, font, QString(c));
    return fitted(p);
}

// One arm is a line from the centre up to y -0.95 with rng.range(2, 3) V-shaped branch pairs
// starting at y -0.35 and 0.22 apart, each reaching spread outward and upward; six copies turned
// 60 degrees apart make the flake.
QPainterPath snowflake(Rng& rng) {
    QPainterPath arm;
    arm.moveTo(0, 0);
    arm.lineTo(0, -0.95);
    const int branches = rng.range(2, 3);
    const double spread = rng.uniform(0.18, 0.32);
    for (int i = 0; i < branches; ++i) {
        const double y = -0.35 - i * 0.22;
        arm.moveTo(0, y);
        arm.lineTo(spread, y - spread);
        arm.moveTo(0, y);
        arm.lineTo(-spread, y - spread);
    }
    QPainterPath lines;
    for (int k = 0; k < 6; ++k)
        lines.addPath(turned(arm, k * 60));
    // All arms are stroked together into one outline, then a six-point star scaled to a quarter
    // covers the hub where they meet.
    return unite(stroked(lines, rng.uniform(0.07, 0.11)), QTransform().scale(0.25, 0.25).map(star(6, 0.5)));
}

QPainterPath flower(int petals, double petalWidth) {
    QPainterPath p;
    for (int i = 0; i < petals; ++i) {
        QPainterPath petal;
        petal.addEllipse(QPointF(0, -0.55), petalWidth, 0.45);
        p = unite(p, turned(petal, 360.0 * i / petals));
    }
    // The heart of the flower is cut out and put back smaller, leaving a gap
    // that reads as a separate centre even in one colour.
    return unite(cut(p, circle({0, 0}, 0.3)), circle({0, 0}, 0.22));
}

// A ring between radii 0.82 and 0.95, with a small shine ellipse turned -45 degrees and moved into
// the upper left of the hollow.
QPainterPath bubble() {
    const QPainterPath p = cut(circle({0, 0}, 0.95), circle({0, 0}, 0.82));
    QPainterPath shine;
    shine.addEllipse(QPointF(0, 0), 0.2, 0.12);
    return unite(p, turned(shine, -45).translated(-0.42, -0.42));
}

// burst() draws four quadratic curves from tip to tip (top, right, bottom, left, back to top),
// each bent through a control point on the diagonal at pinch times r; a small pinch pulls the
// sides inward into thin points.
QPainterPath sparkle(Rng& rng) {
    auto burst = [](double r, double pinch) {
        QPainterPath p;
        p.moveTo(0, -r);
        for (int i = 1; i <= 4; ++i) {
            const double a = -kPi / 2 + i * kPi / 2;
            const double mid = a - kPi / 4;
            p.quadTo(QPointF(pinch * r * std::cos(mid), pinch * r * std::sin(mid)),
                     QPointF(r * std::cos(a), r * std::sin(a)));
        }
        p.closeSubpath();
        return p;
    };
    QPainterPath p = burst(0.95, rng.uniform(0.05, 0.15));
    // rng.range(1, 3) small bursts at distance 0.6–0.75; with the main burst they spill past the
    // unit box, hence fitted().
    const int small = rng.range(1, 3);
    for (int i = 0; i < small; ++i) {
        const double a = rng.uniform(0, 2 * kPi);
        const double d = rng.uniform(0.6, 0.75);
        p = unite(p, burst(rng.uniform(0.15, 0.25), 0.1).translated(d * std::cos(a), d * std::sin(a)));
    }
    return fitted(p);
}

// The cut disc's centre (bite, -0.2) moves right as bite grows, leaving more of the 0.9 disc as a
// crescent on the left; the result is not recentred.
QPainterPath moon(double bite) {
    return cut(circle({0, 0}, 0.9), circle({bite, -0.2}, 0.75));
}

// A rounded base bar spans x -0.9 to 0.9 below y 0, with puffs spaced evenly from x -0.6 to 0.6;
// with 3 puffs they sit at -0.6, 0 and 0.6. The spacing divides by puffs - 1, so at least two
// puffs are needed.
QPainterPath cloud(Rng& rng) {
    QPainterPath p;
    p.addRoundedRect(QRectF(-0.9, 0.0, 1.8, 0.5), 0.25, 0.25);
    const int puffs = rng.range(3, 5);
    for (int i = 0; i < puffs; ++i) {
        const double x = -0.6 + 1.2 * i / (puffs - 1);
        p = unite(p, circle({x, rng.uniform(-0.05, 0.1)}, rng.uniform(0.28, 0.5)));
    }
    return fitted(p);
}

// From the point at (0, -1) the sides curve out to (±0.7, 0.3); the arc is the lower half of a
// circle of radius 0.7 about (0, 0.3), so the bottom reaches y 1.0.
QPainterPath drop() {
    QPainterPath p;
    p.moveTo(0, -1);
    p.cubicTo(0.2, -0.55, 0.7, -0.1, 0.7, 0.3);
    p.arcTo(QRectF(-0.7, -0.4, 1.4, 1.4), 0, -180);
    p.cubicTo(-0.7, -0.1, -0.2, -0.55, 0, -1);
    p.closeSubpath();
    return p;
}

// The outline is a crown, a girdle at y -0.25 and a point at (0, 0.95); the facet lines are
// stroked and cut out so they show as gaps in one colour.
QPainterPath gem() {
    QPainterPath p;
    p.moveTo(-0.55, -0.7);
    p.lineTo(0.55, -0.7);
    p.lineTo(0.95, -0.25);
    p.lineTo(0, 0.95);
    p.lineTo(-0.95, -0.25);
    p.closeSubpath();
    QPainterPath facets;
    facets.moveTo(-0.95, -0.25);
    facets.lineTo(0.95, -0.25);
    facets.moveTo(-0.3, -0.7);
    facets.lineTo(-0.4, -0.25);
    facets.lineTo(0, 0.95);
    facets.lineTo(0.4, -0.25);
    facets.lineTo(0.3, -0.7);
    return cut(p, stroked(facets, 0.06));
}

// The right-hand upper and lower wings are tilted, united, then mirrored with scale(-1, 1) and
// united with themselves to make the left pair.
QPainterPath butterfly() {
    QPainterPath p;
    QPainterPath upper;
    upper.addEllipse(QPointF(0.45, -0.35), 0.5, 0.42);
    QPainterPath lower;
    lower.addEllipse(QPointF(0.35, 0.4), 0.33, 0.3);
    p = unite(turned(upper, 15), turned(lower, -10));
    p = unite(p, QTransform().scale(-1, 1).map(p));
    QPainterPath body;
    body.addRoundedRect(QRectF(-0.07, -0.55, 0.14, 1.2), 0.07, 0.07);
    QPainterPath antennae;
    antennae.moveTo(0, -0.5);
    antennae.quadTo(0.05, -0.8, 0.3, -0.95);
    antennae.moveTo(0, -0.5);
    antennae.quadTo(-0.05, -0.8, -0.3, -0.95);
    // A thin gap around the body keeps it apart from the wings in one colour.
    return fitted(unite(unite(cut(p, stroked(body, 0.1)), body), stroked(antennae, 0.05)));
}

// A pad ellipse below centre with four toe discs in an arc above it; fitted() recentres the
// lopsided result.
QPainterPath paw() {
    QPainterPath p;
    p.addEllipse(QPointF(0, 0.35), 0.5, 0.42);
    const QPointF toes[] = {{-0.62, -0.15}, {-0.25, -0.55}, {0.25, -0.55}, {0.62, -0.15}};
    for (const QPointF& t : toes)
        p = unite(p, circle(t, 0.22));
    return fitted(p);
}

// The head is turned about the origin, which also shifts it because its centre is off the origin;
// the stem carries a flag curve from its top and is stroked before both are fitted.
QPainterPath note() {
    QPainterPath head;
    head.addEllipse(QPointF(-0.35, 0.6), 0.32, 0.24);
    QPainterPath stem;
    stem.moveTo(-0.05, 0.55);
    stem.lineTo(-0.05, -0.9);
    stem.cubicTo(0.2, -0.6, 0.6, -0.55, 0.45, -0.1);
    return fitted(unite(turned(head, -20), stroked(stem, 0.1)));
}

QPainterPath spiral(double turns) {
    QPainterPath line;
    const int steps = int(turns * 48);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double a = t * turns * 2 * kPi;
        const double r = 0.08 + 0.85 * t;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        i == 0 ? line.moveTo(pt) : line.lineTo(pt);
    }
    return stroked(line, 0.12);
}

// About 30% of bits are discs of diameter w, the rest w by h rectangles; each is turned 0–180
// degrees and placed up to 0.8 from the centre.
QPainterPath confetti(Rng& rng) {
    QPainterPath p;
    const int n = rng.range(6, 10);
    for (int i = 0; i < n; ++i) {
        QPainterPath bit;
        const double w = rng.uniform(0.1, 0.3), h = rng.uniform(0.05, 0.12);
        if (rng.chance(0.3))
            bit.addEllipse(QPointF(0, 0), w * 0.5, w * 0.5);
        else
            bit.addRect(QRectF(-w / 2, -h / 2, w, h));
        const double a = rng.uniform(0, 2 * kPi), d = rng.uniform(0, 0.8);
        p = unite(p, turned(bit, rng.uniform(0, 180)).translated(d * std::cos(a), d * std::sin(a)));
    }
    return fitted(p);
}

// A six-corner zig-zag drawn straight in unit space, spanning y -1 to 1, so it needs no fitting.
QPainterPath bolt() {
    QPainterPath p;
    p.moveTo(0.2, -1);
    p.lineTo(-0.55, 0.1);
    p.lineTo(-0.05, 0.1);
    p.lineTo(-0.25, 1);
    p.lineTo(0.55, -0.2);
    p.lineTo(0.05, -0.2);
    p.closeSubpath();
    return p;
}

QPainterPath grass(Rng& rng) {
    QPainterPath p;
    const int blades = rng.range(4, 7);
    for (int i = 0; i < blades; ++i) {
        const double x = -0.6 + 1.2 * i / (blades - 1) + rng.uniform(-0.08, 0.08);
        const double lean = rng.uniform(-0.5, 0.5);
        const double h = rng.uniform(1.0, 1.8);
        QPainterPath b;
        b.moveTo(x - 0.09, 0.9);
        b.quadTo(x + lean * 0.3, 0.9 - h * 0.5, x + lean, 0.9 - h);
        b.quadTo(x + lean * 0.3 + 0.05, 0.9 - h * 0.5, x + 0.09, 0.9);
        b.closeSubpath();
        p = unite(p, b);
    }
    return fitted(p);
}

// An annulus with outer radius 0.9; thickness 0.15–0.35 from shape() leaves a hole of radius
// 0.55–0.75.
QPainterPath ring(double thickness) {
    return cut(circle({0, 0}, 0.9), circle({0, 0}, 0.9 - thickness));
}

// The parametric shapes get their random parameters here, and each kind takes a different number
// of values from rng, so the kind chosen changes every later value in the stream.
QPainterPath shape(Kind kind, Rng& rng) {
    switch (kind) {
    case Kind::Star:
        return star(rng.range(4, 8), rng.uniform(0.38, 0.55));
    case Kind::Heart:
        return heart();
    case Kind::Leaf:
        return leaf(rng);
    case Kind::Splatter:
        return splatter(rng);
    case Kind::Dots:
        return dots(rng);
    case Kind::Letter:
        // Picks a letter from 'A' onwards by adding rng.range(0, 25) to its code.
        return letter(QChar(u'A' + rng.range(0, 25)));
    case Kind::Snowflake:
        return snowflake(rng);
    case Kind::Flower:
        return flower(rng.range(5, 9), rng.uniform(0.18, 0.3));
    case Kind::Bubble:
        return bubble();
    case Kind::Sparkle:
        return sparkle(rng);
    case Kind::Moon:
        return moon(rng.uniform(0.3, 0.55));
    case Kind::Cloud:
        return cloud(rng);
    case Kind::Drop:
        return drop();
    case Kind::Gem:
        return gem();
    case Kind::Butterfly:
        return butterfly();
    case Kind::Paw:
        return paw();
    case Kind::Note:
        return note();
    case Kind::Spiral:
        return spiral(rng.uniform(2.2, 3.2));
    case Kind::Confetti:
        return confetti(rng);
    case Kind::Bolt:
        return bolt();
    case Kind::Grass:
        return grass(rng);
    case Kind::Ring:
        return ring(rng.uniform(0.15, 0.35));
    // Count marks the number of kinds and is not a shape; it and any other value fall through to a
    // five-point star.
    case Kind::Count:
        break;
    }
    return star(5, 0.5);
}
} // namespace PatternShapes
