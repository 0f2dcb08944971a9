/*
 * Draws each toolbar icon as antialiased line art into a square image and saves it as a PNG in the
 * given folder. Every drawing routine takes a painter and a colour and works in a 64-unit space,
 * so the same eraser routine yields both the lit and the dimmed picture. icon() gives each drawing
 * a fresh image and painter. generate() attempts all nine saves and returns false if any of them
 * failed.
 */
#include "resources/generator/ToolIcons.h"

#include "resources/generator/Output.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <functional>

namespace ToolIcons {
namespace {
// kLit is the ink for every icon; kDim is used only for the inactive eraser.
const QColor kLit(242, 244, 247);
const QColor kDim(128, 133, 140);
// The default stroke width in pixels for linePen().
constexpr double kLine = 4.0;

// Round caps and joins soften line ends and corners; the width falls back to kLine unless a caller
// passes a thinner or thicker one.
QPen linePen(const QColor& c, double width = kLine) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A pencil lying from lower left to upper right.
void pen(QPainter& p, const QColor& c) {
    // Moving the origin to the centre and rotating -45 degrees lets the pencil be drawn along the
    // x axis, with +x toward the upper right. The transform is never undone here because icon()
    // discards the painter after each drawing.
    p.translate(32, 32);
    p.rotate(-45);
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-12, -7, 34, 14), 2, 2);
    // A cross line near the far end of the body, 8 units short of its right edge at x 22.
    p.drawLine(QPointF(14, -7), QPointF(14, 7));
    QPainterPath tip;
    tip.moveTo(-12, -7);
    tip.lineTo(-26, 0);
    tip.lineTo(-12, 7);
    p.drawPath(tip);
    // The filled dot of radius 2 sits inside the tip triangle, near its point at x -26.
    p.setBrush(c);
    p.drawEllipse(QPointF(-23, 0), 2, 2);
}

void paintBrush(QPainter& p, const QColor& c) {
    // This uses the same diagonal frame as pen(): the handle runs toward the upper right and the
    // tuft toward the lower left.
    p.translate(32, 32);
    p.rotate(-45);
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 0), QPointF(26, 0)); // handle
    p.drawRect(QRectF(-6, -5, 10, 10));        // ferrule
    QPainterPath tuft;
    tuft.moveTo(-6, -6);
    // Two curves leave the ferrule's top and bottom edges and meet in a point at x -27; the closed
    // shape is filled with the ink colour.
    tuft.cubicTo(-16, -8, -22, -4, -27, 0);
    tuft.cubicTo(-22, 4, -16, 8, -6, 6);
    p.setBrush(c);
    p.drawPath(tuft);
}

void rulerTriangle(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    // An outer right triangle with a smaller triangle inside it, both outlined, so the ruler reads
    // as a frame.
    p.drawPolygon(QPolygonF({QPointF(10, 8), QPointF(10, 56), QPointF(58, 56)}));
    p.drawPolygon(QPolygonF({QPointF(19, 29), QPointF(19, 47), QPointF(37, 47)}));
    p.setPen(linePen(c, 3));
    // Four tick marks at y 14, 24, 34 and 44 run along the left edge; odd k ends at x 15 and even
    // k at x 17, so short and long ticks alternate.
    for (int k = 0; k < 4; ++k) {
        const double y = 14 + k * 10;
        p.drawLine(QPointF(10, y), QPointF(k % 2 ? 15 : 17, y));
    }
}

void textCapital(QPainter& p, const QColor& c) {
    // The letter A is drawn with 5-unit strokes: two legs meet at (32, 10), and a crossbar runs at
    // y 38.
    p.setPen(linePen(c, 5));
    p.drawLine(QPointF(12, 54), QPointF(32, 10));
    p.drawLine(QPointF(32, 10), QPointF(52, 54));
    p.drawLine(QPointF(20, 38), QPointF(44, 38));
}

void multiple(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    // The rear square is filled with the ink at 35% alpha; the front square is drawn afterwards as
    // an outline only, so its edge lies over that fill.
    QColor fill = c;
    fill.setAlphaF(0.35f);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(24, 24, 32, 30), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 10, 32, 30), 3, 3);
}

void circleIcon(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    // The radii are 24 by 19, so the shape is wider than it is tall.
    p.drawEllipse(QPointF(32, 32), 24, 19);
}

void paintBucket(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    // save() and restore() confine the -30 degree tilt to the bucket and its handle, so the drip
    // is placed in plain icon coordinates.
    p.save();
    p.translate(28, 34);
    p.rotate(-30);
    p.drawRoundedRect(QRectF(-14, -12, 28, 26), 4, 4);
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 traces the top half of the ellipse
    // as a handle above the body.
    p.drawArc(QRectF(-10, -26, 20, 24), 0, 180 * 16); // handle
    p.restore();
    QPainterPath drip;
    // A closed teardrop to the right of the bucket, filled with the ink.
    drip.moveTo(50, 36);
    drip.cubicTo(53, 44, 58, 48, 54, 54);
    drip.cubicTo(50, 58, 44, 54, 47, 48);
    drip.closeSubpath();
    p.setBrush(c);
    p.drawPath(drip);
}

void eraser(QPainter& p, const QColor& c) {
    // The eraser is tilted -40 degrees about (32, 34).
    p.translate(32, 34);
    p.rotate(-40);
    p.setPen(linePen(c));
    QColor fill = c;
    fill.setAlphaF(0.4f);
    p.setBrush(fill);
    // The filled part covers 18 of the body's 48 units, at its left end.
    p.drawRoundedRect(QRectF(-24, -10, 18, 20), 3, 3); // the worn end
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-24, -10, 48, 20), 3, 3);
    // The transform is reset so the base line stays horizontal in icon coordinates, under the
    // tilted eraser.
    p.resetTransform();
    p.drawLine(QPointF(30, 56), QPointF(56, 56));
}

// Each call creates a new image and painter, so transforms and brushes set by one drawing never
// reach another.
QImage icon(const std::function<void(QPainter&, const QColor&)>& draw, const QColor& c) {
    QImage img = transparentImage(kSize, kSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, c);
    return img;
}
} // namespace

bool generate(const QString& folder) {
    // Each result is folded in with &=, so every file is still attempted after an earlier save
    // fails.
    bool ok = true;
    ok &= savePng(icon(pen, kLit), folder, "Pen-icon.png");
    ok &= savePng(icon(paintBrush, kLit), folder, "paint-brush-mini.png");
    ok &= savePng(icon(rulerTriangle, kLit), folder, "ruler-triangle-mini.png");
    ok &= savePng(icon(textCapital, kLit), folder, "text-capital-mini.png");
    ok &= savePng(icon(multiple, kLit), folder, "multiple-mini.png");
    ok &= savePng(icon(circleIcon, kLit), folder, "circle-mini.png");
    ok &= savePng(icon(paintBucket, kLit), folder, "paint-mini.png");
    ok &= savePng(icon(eraser, kLit), folder, "eraser-mini.png");
    // The same eraser drawing, painted in kDim.
    ok &= savePng(icon(eraser, kDim), folder, "eraser-mini-inactive.png");
    return ok;
}
} // namespace ToolIcons
