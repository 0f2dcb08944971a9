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
    const double c = kResizeSize / 2.0;
    QColor ink(200, 205, 212);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 152, 219));
        p.drawEllipse(QPointF(c, c), c - 1, c - 1);
        ink = QColor(255, 255, 255);
    }
    p.setPen(QPen(ink, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double reach = 20, head = 7;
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
    constexpr int kTile = 32, kSquare = 16;
    QImage img(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.fillRect(0, 0, kSquare, kSquare, QColor(214, 214, 214));
    p.fillRect(kSquare, kSquare, kSquare, kSquare, QColor(214, 214, 214));
    return img;
}

// Tiles seamlessly left to right; the bar's height is what the strip shows.
QImage tab() {
    constexpr int kWidth = 64, kHeight = 88;
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, QColor(62, 67, 76));
    g.setColorAt(1, QColor(34, 37, 43));
    p.fillRect(img.rect(), g);
    p.fillRect(0, 0, kWidth, 1, QColor(96, 102, 112));
    p.fillRect(0, kHeight - 1, kWidth, 1, QColor(20, 22, 26));
    return img;
}
} // namespace

bool generate(const QString& folder) {
    bool ok = true;
    ok &= savePng(resizeButton(false), folder, "resize-mini@3x.png");
    ok &= savePng(resizeButton(true), folder, "resize-mini-end@3x.png");
    ok &= savePng(checkerboard(), folder, "transparent-checkerboard.png");
    ok &= savePng(tab(), folder, "tab.png");
    return ok;
}
} // namespace ToolbarArt
