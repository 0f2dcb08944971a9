/*
 * Paints the numbered premade poster designs and writes each as a full-size JPEG plus a smaller
 * preview. design() turns a number into a fixed seed, one of the fourteen style painters in
 * kStyles and one of the twenty palettes, so the same number always gives the same picture. Each
 * style paints onto a kSide-square canvas through the QPainter it is given, taking colours from
 * the palette and every random choice from the seeded Rng; motifs borrows outlines from
 * PatternShapes. generate() spreads the numbers over two threads through a shared atomic counter
 * and reports whether every file was written.
 */
#include "resources/generator/PremadeDesigns.h"

#include "resources/generator/PatternShapes.h"
#include "resources/generator/Rng.h"

#include <QtGui/QImageWriter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace PremadeDesigns {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Canvas side as a double, so the geometry below works in floating point.
constexpr double S = kSide;

// Hand-picked palettes: background light, background dark, accent 1, accent 2, ink.
struct Palette {
    // Indices follow the order in the comment above; at() wraps modulo 5, so at(6) gives c[1].
    QRgb c[5];
    QColor at(int i) const { return QColor(c[i % 5]); }
};
const Palette kPalettes[] = {
    {{0xFFF4E6, 0xF7C59F, 0xEF6F6C, 0x2A9D8F, 0x264653}}, // coral lagoon
    {{0xF1FAEE, 0xA8DADC, 0xE63946, 0x457B9D, 0x1D3557}}, // harbour
    {{0xFEFAE0, 0xE9EDC9, 0xCCD5AE, 0xD4A373, 0x5F4B32}}, // sage and clay
    {{0xFFF1F5, 0xFFC8DD, 0xCDB4DB, 0xA2D2FF, 0x3D315B}}, // cotton candy
    {{0x0B132B, 0x1C2541, 0x5BC0BE, 0xF4D35E, 0xFFFFFF}}, // night neon
    {{0xFFF8E7, 0xFFD166, 0xEF476F, 0x06D6A0, 0x073B4C}}, // festival
    {{0xF8F9FA, 0xDEE2E6, 0x6C757D, 0xE76F51, 0x212529}}, // graphite and flame
    {{0xFDF0D5, 0xF4A261, 0xC1121F, 0x669BBC, 0x003049}}, // vintage
    {{0xEDF6F9, 0x83C5BE, 0xFFDDD2, 0xE29578, 0x006D77}}, // seaside
    {{0x1A1423, 0x372549, 0xB75D69, 0xEACDC2, 0xF5EBE0}}, // plum dusk
    {{0xF6FFF8, 0xCCE3DE, 0x6B9080, 0xA4C3B2, 0x2F3E46}}, // eucalyptus
    {{0xFFFCF2, 0xCCC5B9, 0xEB5E28, 0x403D39, 0x252422}}, // ember
    {{0xE0FBFC, 0xC2DFE3, 0x9DB4C0, 0xEE6C4D, 0x253237}}, // glacier
    {{0xFFF3B0, 0xE09F3E, 0x9E2A2B, 0x335C67, 0x540B0E}}, // autumn
    {{0xF0EFEB, 0xDDBEA9, 0xCB997E, 0x6B705C, 0x3F4238}}, // linen
    {{0x03071E, 0x370617, 0xDC2F02, 0xFFBA08, 0xFAF3DD}}, // fire night
    {{0xF7F7FF, 0xBDD5EA, 0x577399, 0xFE5F55, 0x495867}}, // denim
    {{0xFBF8CC, 0xFDE4CF, 0xF1C0E8, 0x90DBF4, 0x4A4E69}}, // sorbet
    {{0x10002B, 0x3C096C, 0x9D4EDD, 0xE0AAFF, 0xFFFFFF}}, // ultraviolet
    {{0xFFFFFF, 0xE9F5DB, 0x97A97C, 0xF4A259, 0x3A5A40}}, // meadow
};
// Counted from the table, so adding a palette needs no other change; the table holds 20.
constexpr int kPaletteCount = int(sizeof kPalettes / sizeof kPalettes[0]);

QColor withAlpha(QColor c, int a) {
    c.setAlpha(a);
    return c;
}

void verticalGradient(QPainter& p, QColor top, QColor bottom) {
    QLinearGradient g(0, 0, 0, S);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, S, S), g);
}

void diagonalGradient(QPainter& p, QColor a, QColor b) {
    QLinearGradient g(0, 0, S, S);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(QRectF(0, 0, S, S), g);
}

// The gradient runs from colour at the centre to a fully transparent copy of it at radius r, and
// the ellipse limits it to that radius; the pen is cleared, so callers drawing outlines afterwards
// set their own.
void glow(QPainter& p, QPointF c, double r, QColor colour) {
    QRadialGradient g(c, r);
    g.setColorAt(0, colour);
    g.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Soft circles of light.
void bokeh(QPainter& p, const Palette& pal, Rng& rng) {
    // Then 28 glows of radius 12–70 over the ink-to-accent diagonal, each tinted from an entry
    // picked by rng.range(0, 2) at alpha 40–110.
    diagonalGradient(p, pal.at(4), pal.at(3));
    for (int i = 0; i < 28; ++i) {
        const QPointF c(rng.uniform(0, S), rng.uniform(0, S));
        const double r = rng.uniform(12, 70);
        glow(p, c, r, withAlpha(pal.at(rng.range(0, 2)), rng.range(40, 110)));
    }
}

// Rays out of a glowing centre.
void sunburst(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(1));
    const QPointF c(S * rng.uniform(0.35, 0.65), S * rng.uniform(0.3, 0.7));
    // Doubling keeps the wedge count even, so stepping i by 2 fills every other wedge and the gaps
    // between show the background.
    const int rays = 2 * rng.range(8, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.at(0), 120));
    for (int i = 0; i < rays; i += 2) {
        QPainterPath ray;
        ray.moveTo(c);
        const double a0 = 2 * kPi * i / rays, a1 = 2 * kPi * (i + 1) / rays;
        // Ray ends lie 1.5 S from the centre; no point on the canvas is more than about 1.41 S
        // from a corner, so the wedges always run off the edges.
        ray.lineTo(c + QPointF(std::cos(a0), std::sin(a0)) * S * 1.5);
        ray.lineTo(c + QPointF(std::cos(a1), std::sin(a1)) * S * 1.5);
        ray.closeSubpath();
        p.drawPath(ray);
    }
    glow(p, c, S * 0.45, withAlpha(pal.at(0), 230));
    p.setBrush(pal.at(2));
    p.drawEllipse(c, S * 0.09, S * 0.09);
}

// A paper card with a double border and corner ornaments.
void ornateFrame(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(0));
    glow(p, QPointF(S / 2, S / 2), S * 0.7, withAlpha(pal.at(1), 90));
    const double m = rng.uniform(22, 34);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal.at(4), 5));
    p.drawRect(QRectF(m, m, S - 2 * m, S - 2 * m));
    p.setPen(QPen(pal.at(3), 1.6));
    p.drawRect(QRectF(m + 10, m + 10, S - 2 * m - 20, S - 2 * m - 20));
    // One flower outline is built once and reused at all four corners; scale(22, 22) makes its
    // unit about 22 pixels.
    const QPainterPath flower = PatternShapes::flower(rng.range(5, 8), 0.45);
    for (int k = 0; k < 4; ++k) {
        // k % 2 picks the right side and k / 2 the bottom, so k from 0 to 3 visits top-left,
        // top-right, bottom-left and bottom-right of the inner rectangle.
        const QPointF corner(k % 2 ? S - m - 10 : m + 10, k / 2 ? S - m - 10 : m + 10);
        p.save();
        p.translate(corner);
        p.scale(22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.at(2));
        p.drawPath(flower);
        p.setBrush(pal.at(0));
        // A paper-coloured disc of radius 0.25 covers the flower's own 0.22 centre and part of the
        // gap around it.
        p.drawEllipse(QPointF(0, 0), 0.25, 0.25);
        // restore() brings back the inner rectangle's pen and NoBrush, so the open swash below is
        // stroked and not filled.
        p.restore();
    }
    // A flourish under the title area.
    p.setPen(QPen(pal.at(3), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath swash;
    swash.moveTo(S * 0.3, S * 0.3);
    swash.cubicTo(S * 0.4, S * 0.24, S * 0.6, S * 0.36, S * 0.7, S * 0.3);
    p.drawPath(swash);
}

// Bold diagonal bands.
void stripes(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(0));
    p.save();
    p.translate(S / 2, S / 2);
    // The bands are laid out in a frame turned about the canvas centre; spanning -S to S in both
    // directions covers the canvas whichever sign is picked.
    p.rotate(rng.chance(0.5) ? -35 : 35);
    const double w = rng.uniform(26, 54);
    int i = 0;
    for (double x = -S; x < S; x += w * 2, ++i)
        p.fillRect(QRectF(x, -S, w, 2 * S), withAlpha(pal.at(1 + i % 3), 200));
    p.restore();
    // A clean panel for the words.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.at(0), 235));
    p.drawRoundedRect(QRectF(S * 0.14, S * 0.3, S * 0.72, S * 0.4), 18, 18);
}

// Header and footer bands around a central panel: a ready poster layout.
void layout(QPainter& p, const Palette& pal, Rng& rng) {
    verticalGradient(p, pal.at(0), pal.at(1));
    // Header height is 16–24% of the side and the footer 0.6 of that, with a 6-pixel accent strip
    // under the header.
    const double head = S * rng.uniform(0.16, 0.24);
    p.fillRect(QRectF(0, 0, S, head), pal.at(4));
    p.fillRect(QRectF(0, S - head * 0.6, S, head * 0.6), pal.at(3));
    p.fillRect(QRectF(0, head, S, 6), pal.at(2));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(255, 255, 255), 190));
    // The panel's height subtracts header, footer and two 30-pixel margins, so it stays clear of
    // both bands.
    const QRectF panel(S * 0.1, head + 30, S * 0.8, S - head - head * 0.6 - 60);
    p.drawRoundedRect(panel, 14, 14);
    p.setPen(QPen(pal.at(2), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(10, 10, -10, -10), 10, 10);
    // Placeholder lines where text would go.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.at(0), 170));
    // The title placeholder spans 0.38 to 0.62 of the header height, centring it vertically in the
    // header band.
    p.drawRoundedRect(QRectF(S * 0.25, head * 0.38, S * 0.5, head * 0.24), 6, 6);
}

// Confetti and streamers.
void confetti(QPainter& p, const Palette& pal, Rng& rng) {
    verticalGradient(p, pal.at(0), pal.at(1).lighter(110));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        p.save();
        p.translate(rng.uniform(0, S), rng.uniform(0, S));
        p.rotate(rng.uniform(0, 180));
        // rng.range(2, 4) picks among the accents and ink; about half the pieces are small rounded
        // bars, the rest dots.
        p.setBrush(pal.at(rng.range(2, 4)));
        if (rng.chance(0.5))
            p.drawRoundedRect(QRectF(-7, -3, 14, 6), 2, 2);
        else
            p.drawEllipse(QPointF(0, 0), 4, 4);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(withAlpha(pal.at(2 + i % 3), 200), 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath s;
        double y = rng.uniform(0, S);
        // Each streamer starts just left of the canvas and adds 60-pixel quadratic segments until
        // it passes S + 40, so both ends lie off canvas.
        s.moveTo(-10, y);
        for (double x = 0; x < S + 40; x += 60)
            s.quadTo(x + 30, y + rng.uniform(-40, 40), x + 60, y + rng.uniform(-20, 20));
        p.drawPath(s);
    }
}

// Rolling hills under a sky with a sun.
void landscape(QPainter& p, const Palette& pal, Rng& rng) {
    verticalGradient(p, pal.at(1), pal.at(0));
    glow(p, QPointF(S * rng.uniform(0.25, 0.75), S * 0.38), S * 0.3, withAlpha(pal.at(0), 220));
    p.setBrush(pal.at(2));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(S * rng.uniform(0.3, 0.7), S * 0.4), S * 0.1, S * 0.1);
    // Four hill layers with baselines from 0.55 S to 0.88 S, each a sine with its own amplitude,
    // phase and frequency sampled at 65 points; later, lower layers are painted over earlier ones.
    for (int layer = 0; layer < 4; ++layer) {
        const double base = S * (0.55 + 0.11 * layer);
        const double amp = S * rng.uniform(0.03, 0.07), phase = rng.uniform(0, 2 * kPi);
        const double freq = rng.uniform(1.2, 2.6);
        QPainterPath hill;
        hill.moveTo(0, S);
        for (int x = 0; x <= 64; ++x) {
            const double px = S * x / 64.0;
            hill.lineTo(px, base + amp * std::sin(phase + freq * 2 * kPi * x / 64.0));
        }
        hill.lineTo(S, S);
        hill.closeSubpath();
        QColor c = pal.at(3 + layer % 2);
        // Layers alternate between entries 3 and 4: layer 0 gets lighter(130), layer 1
        // darker(112), layer 2 lighter(110), layer 3 darker(136).
        c = layer % 2 ? c.darker(100 + 12 * layer) : c.lighter(130 - 10 * layer);
        p.setBrush(c);
        p.drawPath(hill);
    }
}

// Playful shapes scattered on a pastel field.
void memphis(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(0));
    for (int i = 0; i < 26; ++i) {
        const QPointF c(rng.uniform(0, S), rng.uniform(0, S));
        const double r = rng.uniform(10, 34);
        const QColor col = pal.at(rng.range(1, 4));
        p.save();
        p.translate(c);
        p.rotate(rng.uniform(0, 360));
        // rng.range(0, 3) picks a filled triangle, a ring, a zig-zag or, in the default case, a 3
        // by 3 grid of dots 9 pixels apart whose size ignores r.
        switch (rng.range(0, 3)) {
        case 0: {
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            QPainterPath t;
            t.moveTo(0, -r);
            t.lineTo(r * 0.87, r * 0.5);
            t.lineTo(-r * 0.87, r * 0.5);
            t.closeSubpath();
            p.drawPath(t);
            break;
        }
        case 1:
            p.setPen(QPen(col, 5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(0, 0), r * 0.7, r * 0.7);
            break;
        case 2: {
            p.setPen(QPen(col, 5, Qt::SolidLine, Qt::RoundCap));
            QPainterPath z;
            z.moveTo(-r, 0);
            // Four segments r/2 wide run from x -r to r, alternating between y -r/3 and 0: (-r/2,
            // -r/3), (0, 0), (r/2, -r/3), (r, 0).
            for (int k = 0; k < 4; ++k)
                z.lineTo(-r + (k + 1) * r / 2, k % 2 ? 0 : -r / 3);
            p.drawPath(z);
            break;
        }
        default:
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    p.drawEllipse(QPointF(k * 9 - 9, j * 9 - 9), 2.6, 2.6);
        }
        p.restore();
    }
}

// A regular polka-dot field with a soft vignette.
void polka(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(rng.range(0, 1)));
    const double step = rng.uniform(34, 56), r = step * rng.uniform(0.16, 0.28);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.at(2), 200));
    int row = 0;
    // Rows are 0.87 of a step apart and odd rows shift by half a step, giving a staggered grid;
    // both loops run a step past S so the edges stay covered.
    for (double y = step / 2; y < S + step; y += step * 0.87, ++row)
        for (double x = (row % 2) * step / 2; x < S + step; x += step)
            p.drawEllipse(QPointF(x, y), r, r);
    // The vignette stays transparent out to 55% of its 0.75 S radius, then darkens towards the ink
    // colour at alpha 110 by the rim.
    QRadialGradient v(QPointF(S / 2, S / 2), S * 0.75);
    v.setColorAt(0.55, QColor(0, 0, 0, 0));
    v.setColorAt(1, withAlpha(pal.at(4), 110));
    p.fillRect(QRectF(0, 0, S, S), v);
}

// Concentric rings like ripples.
void ripples(QPainter& p, const Palette& pal, Rng& rng) {
    diagonalGradient(p, pal.at(0), pal.at(1));
    const QPointF c(S * rng.uniform(0.2, 0.8), S * rng.uniform(0.2, 0.8));
    p.setBrush(Qt::NoBrush);
    // Drawn from the largest ring (radius 18 × 26 = 468 pixels) inward; each ring draws a new pen
    // width of 2–9 and colours cycle through entries 2 to 4.
    for (int i = 18; i > 0; --i) {
        p.setPen(QPen(withAlpha(pal.at(2 + i % 3), 150), rng.uniform(2, 9)));
        p.drawEllipse(c, i * 26.0, i * 26.0);
    }
}

// Organic blobs in two corners framing open space.
void blobs(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(0));
    // Ordered so that entries 0 and 1, and entries 2 and 3, are opposite corners; first is 0 or 2,
    // choosing one diagonal pair.
    const QPointF corners[] = {{0, 0}, {S, S}, {S, 0}, {0, S}};
    const int first = rng.range(0, 1) * 2;
    for (int k = 0; k < 2; ++k) {
        const QPointF c = corners[first + k];
        for (int layer = 0; layer < 3; ++layer) {
            QPainterPath blob;
            const int n = 9;
            const double base = S * (0.42 - 0.1 * layer);
            std::vector<QPointF> pts;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * kPi * i / n;
                const double r = base * rng.uniform(0.8, 1.15);
                pts.push_back(c + QPointF(std::cos(a), std::sin(a)) * r);
            }
            // The closed curve passes through the midpoints of neighbouring jittered points, using
            // each point as a control, so it has no corners; centred on a corner, only about a
            // quarter of each blob falls on the canvas.
            blob.moveTo((pts[0] + pts[1]) / 2);
            for (int i = 1; i <= n; ++i)
                blob.quadTo(pts[i % n], (pts[i % n] + pts[(i + 1) % n]) / 2);
            p.setPen(Qt::NoPen);
            // Layers shrink from 0.42 S to 0.22 S and are drawn biggest first; the colour index,
            // from 1 to 4, shifts with the corner so the two corners differ.
            p.setBrush(withAlpha(pal.at(1 + (layer + k) % 4), 220));
            p.drawPath(blob);
        }
    }
}

// Zig-zag chevrons.
void chevrons(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(0));
    const double h = rng.uniform(30, 48), w = h * 1.2;
    int row = 0;
    p.setBrush(Qt::NoBrush);
    for (double y = -h; y < S + h; y += h, ++row) {
        // The line is 0.32 h thick with flat caps and mitre joins so the zig-zag keeps sharp
        // points; rows start one height above the canvas and end one below it.
        p.setPen(QPen(pal.at(1 + row % 3), h * 0.32, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPainterPath z;
        z.moveTo(-w, y);
        for (double x = -w; x < S + w; x += w)
            z.lineTo(x + w / 2, y + h / 2), z.lineTo(x + w, y);
        p.drawPath(z);
    }
    p.setPen(Qt::NoPen);
    // A background disc of radius 0.3 S clears the middle for text, with an ink circle at 0.27 S
    // inside it.
    p.setBrush(pal.at(0));
    p.drawEllipse(QPointF(S / 2, S / 2), S * 0.3, S * 0.3);
    p.setPen(QPen(pal.at(4), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(S / 2, S / 2), S * 0.27, S * 0.27);
}

// Scattered motifs (stars, hearts, leaves, snowflakes ...) in a frame of their own.
void motifs(QPainter& p, const Palette& pal, Rng& rng) {
    verticalGradient(p, pal.at(1), pal.at(0));
    // One kind serves the whole design; its copies still differ because shape() takes further
    // values from the same rng.
    const auto kind = PatternShapes::Kind(rng.range(0, int(PatternShapes::Kind::Count) - 1));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 34; ++i) {
        p.save();
        p.translate(rng.uniform(0, S), rng.uniform(0, S));
        p.rotate(rng.uniform(-30, 30));
        const double r = rng.uniform(8, 26);
        // PatternShapes outlines reach about 1 unit, so scaling by r makes each motif about r
        // pixels in radius, 8–26.
        p.scale(r, r);
        p.setBrush(withAlpha(pal.at(rng.range(2, 4)), rng.range(140, 230)));
        p.drawPath(PatternShapes::shape(kind, rng));
        p.restore();
    }
    p.setBrush(withAlpha(QColor(255, 255, 255), 210));
    p.drawRoundedRect(QRectF(S * 0.18, S * 0.36, S * 0.64, S * 0.28), 40, 40);
}

// A photo-corner frame: a mat with a window and a drop shadow.
void matFrame(QPainter& p, const Palette& pal, Rng& rng) {
    p.fillRect(QRectF(0, 0, S, S), pal.at(4));
    const double m = rng.uniform(40, 70);
    const QRectF mat(m * 0.45, m * 0.45, S - m * 0.9, S - m * 0.9);
    p.fillRect(mat, pal.at(0));
    const QRectF window(m, m, S - 2 * m, S - 2 * m);
    // Six copies of the window, offset 0.8 to 4.8 pixels down and right at alpha 14 each, stack
    // into a shadow that is darkest nearest the window; the window is then painted over them.
    for (int i = 6; i > 0; --i)
        p.fillRect(window.translated(i * 0.8, i * 0.8), QColor(0, 0, 0, 14));
    QLinearGradient g(window.topLeft(), window.bottomRight());
    g.setColorAt(0, pal.at(1));
    g.setColorAt(1, pal.at(2));
    p.fillRect(window, g);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.at(3));
    for (int k = 0; k < 4; ++k) {
        const QPointF c(k % 2 ? window.right() : window.left(), k / 2 ? window.bottom() : window.top());
        QPainterPath tri;
        // sx and sy flip the legs for right and bottom corners, so each triangle reaches 40 pixels
        // into the window and 6 pixels out past its corner.
        const double sx = k % 2 ? -1 : 1, sy = k / 2 ? -1 : 1;
        tri.moveTo(c + QPointF(-6 * sx, -6 * sy));
        tri.lineTo(c + QPointF(40 * sx, -6 * sy));
        tri.lineTo(c + QPointF(-6 * sx, 40 * sy));
        tri.closeSubpath();
        p.drawPath(tri);
    }
}

using Style = void (*)(QPainter&, const Palette&, Rng&);
// Design n uses entry (n - 1) % kStyleCount, so reordering or inserting here changes the picture
// behind every number.
const Style kStyles[] = {bokeh,   sunburst, ornateFrame, stripes, layout,   confetti, landscape,
                         memphis, polka,    ripples,     blobs,   chevrons, motifs,   matFrame};
constexpr int kStyleCount = int(sizeof kStyles / sizeof kStyles[0]);

bool saveJpeg(const QImage& image, const QString& path, int quality) {
    QImageWriter w(path, "jpeg");
    w.setQuality(quality);
    if (w.write(image))
        return true;
    std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

QImage design(int n) {
    // RGB32 has no alpha; the white fill is a base under anything a style leaves uncovered.
    QImage img(kSide, kSide, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The seed depends only on n, so a design comes out the same whichever thread paints it and in
    // whatever order.
    Rng rng(0x5EED0000u + std::uint64_t(n) * 7919u);
    // n counts from 1; below that the index would go negative. With 14 styles and 20 palettes, n 1
    // gives style 0 and palette 0, n 2 gives style 1 and palette 3, and n 15 gives style 0 and
    // palette (7 + 42) % 20 = 9.
    const int style = (n - 1) % kStyleCount;
    // Walk the palettes so that neighbours in the grid rarely share one.
    const int palette = ((n - 1) / kStyleCount * 7 + (n - 1) * 3) % kPaletteCount;
    kStyles[style](p, kPalettes[palette], rng);
    // Ending the painter finishes all drawing before the image is handed back.
    p.end();
    return img;
}

bool generate(const QString& folder) {
    std::atomic<int> next{1};
    std::atomic<bool> ok{true};
    auto work = [&] {
        // next++ hands out each number exactly once across both threads; a thread stops at the
        // first number above kCount.
        for (int n = next++; n <= kCount; n = next++) {
            const QImage full = design(n);
            const QImage preview =
                full.scaled(kPreviewSide, kPreviewSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The full image goes to A<n>.jpg and the preview to <n>.jpg; if the full image fails
            // the preview is not attempted, and any failure clears ok without stopping the other
            // numbers.
            if (!saveJpeg(full, QString("%1/A%2.jpg").arg(folder).arg(n), 82) ||
                !saveJpeg(preview, QString("%1/%2.jpg").arg(folder).arg(n), 85))
                ok = false;
        }
    };
    // The helper and the calling thread run the same loop; join() waits for the helper before ok
    // is read.
    std::thread helper(work);
    work();
    helper.join();
    return ok;
}

} // namespace PremadeDesigns
