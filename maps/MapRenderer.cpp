#include "maps/MapRenderer.h"

#include "maps/Mercator.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
const QColor kWater(170, 211, 223);
const QColor kLand(242, 239, 233);
const QColor kCoast(120, 170, 196);
const QColor kRiver(150, 196, 222);
const QColor kBorder(160, 130, 175);
const QColor kDeepWater(14, 42, 74);
const QColor kImageryRiver(34, 70, 108);
constexpr double kEarthKm = 40075;
// (a reference to it, unlike a temporary, keeps `world_ ? world_->rivers() : ...` from copying the rivers)
const std::vector<WorldShapes::Shape> kNoShapes; // the equator: one world unit
// built-up land from above: grey-brown roofs and streets
constexpr float kUrban[3] = {146, 138, 126};

// Lines are as wide in pixels at every zoom, and cosmetic pens skip the stroker: far faster
// over coasts of many thousand points.
QPen cosmetic(const QColor& colour, double pixels) {
    QPen pen(colour, pixels);
    pen.setCosmetic(true);
    return pen;
}

// Deterministic value noise over world coordinates, so neighbouring tiles match.
double hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xffff) / 65535.0;
}
double noise(double x, double y) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}
double fractal(double x, double y) {
    double sum = 0, amp = 0.5, f = 1;
    for (int i = 0; i < 5; ++i, amp *= 0.5, f *= 2.03)
        sum += amp * noise(x * f, y * f);
    return sum;
}

// The land-cover colour of a latitude band: ice, tundra, forest, grassland, desert, rain forest.
// `a` is the latitude in degrees, moved a little by the noise so the bands' edges wander.
std::array<float, 3> coverAt(double a) {
    struct Band {
        double from;
        float r, g, b;
    };
    static constexpr Band bands[] = {{0, 38, 84, 40},     {12, 92, 110, 56},  {18, 186, 160, 112},
                                     {32, 112, 118, 70},  {45, 58, 86, 48},   {58, 84, 92, 72},
                                     {66, 150, 150, 140}, {72, 236, 240, 244}};
    constexpr int count = int(std::size(bands));
    for (int i = count - 1; i >= 0; --i)
        if (a >= bands[i].from) {
            if (i == count - 1)
                return {bands[i].r, bands[i].g, bands[i].b};
            const double t = std::clamp((a - bands[i].from) / (bands[i + 1].from - bands[i].from), 0.0, 1.0);
            const float s = float(t * t * (3 - 2 * t) * 0.35); // mostly the band's own colour, a soft edge
            const Band &c0 = bands[i], &c1 = bands[i + 1];
            return {c0.r + (c1.r - c0.r) * s, c0.g + (c1.g - c0.g) * s, c0.b + (c1.b - c0.b) * s};
        }
    return {bands[0].r, bands[0].g, bands[0].b};
}

// coverAt over 0..96 degrees in steps of 1/20 degree, worked out once
struct CoverTable {
    static constexpr int kPerDegree = 20, kSize = 96 * kPerDegree + 1;
    std::array<std::array<float, 3>, kSize> colour;
    CoverTable() {
        for (int i = 0; i < kSize; ++i)
            colour[size_t(i)] = coverAt(double(i) / kPerDegree);
    }
    const std::array<float, 3>& at(double a) const {
        return colour[size_t(std::clamp(int(a * kPerDegree + 0.5), 0, kSize - 1))];
    }
};

// Where a pixel falls between samples taken every `step` pixels: the sample before it and the
// weight of the one after.
struct Between {
    int index;
    float weight;
};
std::vector<Between> samplesAlong(int pixels, double shift, int step) {
    std::vector<Between> out(size_t(std::max(0, pixels)));
    for (int i = 0; i < pixels; ++i) {
        const double at = (i + shift) / step;
        const int index = int(std::floor(at));
        out[size_t(i)] = {index, float(at - index)};
    }
    return out;
}
} // namespace

MapRenderer::MapRenderer(std::shared_ptr<const WorldShapes> world, std::shared_ptr<const Gazetteer> places)
    : world_(std::move(world)), places_(std::move(places)) {
    if (!places_)
        return;
    towns_.reserve(places_->entries().size());
    for (const auto& e : places_->entries()) {
        // a built-up area grows about with the root of the people: some 9 km out for 2 million
        const double km = 0.2 * std::sqrt(e.place.population / 1000.0);
        const double kmPerUnit = kEarthKm * std::cos(e.place.latitude * std::numbers::pi / 180);
        towns_.push_back({Mercator::project(e.place.latitude, e.place.longitude),
                          km / std::max(kmPerUnit, 1.0), &e.place});
    }
    std::sort(towns_.begin(), towns_.end(),
              [](const Town& a, const Town& b) { return a.place->population > b.place->population; });
}

QImage MapRenderer::render(const QRectF& world, QSize pixels, MapStyle style, bool withPlaces) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (pixels.isEmpty() || world.isEmpty())
        return image;
    const double ppu = pixels.width() / world.width();
    image.fill(style == MapStyle::Standard ? kWater : kDeepWater);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ppu, pixels.height() / world.height());
        p.translate(-world.topLeft());
        drawLand(p, world, ppu, style);
    }
    if (style != MapStyle::Standard)
        drawSatelliteTexture(image, world);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ppu, pixels.height() / world.height());
    p.translate(-world.topLeft());
    {
        // rivers show from above too, as dark water
        // from above, only the larger rivers show until close in
        const double seen = style == MapStyle::Standard ? ppu : ppu / 4;
        const int riverLevels = seen < 1500 ? 1 : seen < 6000 ? 2 : seen < 30000 ? 4 : 9;
        p.setPen(cosmetic(style == MapStyle::Standard ? kRiver : kImageryRiver, 1.2));
        drawLines(p, world_ ? world_->rivers() : kNoShapes, world, ppu, riverLevels);
    }
    if (style != MapStyle::Satellite) {
        QPen border = cosmetic(style == MapStyle::Standard ? kBorder : QColor(255, 230, 150, 200), 1.3);
        border.setDashPattern({4, 2});
        p.setPen(border);
        // national borders always, state lines close in; maritime lines never
        const int borderLevels = ppu < 20000 ? 1 : 2;
        drawLines(p, world_ ? world_->borders() : kNoShapes, world, ppu, borderLevels);
    }
    p.resetTransform();
    if (style != MapStyle::Satellite && withPlaces)
        drawPlaces(p, world, ppu, std::max(10, pixels.width() / 40), style == MapStyle::Hybrid);
    return image;
}

void MapRenderer::drawLand(QPainter& p, const QRectF& world, double ppu, MapStyle style) const {
    if (!world_)
        return;
    // a ring smaller than half a pixel is left out; far out the thinned rings are drawn
    QPainterPath land;
    land.setFillRule(Qt::OddEvenFill);
    for (const auto& s : world_->countries()) {
        if (!s.bounds.intersects(world) || s.bounds.width() * ppu < 0.5)
            continue;
        land.addPolygon(s.at(ppu));
        land.closeSubpath();
    }
    // satellite pixels are coloured later: the land is marked in pure white
    p.setPen(style == MapStyle::Standard ? cosmetic(kCoast, 1.0) : QPen(Qt::NoPen));
    p.setBrush(style == MapStyle::Standard ? kLand : QColor(Qt::white));
    p.drawPath(land);
    // lakes: water over the land, with their shores
    QPainterPath lakes;
    for (const auto& s : world_->lakes())
        if (s.bounds.intersects(world) && s.bounds.width() * ppu >= 1.0) {
            lakes.addPolygon(s.at(ppu));
            lakes.closeSubpath();
        }
    p.setBrush(style == MapStyle::Standard ? kWater : kDeepWater);
    p.drawPath(lakes);
    if (style == MapStyle::Standard)
        drawLines(p, world_->lakeShores(), world, ppu, 9);
    if (world_->polarCapTop() > 0 && world.bottom() > world_->polarCapTop()) {
        p.setPen(Qt::NoPen);
        p.setBrush(style == MapStyle::Standard ? kLand : QColor(Qt::white));
        // a little higher, over the straight coast line the clipped ice sheet ends with
        const double top = world_->polarCapTop() - 2.5 / ppu;
        p.drawRect(QRectF(world.left() - 1, top, world.width() + 2, 2));
    }
}

void MapRenderer::drawSatelliteTexture(QImage& image, const QRectF& world) const {
    static const CoverTable cover;
    const int width = image.width(), height = image.height();
    const double sx = world.width() / width, sy = world.height() / height;
    // texture scale: features of about 30 km close in; far out never finer than a few pixels,
    // which would read as grain
    const double f = std::min(1400.0, 0.2 / sx);
    // The relief compares the noise with itself a little to the south-east; in pixels:
    const double reliefX = 0.02 / (f * sx), reliefY = 0.02 / (f * sy);
    // The noise is smooth between its finest lattice points: sampled every few pixels and blended
    // between, close in, it looks the same at a fraction of the work.
    const double finestPeriod = 1.0 / (f * std::pow(2.03, 4) * sx);
    const int step = std::clamp(int(finestPeriod / 4), 1, 8);
    const int across = int(std::ceil((width + reliefX) / step)) + 2,
              down = int(std::ceil((height + reliefY) / step)) + 2;
    std::vector<float> grid(size_t(across) * size_t(down));
    for (int j = 0; j < down; ++j) {
        const double wy = world.top() + (j * step + 0.5) * sy;
        for (int i = 0; i < across; ++i)
            grid[size_t(j) * size_t(across) + size_t(i)] =
                float(fractal((world.left() + (i * step + 0.5) * sx) * f, wy * f));
    }
    // Built-up areas around the towns, on the same grid: ragged where the noise moves their edge.
    std::vector<float> urban(grid.size(), 0.0f);
    for (const Town& t : towns_) {
        const double reach = t.radius * 1.6;
        if (t.radius / sx < 1.0 ||
            !QRectF(t.at.x() - reach, t.at.y() - reach, 2 * reach, 2 * reach).intersects(world))
            continue;
        const QPointF c = (t.at - world.topLeft());
        const int i0 = std::max(0, int((c.x() - reach) / sx / step)),
                  i1 = std::min(across - 1, int((c.x() + reach) / sx / step) + 1),
                  j0 = std::max(0, int((c.y() - reach) / sy / step)),
                  j1 = std::min(down - 1, int((c.y() + reach) / sy / step) + 1);
        // never finer than the grid can follow
        const double f1 = 3 / std::max(t.radius, 16 * step * sx), f2 = f1 * 2.03;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const size_t k = size_t(j) * size_t(across) + size_t(i);
                const double dx = (i * step + 0.5) * sx - c.x(), dy = (j * step + 0.5) * sy - c.y();
                const double d = std::sqrt(dx * dx + dy * dy) / t.radius;
                // the ripple moves the edge by 0.7 at most: beyond that it decides nothing
                if (urban[k] >= 1.0f || d >= 1.9)
                    continue;
                if (d <= 0.1) {
                    urban[k] = 1.0f;
                    continue;
                }
                // the edge wanders at the town's own scale, so no town is a disc
                const QPointF w((i * step + 0.5) * sx + world.left(), (j * step + 0.5) * sy + world.top());
                const double ripple =
                    0.65 * noise(w.x() * f1, w.y() * f1) + 0.35 * noise(w.x() * f2, w.y() * f2);
                const double edge = d + (ripple - 0.5) * 1.4;
                urban[k] = std::max(urban[k], float(std::clamp((1.2 - edge) / 0.4, 0.0, 1.0)));
            }
    }
    const auto sampleOf = [&](const std::vector<float>& g, const Between& x, const Between& y) {
        const float* row = &g[size_t(y.index) * size_t(across) + size_t(x.index)];
        const float top = row[0] + (row[1] - row[0]) * x.weight;
        const float bottom = row[across] + (row[across + 1] - row[across]) * x.weight;
        return top + (bottom - top) * y.weight;
    };
    const auto sampleAt = [&](const Between& x, const Between& y) {
        const float* row = &grid[size_t(y.index) * size_t(across) + size_t(x.index)];
        const float top = row[0] + (row[1] - row[0]) * x.weight;
        const float bottom = row[across] + (row[across + 1] - row[across]) * x.weight;
        return top + (bottom - top) * y.weight;
    };
    const std::vector<Between> xs = samplesAlong(width, 0, step), ys = samplesAlong(height, 0, step);
    const std::vector<Between> reliefXs = samplesAlong(width, reliefX, step),
                               reliefYs = samplesAlong(height, reliefY, step);
    const int waterLevel = qRed(kDeepWater.rgb());
    const float deep[3] = {float(kDeepWater.red()), float(kDeepWater.green()), float(kDeepWater.blue())};
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double latitude = std::abs(Mercator::latitudeOf(world.top() + (y + 0.5) * sy));
        for (int x = 0; x < width; ++x) {
            const int landness = qRed(row[x]); // white land over dark water, edges in between
            const float n = sampleAt(xs[size_t(x)], ys[size_t(y)]);
            if (landness <= waterLevel) {
                // water: deeper far from the coast is not known here; a gentle ripple of shade
                const float shade = 0.9f + 0.2f * n;
                row[x] = qRgb(int(deep[0] * shade), int(deep[1] * shade), int(deep[2] * shade));
                continue;
            }
            const auto& cover_ = cover.at(latitude + (n - 0.5) * 8);
            const float u = sampleOf(urban, xs[size_t(x)], ys[size_t(y)]) * 0.85f;
            const std::array<float, 3> c = {cover_[0] + (kUrban[0] - cover_[0]) * u,
                                            cover_[1] + (kUrban[1] - cover_[1]) * u,
                                            cover_[2] + (kUrban[2] - cover_[2]) * u};
            // relief: light from the north-west over the noise's slope
            const float slope = sampleAt(reliefXs[size_t(x)], reliefYs[size_t(y)]) - n;
            const float light = std::clamp(0.82f + n * 0.35f - slope * 4.0f, 0.55f, 1.25f);
            // blend the anti-aliased coast edge with the water
            const float t = float(landness - waterLevel) / float(255 - waterLevel);
            int rgb[3];
            for (int k = 0; k < 3; ++k)
                rgb[k] = int(deep[k] + (std::min(c[size_t(k)] * light, 255.0f) - deep[k]) * t);
            row[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
}

void MapRenderer::drawLines(QPainter& p, const std::vector<WorldShapes::Shape>& shapes, const QRectF& world,
                            double ppu, int maxLevel) const {
    for (const auto& s : shapes)
        if (s.level <= maxLevel && s.bounds.intersects(world) &&
            s.bounds.width() + s.bounds.height() > 1 / ppu)
            p.drawPolyline(s.at(ppu));
}

// A name with its halo, drawn once and kept: labels are drawn every frame while the map moves.
QImage MapRenderer::labelSprite(const QString& name, const QFont& font, bool onImagery) const {
    const QString key = QString("%1|%2|%3").arg(name).arg(font.pixelSize()).arg(onImagery);
    {
        std::lock_guard lock(spritesMutex_);
        auto it = sprites_.constFind(key);
        if (it != sprites_.constEnd())
            return it.value();
    }
    const QFontMetricsF fm(font);
    QImage sprite(QSize(int(fm.horizontalAdvance(name)) + 5, int(fm.height()) + 5),
                  QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(font);
        // a halo keeps names readable over any background
        QPainterPath path;
        path.addText(2, 2 + fm.ascent(), font, name);
        p.setPen(QPen(onImagery ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 220), 3));
        p.drawPath(path);
        p.fillPath(path, onImagery ? QColor(255, 255, 255) : QColor(40, 40, 48));
    }
    std::lock_guard lock(spritesMutex_);
    if (sprites_.size() > 4000)
        sprites_.clear();
    sprites_.insert(key, sprite);
    return sprite;
}

void MapRenderer::drawPlaces(QPainter& p, const QRectF& world, double ppu, double fontPixels,
                             bool onImagery) const {
    if (!places_)
        return;
    // fewer, larger places far out; every place close in
    const quint32 minPopulation = ppu < 800     ? 3'000'000
                                  : ppu < 3000  ? 1'000'000
                                  : ppu < 12000 ? 250'000
                                  : ppu < 50000 ? 60'000
                                                : 0;
    struct Label {
        QPointF at;
        const Place* place;
    };
    std::vector<Label> labels;
    const QRectF margin = world.adjusted(-world.width() * 0.05, -world.height() * 0.05, world.width() * 0.05,
                                         world.height() * 0.05);
    for (const Town& t : towns_) { // the most people first
        if (t.place->population < minPopulation)
            break;
        for (const double copy : {-1.0, 0.0, 1.0}) // the world repeats east and west
            if (margin.contains(t.at + QPointF(copy, 0)))
                labels.push_back({(t.at + QPointF(copy, 0) - world.topLeft()) * ppu, t.place});
    }
    QFont font("DejaVu Sans");
    font.setPixelSize(int(fontPixels));
    p.setFont(font);
    const QFontMetricsF fm(font);
    std::vector<QRectF> taken;
    for (const Label& l : labels) {
        const QRectF text(l.at + QPointF(6, -fm.height() / 2),
                          QSizeF(fm.horizontalAdvance(l.place->name), fm.height()));
        bool clash = false;
        for (const QRectF& t : taken)
            clash = clash || t.intersects(text.adjusted(-3, -2, 3, 2));
        if (clash)
            continue;
        taken.push_back(text);
        p.setPen(QPen(onImagery ? QColor(255, 255, 255) : QColor(60, 60, 70), 1));
        p.setBrush(onImagery ? QColor(255, 255, 255) : QColor(70, 70, 80));
        p.drawEllipse(l.at, 2.5, 2.5);
        p.drawImage(QPointF(text.left() - 2, text.top() - 2), labelSprite(l.place->name, font, onImagery));
    }
}
