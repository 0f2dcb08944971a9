#include "resources/generator/PanelArt.h"

#include "resources/generator/Output.h"
#include "resources/generator/Rng.h"

#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <cstdio>

namespace PanelArt {
namespace {
// A dark slate with a faint grain; tiles seamlessly because the grain is
// per pixel and the base is flat.
QImage background(int side, unsigned seed) {
    QImage img(side, side, QImage::Format_RGB32);
    Rng rng(seed);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int grain = rng.range(-2, 2);
            line[x] = qRgb(28 + grain, 31 + grain, 36 + grain);
        }
    }
    return img;
}

// A row: flat, a hairline of light at the top, a separator at the bottom.
QImage row() {
    constexpr int kWidth = 8, kHeight = 44;
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(40, 44, 52));
    QPainter p(&img);
    p.fillRect(0, 0, kWidth, 1, QColor(52, 57, 66));
    p.fillRect(0, kHeight - 1, kWidth, 1, QColor(26, 28, 33));
    return img;
}

bool saveJpg(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name;
    QImageWriter writer(path, "jpg");
    writer.setQuality(92);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

bool generate(const QString& folder) {
    bool ok = saveJpg(background(128, 11), folder, "Background1.jpg");
    ok &= saveJpg(background(256, 12), folder, "Background1-iPad.jpg");
    ok &= savePng(row(), folder, "row.png");
    return ok;
}
} // namespace PanelArt
