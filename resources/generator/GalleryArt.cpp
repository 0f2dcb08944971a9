/*
 * Paints the gallery's card, title bars, round buttons and backdrops with QPainter and saves them
 * into one folder, as PNG or, for the opaque backdrops, as JPEG. Each picture comes from its own
 * function. The three button symbols are passed into roundButton, which draws the shared disc and
 * ring and then hands the symbol the button size. generate writes everything in turn and returns
 * false if any write failed.
 */
#include "resources/generator/GalleryArt.h"

#include "resources/generator/Output.h"
#include "resources/generator/Rng.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <cstdio>
#include <functional>

namespace GalleryArt {
namespace {
const QColor kAccent(255, 209, 16); // the gallery's yellow

// Blue drafting paper with a fine and a coarse grid, and a plus in a ring.
QImage blueprint() {
    const int w = 640, h = 640;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(28, 86, 160));
    g.setColorAt(1, QColor(14, 50, 112));
    p.fillRect(img.rect(), g);
    // One loop draws both directions because the sheet is square. Every fifth line (multiples of
    // 80) is brighter and thicker: x 160 gets alpha 70 at width 1.6, while x 176 gets alpha 26 at
    // width 1.
    for (int x = 0; x <= w; x += 16) {
        p.setPen(QPen(QColor(255, 255, 255, x % 80 == 0 ? 70 : 26), x % 80 == 0 ? 1.6 : 1));
        p.drawLine(QPointF(x, 0), QPointF(x, h));
        p.drawLine(QPointF(0, x), QPointF(w, x));
    }
    // Drafting marks: a circle, a triangle and dimension lines, faint.
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(150, 170), 70, 70);
    QPainterPath tri;
    tri.moveTo(450, 110);
    tri.lineTo(540, 250);
    tri.lineTo(360, 250);
    tri.closeSubpath();
    p.drawPath(tri);
    p.drawLine(80, 560, 560, 560);
    p.drawLine(80, 550, 80, 570);
    p.drawLine(560, 550, 560, 570);
    // The plus.
    const QPointF c(w / 2.0, h / 2.0 + 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(c, 112, 112);
    p.setPen(QPen(Qt::white, 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 96, 96);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-44, 0), c + QPointF(44, 0));
    p.drawLine(c + QPointF(0, -44), c + QPointF(0, 44));
    // A white margin like a sheet.
    p.setPen(QPen(QColor(255, 255, 255, 200), 6));
    p.drawRect(QRectF(20, 20, w - 40, h - 40));
    return img;
}

// A frosted dark strip with a hairline at the bottom.
QImage bar(int w, int h) {
    QImage img = transparentImage(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(22, 24, 34, 235));
    g.setColorAt(1, QColor(30, 32, 46, 215));
    p.fillRect(img.rect(), g);
    // The bottom 2 px form the hairline.
    p.fillRect(QRect(0, h - 2, w, 2), QColor(255, 255, 255, 34));
    return img;
}

// Soft coloured light on near-black, like stage lights out of focus.
QImage backdrop(int w, int h, std::uint64_t seed) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient base(0, 0, 0, h);
    base.setColorAt(0, QColor(24, 22, 40));
    base.setColorAt(0.55, QColor(16, 18, 30));
    base.setColorAt(1, QColor(8, 9, 14));
    p.fillRect(img.rect(), base);
    const QColor tones[] = {{255, 92, 122}, {80, 140, 255}, {255, 190, 60}, {120, 90, 255}, {40, 200, 190}};
    // A seeded generator gives the same backdrop for the same seed on every run.
    Rng rng(seed);
    const int blobs = 14;
    for (int i = 0; i < blobs; ++i) {
        const QPointF c(rng.uniform(0, w), rng.uniform(0, h * 0.8));
        // The radius is 12% to 42% of the longer side, and centres stay in the top 80% of the
        // height.
        const double r = rng.uniform(0.12, 0.42) * std::max(w, h);
        QColor tone = tones[rng.range(0, 4)];
        QRadialGradient g(c, r);
        tone.setAlpha(rng.range(28, 60));
        g.setColorAt(0, tone);
        tone.setAlpha(0);
        g.setColorAt(1, tone);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    // A floor reflection band under the carousel.
    QLinearGradient floor(0, h * 0.62, 0, h);
    floor.setColorAt(0, QColor(0, 0, 0, 0));
    floor.setColorAt(1, QColor(0, 0, 0, 150));
    // The darkening starts at 62% of the height (row 827 of 1334, for example) and reaches alpha
    // 150 at the bottom.
    p.fillRect(QRect(0, int(h * 0.62), w, h - int(h * 0.62)), floor);
    return img;
}

// Round glass button with a symbol, 120 px for 40 points at 3x.
QImage roundButton(const std::function<void(QPainter&, double)>& symbol, QColor fill) {
    const int s = 120;
    QImage img = transparentImage(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(6, 6, s - 12, s - 12));
    p.setPen(QPen(QColor(255, 255, 255, 200), 5));
    p.setBrush(Qt::NoBrush);
    // The ring's 5 px stroke is centred 8.5 px in, so it spans 6 to 11 px from the edge and its
    // outer edge meets the disc's.
    p.drawEllipse(QRectF(8.5, 8.5, s - 17, s - 17));
    // The symbol gets the button size so it can place itself in fractions of it.
    symbol(p, s);
    return img;
}

void infoSymbol(QPainter& p, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s / 2, s * 0.31), 7, 7);
    p.drawRoundedRect(QRectF(s / 2 - 6, s * 0.42, 12, s * 0.34), 5, 5);
}

void playSymbol(QPainter& p, double s) {
    QPainterPath tri;
    tri.moveTo(s * 0.41, s * 0.31);
    tri.lineTo(s * 0.71, s * 0.5);
    tri.lineTo(s * 0.41, s * 0.69);
    tri.closeSubpath();
    // The round-joined outline softens the triangle's corners.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(tri);
}

void plusSymbol(QPainter& p, double s) {
    // Dark strokes, since this symbol sits on the yellow fill.
    p.setPen(QPen(QColor(30, 30, 36), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.32, s / 2), QPointF(s * 0.68, s / 2));
    p.drawLine(QPointF(s / 2, s * 0.32), QPointF(s / 2, s * 0.68));
}

bool saveJpeg(const QImage& image, const QString& folder, const QString& name) {
    // JPEG has no alpha, so the image is made opaque first; quality is 88. The error message names
    // only the file, not the folder.
    if (!image.convertToFormat(QImage::Format_RGB32).save(folder + '/' + name, "JPEG", 88)) {
        std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(name));
        return false;
    }
    return true;
}
} // namespace

bool generate(const QString& folder) {
    // ok starts from the first save, and each later result is and-ed into it.
    bool ok = savePng(blueprint(), folder, "Blueprint.png");
    ok &= savePng(bar(750, 88), folder, "tabHome.png");
    ok &= savePng(bar(750, 128), folder, "tabHomeX.png");
    ok &= savePng(bar(2732, 128), folder, "tabHomePRO.png");
    ok &= savePng(roundButton(infoSymbol, QColor(255, 255, 255, 36)), folder, "guide-button.png");
    ok &= savePng(roundButton(playSymbol, QColor(255, 255, 255, 36)), folder, "video-button.png");
    ok &= savePng(roundButton(plusSymbol, kAccent), folder, "menuIcon.png");
    ok &= savePng(roundButton(infoSymbol, QColor(0x44, 0x4f, 0x59)), folder, "infoIcon.png");
    // The phone and tablet backdrops use seeds 11 and 12, so they differ.
    ok &= saveJpeg(backdrop(750, 1334, 11), folder, "galleryBackdrop.jpg");
    ok &= saveJpeg(backdrop(2048, 1536, 12), folder, "galleryBackdrop-iPad.jpg");
    return ok;
}
} // namespace GalleryArt
