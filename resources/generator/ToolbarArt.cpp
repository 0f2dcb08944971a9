/*
 * Paints the resize button in its off and on states, plus a checkerboard tile, and saves the three
 * as PNGs in the given folder. generate() attempts every save and returns false if any of them
 * failed.
 */
#include "resources/generator/ToolbarArt.h"

#include "resources/generator/Output.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace ToolbarArt {
namespace {
// A 22-point button drawn for a scale of 3.
constexpr int kResizeSize = 66;

// Four arrows pointing out of the centre: "move, zoom, rotate the layer".
QImage resizeButton(bool on) {
    QImage img = transparentImage(kResizeSize, kResizeSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre of the 66-pixel button: c is 33.
    const double c = kResizeSize / 2.0;
    QColor ink(200, 205, 212);
    // The on state adds a blue disc of radius c - 1 = 32, which leaves a one-pixel margin, and
    // switches the arrows to white.
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 152, 219));
        p.drawEllipse(QPointF(c, c), c - 1, c - 1);
        ink = QColor(255, 255, 255);
    }
    p.setPen(QPen(ink, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Each shaft reaches 20 pixels from the centre, and each arrowhead arm runs 7 back from the
    // tip, so the arrows stay well inside the 33-pixel radius.
    const double reach = 20, head = 7;
    // One arrow is drawn along +x and turned by 90*k degrees; save() and restore() make each
    // rotation start from the untransformed painter instead of adding up.
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(c, c);
        p.rotate(90 * k);
        p.drawLine(QPointF(0, 0), QPointF(reach, 0));
        QPainterPath arrow;
        arrow.moveTo(reach - head, -head);
        arrow.lineTo(reach, 0);
        arrow.lineTo(reach - head, head);
        p.drawPath(arrow);
        p.restore();
    }
    return img;
}

QImage checkerboard() {
    // A 32-pixel opaque tile of four 16-pixel squares: white, with grey at the top left and bottom
    // right. Repeating the tile continues the checker pattern without a seam.
    constexpr int kTile = 32, kSquare = 16;
    QImage img(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.fillRect(0, 0, kSquare, kSquare, QColor(214, 214, 214));
    p.fillRect(kSquare, kSquare, kSquare, kSquare, QColor(214, 214, 214));
    return img;
}
} // namespace

bool generate(const QString& folder) {
    bool ok = true;
    ok &= savePng(resizeButton(false), folder, "resize-mini@3x.png");
    ok &= savePng(resizeButton(true), folder, "resize-mini-end@3x.png");
    ok &= savePng(checkerboard(), folder, "transparent-checkerboard.png");
    return ok;
}
} // namespace ToolbarArt
