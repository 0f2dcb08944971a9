/*
 * Draws the editor's toolbar icons as light line art on transparent squares, each icon a function
 * that paints on a 64-unit layout. draw() gives each function a fresh antialiased image of
 * ToolIcons::kSize, so pen, brush and transform changes never carry from one icon to the next.
 * generate() pairs each file name with its function and saves them all. The shared helpers set the
 * common look: pen() for round-capped strokes in kInk, faint() for see-through fills, and
 * arrowHead() for open arrow tips.
 */
#include "resources/generator/EditorIcons.h"

#include "resources/generator/Output.h"
#include "resources/generator/ToolIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <functional>

namespace EditorIcons {
namespace {
const QColor kInk(242, 244, 247);
constexpr double kLine = 4.0;

// Round caps and joins keep line ends and corners soft at every width the icons use, from 2 to 9.
QPen pen(double width = kLine) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Only the alpha changes, so faint fills read as tints of the same light line colour.
QColor faint(double alpha) {
    QColor c = kInk;
    c.setAlphaF(float(alpha));
    return c;
}

// angleDegrees is the way the arrow points in y-down coordinates: 90 points down, -90 points up
// and 180 points left. The barbs reach back along the shaft by size and out to each side by 0.8 of
// it. The path stays open, so with no brush set only the V is stroked.
void arrowHead(QPainter& p, QPointF tip, double angleDegrees, double size = 9) {
    const double a = angleDegrees * M_PI / 180;
    const QPointF back(std::cos(a) * size, std::sin(a) * size);
    const QPointF side(-back.y() * 0.8, back.x() * 0.8);
    QPainterPath head;
    head.moveTo(tip - back + side);
    head.lineTo(tip);
    head.lineTo(tip - back - side);
    p.drawPath(head);
}

// The chevron points left and uses a heavier 5-unit pen than the default 4.
void chevronBack(QPainter& p) {
    p.setPen(pen(5));
    QPainterPath c;
    c.moveTo(38, 12);
    c.lineTo(20, 32);
    c.lineTo(38, 52);
    p.drawPath(c);
}

// The tray is an open U. The shaft stops at 40 and the downward head's tip at 42, so the arrow
// ends inside the tray.
void save(QPainter& p) {
    p.setPen(pen());
    QPainterPath tray;
    tray.moveTo(10, 38);
    tray.lineTo(10, 54);
    tray.lineTo(54, 54);
    tray.lineTo(54, 38);
    p.drawPath(tray);
    p.drawLine(QPointF(32, 8), QPointF(32, 40));
    arrowHead(p, QPointF(32, 42), 90, 11);
}

void trash(QPainter& p) {
    p.setPen(pen());
    p.drawLine(QPointF(10, 16), QPointF(54, 16));
    p.drawLine(QPointF(25, 16), QPointF(27, 9));
    p.drawLine(QPointF(27, 9), QPointF(37, 9));
    p.drawLine(QPointF(37, 9), QPointF(39, 16));
    QPainterPath can;
    can.moveTo(15, 16);
    can.lineTo(18, 56);
    can.lineTo(46, 56);
    can.lineTo(49, 16);
    p.drawPath(can);
    p.drawLine(QPointF(27, 26), QPointF(28, 46));
    p.drawLine(QPointF(37, 26), QPointF(36, 46));
}

void importPhoto(QPainter& p) {
    p.setPen(pen());
    p.drawRoundedRect(QRectF(6, 14, 42, 34), 4, 4);
    QPainterPath hills;
    hills.moveTo(8, 44);
    hills.lineTo(20, 30);
    hills.lineTo(30, 40);
    hills.lineTo(36, 34);
    hills.lineTo(46, 44);
    p.drawPath(hills);
    // The sun dot is filled with the ink and keeps the outline pen.
    p.setBrush(kInk);
    p.drawEllipse(QPointF(37, 23), 3, 3);
    p.setBrush(QColor(52, 152, 219));
    // The badge has no pen, so its blue disc has no light rim; the plus is then drawn over it with
    // a fresh pen.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(48, 47), 12, 12);
    p.setPen(pen(3.5));
    p.drawLine(QPointF(48, 41), QPointF(48, 53));
    p.drawLine(QPointF(42, 47), QPointF(54, 47));
}

void designs(QPainter& p) {
    p.setPen(pen(3.5));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            // Only the diagonal tiles, top-left and bottom-right, get the faint fill, so two tiles
            // are tinted and two are open.
            p.setBrush(r == c ? faint(0.35) : Qt::NoBrush);
            p.drawRoundedRect(QRectF(9 + c * 25, 9 + r * 25, 21, 21), 4, 4);
        }
}

void exportShare(QPainter& p) {
    p.setPen(pen());
    QPainterPath box;
    // The box's top edge stops at 22 and resumes at 42, leaving a gap for the upward arrow to pass
    // through.
    box.moveTo(22, 24);
    box.lineTo(12, 24);
    box.lineTo(12, 56);
    box.lineTo(52, 56);
    box.lineTo(52, 24);
    box.lineTo(42, 24);
    p.drawPath(box);
    p.drawLine(QPointF(32, 40), QPointF(32, 8));
    arrowHead(p, QPointF(32, 6), -90, 11);
}

void undoArrow(QPainter& p, bool redo) {
    // Redo mirrors the undo drawing across x = 32, mapping x to 64 - x, so the head at 12 lands at
    // 52 pointing right.
    if (redo) {
        p.translate(64, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen());
    QPainterPath arc;
    arc.moveTo(14, 24);
    arc.lineTo(38, 24);
    // The two curves bend the path back on itself, from the top line round the right side to the
    // bottom line.
    arc.cubicTo(52, 24, 56, 34, 56, 40);
    arc.cubicTo(56, 48, 50, 54, 38, 54);
    arc.lineTo(24, 54);
    p.drawPath(arc);
    arrowHead(p, QPointF(12, 24), 180, 11);
}

void layers(QPainter& p) {
    p.setPen(pen(3.5));
    // Filled diamonds use an opaque dark fill, so one drawn later hides the lines of the one
    // beneath where they overlap. The bottom diamond is drawn first so the stack builds upward.
    auto diamond = [&](double y, bool filled) {
        QPainterPath d;
        d.moveTo(32, y - 12);
        d.lineTo(56, y);
        d.lineTo(32, y + 12);
        d.lineTo(8, y);
        d.closeSubpath();
        p.setBrush(filled ? QBrush(QColor(42, 46, 53)) : QBrush(Qt::NoBrush));
        p.drawPath(d);
    };
    diamond(42, true);
    diamond(32, true);
    p.setBrush(faint(0.35));
    diamond(22, false);
}

void patterns(QPainter& p) {
    // A stamp of little flowers: the brush pattern picker.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const QPointF centres[] = {{20, 20}, {44, 22}, {28, 44}, {48, 46}};
    const double sizes[] = {9, 6, 7, 5};
    for (int k = 0; k < 4; ++k) {
        for (int petal = 0; petal < 5; ++petal) {
            // Five petals sit 72 degrees apart, each centred 0.8 of the flower's size from its
            // middle with a radius of half the size. So a size-9 flower has petals of radius 4.5
            // centred 7.2 out.
            const double a = petal * 2 * M_PI / 5;
            p.drawEllipse(centres[k] + QPointF(std::cos(a), std::sin(a)) * sizes[k] * 0.8, sizes[k] * 0.5,
                          sizes[k] * 0.5);
        }
    }
}

void colorPatterns(QPainter& p) {
    const QColor colours[] = {{231, 76, 60}, {241, 196, 15}, {46, 204, 113}, {52, 152, 219}};
    const QPointF centres[] = {{20, 20}, {44, 22}, {24, 44}, {46, 45}};
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 4; ++k) {
        p.setBrush(colours[k]);
        for (int petal = 0; petal < 5; ++petal) {
            // Adding k turns each flower by k radians, so the four flowers do not line up petal
            // for petal.
            const double a = petal * 2 * M_PI / 5 + k;
            p.drawEllipse(centres[k] + QPointF(std::cos(a), std::sin(a)) * 6, 4.5, 4.5);
        }
        p.setBrush(kInk);
        // The ink dot covers the middle where the petals meet.
        p.drawEllipse(centres[k], 2.5, 2.5);
    }
}

// A capital A drawn in strokes, with a small a (a ring plus a stem on its right) beside it.
void font(QPainter& p) {
    p.setPen(pen(4.5));
    p.drawLine(QPointF(6, 52), QPointF(22, 12));
    p.drawLine(QPointF(22, 12), QPointF(38, 52));
    p.drawLine(QPointF(12, 38), QPointF(32, 38));
    p.setPen(pen(3.5));
    p.drawEllipse(QPointF(49, 43), 8, 9);
    p.drawLine(QPointF(57, 34), QPointF(57, 53));
}

void stickers(QPainter& p) {
    p.setPen(pen(3.5));
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        // Ten points start from the top and go 36 degrees apart, alternating between radius 25 for
        // the tips and 11 for the notches. This makes a five-pointed star centred at (32, 34).
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double r = k % 2 ? 11 : 25;
        const QPointF pt(32 + std::cos(a) * r, 34 + std::sin(a) * r);
        // The first point starts the path and each later one joins it.
        k ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setBrush(faint(0.35));
    p.drawPath(star);
}

void caption(QPainter& p) {
    p.setPen(pen(3.5));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(6, 10, 52, 36), 10, 10);
    QPainterPath tail;
    tail.moveTo(18, 44);
    tail.lineTo(14, 56);
    tail.lineTo(30, 45);
    // Uniting the tail with the bubble gives one outline, so no bubble edge is stroked across the
    // tail's base.
    p.drawPath(bubble.united(tail));
    p.setPen(pen(4.5));
    p.drawLine(QPointF(22, 20), QPointF(42, 20));
    // The two lines inside the bubble form a T.
    p.drawLine(QPointF(32, 20), QPointF(32, 37));
}

void effects(QPainter& p) {
    p.setPen(pen(5));
    p.drawLine(QPointF(10, 54), QPointF(38, 26));
    p.setPen(pen(3));
    auto sparkle = [&](QPointF c, double r) {
        p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
        p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
    };
    sparkle(QPointF(46, 18), 8);
    sparkle(QPointF(26, 12), 5);
    sparkle(QPointF(52, 38), 5);
}

void swapColors(QPainter& p) {
    p.setPen(pen(3.5));
    QPainterPath top;
    top.moveTo(12, 26);
    top.cubicTo(16, 14, 40, 10, 50, 22);
    p.drawPath(top);
    // The head angles of 60 and 240 follow the curves' ends: the top arrow comes down at the right
    // and the bottom one rises at the left.
    arrowHead(p, QPointF(52, 26), 60, 9);
    QPainterPath bottom;
    bottom.moveTo(52, 38);
    bottom.cubicTo(48, 50, 24, 54, 14, 42);
    p.drawPath(bottom);
    arrowHead(p, QPointF(12, 38), 240, 9);
}

void width(QPainter& p) {
    const double widths[] = {2, 5, 9};
    for (int k = 0; k < 3; ++k) {
        p.setPen(pen(widths[k]));
        // The lines sit at y 16, 31 and 46 and grow from 2 to 9 units thick.
        const double y = 16 + k * 15;
        p.drawLine(QPointF(12, y), QPointF(52, y));
    }
}

void opacity(QPainter& p) {
    // A drop, half solid and half see-through.
    QPainterPath drop;
    drop.moveTo(32, 6);
    drop.cubicTo(40, 20, 52, 30, 52, 40);
    drop.cubicTo(52, 52, 42, 58, 32, 58);
    drop.cubicTo(22, 58, 12, 52, 12, 40);
    drop.cubicTo(12, 30, 24, 20, 32, 6);
    p.save();
    // The half left of x = 32 is filled solid and the right half gets a checker; the outline then
    // goes over both.
    p.setClipRect(QRectF(0, 0, 32, 64));
    p.fillPath(drop, kInk);
    p.restore();
    p.save();
    p.setClipRect(QRectF(32, 0, 32, 64));
    for (int y = 0; y < 64; y += 8)
        for (int x = 32; x < 64; x += 8)
            if (((x + y) / 8) % 2)
                p.fillRect(QRectF(x, y, 8, 8), faint(0.45));
    p.restore();
    p.setPen(pen(3.5));
    p.drawPath(drop);
}

void more(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int k = 0; k < 3; ++k)
        p.drawEllipse(QPointF(14 + k * 18, 32), 5, 5);
}

void tools(QPainter& p) {
    // Three small slots: the tool list.
    p.setPen(pen(3.5));
    for (int k = 0; k < 3; ++k) {
        // Rows at y 14, 32 and 50 each hold a small filled dot followed by a line.
        const double y = 14 + k * 18;
        p.setBrush(kInk);
        p.drawEllipse(QPointF(14, y), 3, 3);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(24, y), QPointF(52, y));
    }
}

QImage draw(const std::function<void(QPainter&)>& f) {
    QImage img = transparentImage(ToolIcons::kSize, ToolIcons::kSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    f(p);
    return img;
}
} // namespace

bool generate(const QString& folder) {
    const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> icons = {
        {"icon-close.png", chevronBack},
        {"icon-save.png", save},
        {"icon-trash.png", trash},
        {"icon-import.png", importPhoto},
        {"icon-designs.png", designs},
        {"icon-export.png", exportShare},
        {"icon-undo.png", [](QPainter& p) { undoArrow(p, false); }},
        {"icon-redo.png", [](QPainter& p) { undoArrow(p, true); }},
        {"icon-layers.png", layers},
        {"icon-patterns.png", patterns},
        {"icon-color-patterns.png", colorPatterns},
        {"icon-font.png", font},
        {"icon-stickers.png", stickers},
        {"icon-caption.png", caption},
        {"icon-effects.png", effects},
        {"icon-swap.png", swapColors},
        {"icon-width.png", width},
        {"icon-opacity.png", opacity},
        {"icon-more.png", more},
        {"icon-tools.png", tools},
    };
    bool ok = true;
    // ok gathers every failed save while the loop still writes the rest.
    for (const auto& [name, f] : icons)
        ok &= savePng(draw(f), folder, name);
    return ok;
}
} // namespace EditorIcons
