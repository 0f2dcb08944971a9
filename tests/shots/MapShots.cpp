// Pictures of the map styles over a few places, for looking at (not a test).
// Usage: map_shots <out-folder>
#include "maps/MapRenderer.h"
#include "maps/Mercator.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? argv[1] : "map-shots";
    QDir().mkpath(out);
    QElapsedTimer t;
    t.start();
    // The restart after loading makes every later printed time cover one render only.
    const MapRenderer renderer(WorldShapes::loadInstalled(), Gazetteer::loadInstalled());
    std::printf("loaded in %lld ms\n", qint64(t.restart()));
    struct View {
        const char* name;
        double lat, lon, span;
    } views[] = {{"world", 20, 0, 150},       {"europe", 48, 10, 25},        {"alps", 46.5, 8.5, 4},
                 {"paris", 48.85, 2.35, 0.2}, {"great-lakes", 44.5, -83, 8}, {"victoria", -1, 33, 5}};
    for (const View& v : views)
        for (auto [style, label] : {std::pair{MapStyle::Standard, "standard"},
                                    {MapStyle::Satellite, "satellite"},
                                    {MapStyle::Hybrid, "hybrid"}}) {
            const QRectF region = Mercator::regionRect(v.lat, v.lon, v.span, v.span * 1.5);
            // The height keeps the region's aspect at 600 pixels wide: a region twice as wide as
            // it is tall gives 600 by 300.
            const QSize px(600, int(600 * region.height() / region.width()));
            // Files are named view then style, e.g. alps-hybrid.png.
            renderer.render(region, px, style).save(QString("%1/%2-%3.png").arg(out, v.name, label));
            std::printf("%s %s: %lld ms\n", v.name, label, qint64(t.restart()));
        }
}
