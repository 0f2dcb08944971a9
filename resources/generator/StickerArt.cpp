/*
 * Defines sticker art as a list of drawing functions on a 100-unit grid; each one paints one
 * sticker with the shared shape, body and label helpers. generate runs the list in order,
 * rendering each sticker into a 256-pixel transparent image saved as sticker01.png, sticker02.png
 * and so on. The list's order therefore fixes the file names. catalogue rebuilds the list on every
 * call, and count uses it only for its size. body sets up the shadow, rim, fill and gloss, and
 * leaves the pen off with the fill brush set. Sticker code that draws extra lines must set its own
 * pen.
 */
#include "resources/generator/StickerArt.h"

#include "resources/generator/Output.h"

#include <QtCore/QDir>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <QtGui/QTransform>
#include <cmath>
#include <functional>
#include <vector>

namespace StickerArt {
namespace {

constexpr int kSide = 256; // pixels; drawn on a 100-unit grid
// 2.56 pixels per grid unit.
constexpr double kUnit = kSide / 100.0;

// Alternates 2 × points vertices between the outer and inner radius, stepping π/points each time;
// for 5 points that is 36° a step. The default turn puts the first outer point straight up, since
// y grows downward. A high point count with an inner radius near the outer one gives a scalloped
// seal.
QPainterPath star(QPointF c, double outer, double inner, int points, double turn = -M_PI / 2) {
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = turn + i * M_PI / points;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? p.moveTo(q) : p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

// Four cubics from the bottom tip: up the left lobe, into the notch at 0.25 h, over the right lobe
// and back. Control points at −0.05 w and 1.05 w let the lobes bulge slightly past the rectangle.
QPainterPath heart(QRectF r) {
    QPainterPath p;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.moveTo(x + w / 2, y + h);
    p.cubicTo(x - w * 0.05, y + h * 0.6, x, y + h * 0.05, x + w * 0.27, y + h * 0.05);
    p.cubicTo(x + w * 0.4, y + h * 0.05, x + w * 0.48, y + h * 0.15, x + w / 2, y + h * 0.25);
    p.cubicTo(x + w * 0.52, y + h * 0.15, x + w * 0.6, y + h * 0.05, x + w * 0.73, y + h * 0.05);
    p.cubicTo(x + w, y + h * 0.05, x + w * 1.05, y + h * 0.6, x + w / 2, y + h);
    p.closeSubpath();
    return p;
}

// Overlapping parts join into one outline.
QPainterPath joined(QPainterPath p) {
    // Winding fill treats overlaps as inside, where odd-even would cut holes. simplified then
    // merges the parts, so the rim stroke in body follows only the outer edge and skips inner
    // seams.
    p.setFillRule(Qt::WindingFill);
    return p.simplified();
}

QPainterPath circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath rounded(QRectF r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// With an empty list the path holds only a closeSubpath and draws nothing.
QPainterPath polygon(std::initializer_list<QPointF> pts) {
    QPainterPath p;
    bool first = true;
    for (QPointF q : pts) {
        first ? p.moveTo(q) : p.lineTo(q);
        first = false;
    }
    p.closeSubpath();
    return p;
}

// Four ellipses and a rounded base are merged into one outline.
QPainterPath cloud(QRectF r) {
    QPainterPath p;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.addEllipse(QRectF(x, y + h * 0.35, w * 0.4, h * 0.6));
    p.addEllipse(QRectF(x + w * 0.2, y + h * 0.05, w * 0.45, h * 0.7));
    p.addEllipse(QRectF(x + w * 0.5, y + h * 0.2, w * 0.4, h * 0.6));
    p.addEllipse(QRectF(x + w * 0.65, y + h * 0.42, w * 0.35, h * 0.52));
    p.addRoundedRect(QRectF(x + w * 0.15, y + h * 0.55, w * 0.75, h * 0.4), h * 0.2, h * 0.2);
    return joined(p);
}

QLinearGradient vertical(QColor top, QColor bottom) {
    // The gradient spans grid y 10 to 90, not the shape's own bounds. Shapes of any size therefore
    // get the same colours at the same height, padded beyond that range.
    QLinearGradient g(0, 10, 0, 90);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The die-cut look: a soft shadow, a white rim, the gradient body and a gloss.
void body(QPainter& p, const QPainterPath& shape, const QBrush& fill, double rim = 4.5) {
    // Six translucent strokes are drawn 2.2 units down, the widest first: from rim×2 + 9.6 down to
    // rim×2 + 1.6. Their overlap darkens the shadow near the edge and softens it outward.
    for (int i = 6; i >= 1; --i) {
        p.save();
        p.translate(0, 2.2);
        p.setPen(QPen(QColor(0, 0, 0, 14), rim * 2 + i * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawPath(shape);
        p.restore();
    }
    // The white stroke is centred on the outline, so only rim units of it show outside the fill
    // drawn over it next.
    p.setPen(QPen(Qt::white, rim * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    // gloss across the upper part
    p.save();
    // The clip keeps the gloss inside the shape, and save/restore drops the clip before the next
    // part is drawn.
    p.setClipPath(shape);
    const QRectF b = shape.boundingRect();
    QLinearGradient gloss(0, b.top(), 0, b.top() + b.height() * 0.55);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.55), gloss);
    p.restore();
}

void label(QPainter& p, const QRectF& r, const QString& text, double px, QColor colour = Qt::white,
           double rotate = 0, bool outline = true) {
    // Builds the text as a path so it can be centred on its true ink bounds and rotated.
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(int(px));
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    QFontMetricsF m(f);
    // shrinks to fit the rectangle
    while (m.horizontalAdvance(text) > r.width() && px > 6) {
        px -= 1;
        f.setPixelSize(int(px));
        m = QFontMetricsF(f);
    }
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF tb = path.boundingRect();
    QTransform t;
    // Translate to the rectangle centre, rotate, then shift by the text's own centre. The text is
    // thus centred and turned about its middle.
    t.translate(r.center().x(), r.center().y());
    t.rotate(rotate);
    t.translate(-tb.center().x(), -tb.center().y());
    path = t.map(path);
    if (outline) {
        // A dark translucent stroke, offset slightly down and drawn under the fill, reads as an
        // edge shadow. Its width and offset scale with the shrunk size.
        p.setPen(QPen(QColor(0, 0, 0, 70), px * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path.translated(0, px * 0.05));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

using Draw = std::function<void(QPainter&)>;

// The push order here is the file numbering, so inserting a sticker renumbers every later file.
std::vector<Draw> catalogue() {
    std::vector<Draw> s;
    // --- shapes
    s.push_back([](QPainter& p) {
        body(p, star({50, 53}, 44, 19, 5), vertical(QColor(255, 226, 90), QColor(250, 160, 30)));
    });
    s.push_back([](QPainter& p) {
        body(p, heart(QRectF(8, 12, 84, 80)), vertical(QColor(255, 110, 130), QColor(215, 25, 70)));
    });
    s.push_back([](QPainter& p) {
        body(p, star({50, 50}, 46, 34, 16), vertical(QColor(255, 90, 90), QColor(200, 20, 50)));
        label(p, QRectF(16, 30, 68, 40), "SALE", 26);
    });
    s.push_back([](QPainter& p) {
        body(p, star({50, 50}, 45, 36, 20), vertical(QColor(120, 200, 255), QColor(40, 110, 230)));
        // The inner circle is a full body with rim 2, so its own shadow and rim fall on the
        // starburst.
        body(p, circle({50, 50}, 28), vertical(QColor(70, 150, 250), QColor(20, 80, 200)), 2);
        label(p, QRectF(24, 34, 52, 32), "NEW", 22);
    });
    s.push_back([](QPainter& p) {
        // a price tag
        QPainterPath tag = polygon({{22, 14}, {88, 14}, {88, 86}, {22, 86}, {6, 50}});
        body(p, tag, vertical(QColor(255, 200, 60), QColor(245, 130, 20)));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The white dot is painted over the tag body as its hole.
        p.drawEllipse(QPointF(21, 50), 5, 5);
        label(p, QRectF(30, 24, 54, 28), "50%", 26);
        label(p, QRectF(32, 54, 50, 20), "OFF", 18);
    });
    s.push_back([](QPainter& p) {
        // a speech bubble
        QPainterPath b = rounded(QRectF(6, 10, 88, 62), 22);
        // The tail polygon overlaps the bubble and merges with it into one outline.
        b.addPath(polygon({{22, 64}, {40, 64}, {16, 92}}));
        body(p, joined(b), vertical(Qt::white, QColor(225, 232, 245)));
        label(p, QRectF(14, 20, 72, 40), "Hi!", 34, QColor(40, 60, 110), 0, false);
    });
    s.push_back([](QPainter& p) {
        QPainterPath c = cloud(QRectF(6, 18, 88, 56));
        // The two small trailing circles are separate from the cloud but share its path, so they
        // get the same rim, shadow and fill.
        c.addEllipse(QRectF(12, 78, 10, 10));
        c.addEllipse(QRectF(4, 90, 6, 6));
        body(p, joined(c), vertical(Qt::white, QColor(220, 228, 240)));
        label(p, QRectF(20, 36, 60, 28), "hmm...", 20, QColor(90, 100, 130), 0, false);
    });
    s.push_back([](QPainter& p) {
        body(p, polygon({{58, 4}, {20, 56}, {46, 56}, {36, 96}, {82, 38}, {54, 38}, {66, 4}}),
             vertical(QColor(255, 240, 90), QColor(255, 170, 20)));
    });
    s.push_back([](QPainter& p) {
        // sun
        QPainterPath rays = star({50, 50}, 47, 30, 12);
        body(p, rays, vertical(QColor(255, 205, 60), QColor(255, 140, 30)));
        body(p, circle({50, 50}, 25), vertical(QColor(255, 240, 120), QColor(255, 190, 40)), 2);
    });
    s.push_back([](QPainter& p) {
        // moon with stars
        QPainterPath moon = circle({46, 52}, 38).subtracted(circle({64, 40}, 32));
        body(p, moon, vertical(QColor(255, 240, 170), QColor(245, 200, 80)));
        body(p, star({72, 66}, 12, 5, 5), vertical(QColor(255, 250, 200), QColor(255, 220, 90)), 2.5);
        body(p, star({84, 30}, 8, 3.5, 5), vertical(QColor(255, 250, 200), QColor(255, 220, 90)), 2);
    });
    s.push_back([](QPainter& p) {
        body(p, cloud(QRectF(4, 22, 92, 60)), vertical(Qt::white, QColor(200, 220, 245)));
    });
    s.push_back([](QPainter& p) {
        // rainbow
        const QColor bands[] = {QColor(240, 70, 80),  QColor(255, 160, 50), QColor(255, 225, 70),
                                QColor(90, 200, 110), QColor(70, 150, 240), QColor(150, 90, 220)};
        QPainterPath outer;
        // Arc from the left foot over the top of an ellipse centred at y 80, across to the inner
        // arc and back over it. This traces a band whose ends sit on y = 80.
        outer.moveTo(4, 80);
        outer.arcTo(QRectF(4, 18, 92, 124), 180, -180);
        outer.lineTo(70, 80);
        outer.arcTo(QRectF(30, 50, 40, 60), 0, 180);
        outer.closeSubpath();
        // body gives the band its rim and shadow in the outer colour before the stripes are
        // painted inside it.
        body(p, outer, QBrush(bands[0]));
        p.save();
        p.setClipPath(outer);
        // Each ellipse is 6.7 units smaller on every side and paints over the middle of the
        // previous one. The clip to the band leaves concentric stripes.
        for (int i = 0; i < 6; ++i) {
            const double inset = i * 6.7;
            p.setPen(Qt::NoPen);
            p.setBrush(bands[i]);
            p.drawEllipse(QRectF(4 + inset, 18 + inset, 92 - 2 * inset, 124 - 2 * inset));
        }
        p.restore();
        // Small clouds cover the two feet of the arch.
        body(p, cloud(QRectF(0, 66, 36, 24)), QBrush(Qt::white), 2);
        body(p, cloud(QRectF(64, 66, 36, 24)), QBrush(Qt::white), 2);
    });
    s.push_back([](QPainter& p) {
        // flower
        QPainterPath petals;
        for (int i = 0; i < 6; ++i) {
            QTransform t;
            t.translate(50, 50);
            // Each petal ellipse spans 46 to 6 units above the centre and is rotated in 60° steps
            // about (50, 50), so all six point outward.
            t.rotate(i * 60);
            QPainterPath e;
            e.addEllipse(QRectF(-13, -46, 26, 40));
            petals.addPath(t.map(e));
        }
        body(p, joined(petals), vertical(QColor(255, 150, 200), QColor(230, 70, 150)));
        body(p, circle({50, 50}, 14), vertical(QColor(255, 230, 90), QColor(250, 170, 30)), 2);
    });
    s.push_back([](QPainter& p) {
        // music notes
        QPainterPath n;
        n.addEllipse(QRectF(12, 66, 26, 20));
        n.addEllipse(QRectF(58, 58, 26, 20));
        n.addRect(QRectF(32, 20, 7, 58));
        n.addRect(QRectF(78, 12, 7, 58));
        // The beam joins the two stem tops, and joined merges heads, stems and beam into one note
        // outline.
        n.addPath(polygon({{32, 20}, {85, 8}, {85, 22}, {32, 34}}));
        body(p, joined(n), vertical(QColor(130, 110, 255), QColor(70, 40, 200)));
    });
    s.push_back([](QPainter& p) {
        // crown
        body(p, polygon({{8, 30}, {30, 52}, {50, 18}, {70, 52}, {92, 30}, {84, 80}, {16, 80}}),
             vertical(QColor(255, 225, 90), QColor(240, 150, 20)));
        for (QPointF c : {QPointF(30, 68), QPointF(50, 66), QPointF(70, 68)})
            body(p, circle(c, 5), QBrush(QColor(230, 40, 80)), 1.2);
    });
    s.push_back([](QPainter& p) {
        // gem
        QPainterPath gem = polygon({{26, 18}, {74, 18}, {94, 40}, {50, 90}, {6, 40}});
        // The facet lines are drawn afterwards with their own pen over the finished gem.
        body(p, gem, vertical(QColor(140, 235, 255), QColor(40, 140, 230)));
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.6));
        p.drawLine(QPointF(6, 40), QPointF(94, 40));
        p.drawLine(QPointF(38, 18), QPointF(30, 40));
        p.drawLine(QPointF(62, 18), QPointF(70, 40));
        p.drawLine(QPointF(30, 40), QPointF(50, 90));
        p.drawLine(QPointF(70, 40), QPointF(50, 90));
    });
    s.push_back([](QPainter& p) {
        // check badge
        body(p, star({50, 50}, 46, 40, 14), vertical(QColor(110, 220, 130), QColor(30, 160, 80)));
        p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{30, 52}, {44, 66}, {72, 36}}));
    });
    s.push_back([](QPainter& p) {
        // map pin
        QPainterPath pin;
        pin.moveTo(50, 96);
        pin.cubicTo(20, 60, 14, 46, 14, 38);
        pin.arcTo(QRectF(14, 4, 72, 68), 180, -180);
        pin.cubicTo(86, 46, 80, 60, 50, 96);
        // Cutting the hole out makes it transparent. The rim and shadow then also ring the inside
        // edge.
        pin = pin.subtracted(circle({50, 38}, 13));
        body(p, pin, vertical(QColor(255, 100, 90), QColor(210, 30, 50)));
    });
    s.push_back([](QPainter& p) {
        // smile
        body(p, circle({50, 50}, 44), vertical(QColor(255, 230, 90), QColor(250, 180, 30)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 50, 20));
        p.drawEllipse(QPointF(35, 40), 6, 8);
        p.drawEllipse(QPointF(65, 40), 6, 8);
        p.setPen(QPen(QColor(90, 50, 20), 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc angles are in sixteenths of a degree, so this spans 200° to 340°, the lower
        // curve of the mouth.
        p.drawArc(QRectF(26, 34, 48, 40), 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 110, 120));
        p.drawEllipse(QPointF(24, 58), 7, 5);
        p.drawEllipse(QPointF(76, 58), 7, 5);
    });
    s.push_back([](QPainter& p) {
        // sparkles
        body(p, star({40, 56}, 36, 9, 4, 0), vertical(QColor(255, 250, 200), QColor(255, 200, 60)));
        body(p, star({78, 22}, 16, 4, 4, 0), vertical(QColor(255, 250, 200), QColor(255, 200, 60)), 3);
        body(p, star({82, 78}, 10, 3, 4, 0), vertical(QColor(255, 250, 200), QColor(255, 200, 60)), 2.5);
    });
    s.push_back([](QPainter& p) {
        // flame
        QPainterPath f;
        f.moveTo(50, 96);
        f.cubicTo(18, 96, 10, 66, 24, 46);
        f.cubicTo(30, 56, 36, 58, 38, 56);
        f.cubicTo(34, 36, 44, 16, 58, 4);
        f.cubicTo(58, 24, 88, 40, 84, 68);
        f.cubicTo(82, 86, 68, 96, 50, 96);
        f.closeSubpath();
        // This gradient runs upward with three stops, so it is built here rather than by vertical.
        QLinearGradient g(0, 96, 0, 4);
        g.setColorAt(0, QColor(255, 210, 60));
        g.setColorAt(0.5, QColor(255, 120, 30));
        g.setColorAt(1, QColor(225, 40, 40));
        body(p, f, g);
        label(p, QRectF(26, 56, 48, 28), "HOT", 20);
    });
    s.push_back([](QPainter& p) {
        // balloon
        QPainterPath b;
        b.addEllipse(QRectF(18, 4, 64, 76));
        b.addPath(polygon({{44, 78}, {56, 78}, {50, 86}}));
        // After body, the fill is painted again with gradient r, clipped to the balloon's own
        // path.
        body(p, joined(b), QBrush(QRadialGradient(QPointF(38, 26), 60, QPointF(38, 26))));
        p.save();
        p.setClipPath(b);
        QRadialGradient r(QPointF(38, 26), 58);
        r.setColorAt(0, QColor(255, 130, 150));
        r.setColorAt(1, QColor(200, 20, 60));
        p.fillPath(b, r);
        p.restore();
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath string;
        string.moveTo(50, 86);
        string.cubicTo(40, 92, 60, 94, 50, 99);
        p.setBrush(Qt::NoBrush);
        p.drawPath(string);
    });
    s.push_back([](QPainter& p) {
        // gift
        QPainterPath box = rounded(QRectF(12, 36, 76, 58), 6);
        // Lid and box overlap and merge into one outline; the ribbon and bow are drawn over it.
        box.addRoundedRect(QRectF(6, 24, 88, 18), 5, 5);
        body(p, joined(box), vertical(QColor(90, 200, 240), QColor(30, 120, 210)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 80, 110));
        p.drawRect(QRectF(44, 24, 12, 70));
        p.setPen(QPen(QColor(255, 80, 110), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(26, 8, 22, 16));
        p.drawEllipse(QRectF(52, 8, 22, 16));
    });
    s.push_back([](QPainter& p) {
        // arrow
        body(p, polygon({{6, 38}, {56, 38}, {56, 16}, {94, 50}, {56, 84}, {56, 62}, {6, 62}}),
             vertical(QColor(255, 150, 80), QColor(240, 80, 40)));
    });
    s.push_back([](QPainter& p) {
        // attention
        body(p, circle({50, 50}, 44), vertical(QColor(255, 215, 80), QColor(245, 150, 20)));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(43, 18, 14, 44), 7, 7);
        p.drawEllipse(QPointF(50, 75), 8, 8);
    });
    // --- badges with words
    struct Word {
        const char* text;
        QColor top, bottom;
        // Any shape value other than 0 to 3 takes the stamp branch.
        int shape; // 0 round seal, 1 ribbon banner, 2 rounded label, 3 burst, 4 stamp
    };
    const Word words[] = {
        {"FREE", QColor(110, 220, 140), QColor(20, 150, 80), 0},
        {"BEST", QColor(255, 215, 90), QColor(220, 140, 20), 0},
        {"WOW!", QColor(255, 120, 200), QColor(190, 30, 140), 3},
        {"OPEN", QColor(120, 210, 255), QColor(30, 120, 220), 2},
        {"THANK YOU", QColor(255, 140, 120), QColor(220, 50, 70), 1},
        {"PARTY", QColor(190, 130, 255), QColor(110, 50, 220), 1},
        {"SOLD OUT", QColor(235, 60, 60), QColor(235, 60, 60), 4},
        {"LIMITED", QColor(60, 60, 70), QColor(20, 20, 26), 2},
        {"TODAY", QColor(255, 180, 70), QColor(240, 100, 30), 3},
        {"LOVE", QColor(255, 110, 140), QColor(215, 30, 80), 0},
    };
    for (const Word& w : words) {
        // w is captured by value because words is local and gone once catalogue returns. text
        // points to a string literal, which lives for the whole program.
        s.push_back([w](QPainter& p) {
            const QLinearGradient g = vertical(w.top, w.bottom);
            switch (w.shape) {
            case 0: {
                // 24 points with an inner radius close to the outer one give a finely toothed seal
                // edge.
                body(p, star({50, 50}, 46, 41, 24), g);
                p.setPen(QPen(QColor(255, 255, 255, 200), 1.8, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(50, 50), 32, 32);
                label(p, QRectF(22, 34, 56, 32), w.text, 22);
                break;
            }
            case 1: {
                // Two swallowtail ends at the sides merge with the band laid over them.
                QPainterPath ribbon = polygon({{2, 36}, {16, 36}, {16, 70}, {2, 70}, {9, 53}});
                ribbon.addPath(polygon({{98, 36}, {84, 36}, {84, 70}, {98, 70}, {91, 53}}));
                ribbon.addRoundedRect(QRectF(12, 30, 76, 34), 4, 4);
                body(p, joined(ribbon), g);
                label(p, QRectF(16, 32, 68, 30), w.text, 18);
                break;
            }
            case 2:
                body(p, rounded(QRectF(6, 30, 88, 40), 20), g);
                label(p, QRectF(14, 32, 72, 36), w.text, 22);
                break;
            case 3:
                // The burst is turned 0.13 rad off upright and the word tilted −8°.
                body(p, star({50, 50}, 47, 30, 12, -M_PI / 2 + 0.13), g);
                label(p, QRectF(20, 34, 60, 32), w.text, 22, Qt::white, -8);
                break;
            default: {
                // a rubber stamp: an outlined rounded frame turned a little
                p.save();
                // Rotates −12° about the grid centre. save/restore keeps the turn to this sticker.
                p.translate(50, 50);
                p.rotate(-12);
                p.translate(-50, -50);
                QPainterPath frame = rounded(QRectF(6, 30, 88, 40), 8);
                body(p, frame, QBrush(Qt::white), 3);
                p.setPen(QPen(w.top, 4));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(10, 34, 80, 32), 6, 6);
                // The frame and word take the badge's top colour, drawn without the label outline.
                label(p, QRectF(14, 36, 72, 28), w.text, 20, w.top, 0, false);
                p.restore();
                break;
            }
            }
        });
    }
    return s;
}

} // namespace

int count() {
    // Builds every drawing function just to count them.
    return int(catalogue().size());
}

bool generate(const QString& out) {
    const QString folder = out + "/PXImageEditor.bundle/PXStickerTool/stickers";
    QDir().mkpath(folder);
    bool ok = true;
    int n = 0;
    for (const Draw& draw : catalogue()) {
        // Each sticker gets its own image and painter, so no painter state carries from one
        // sticker to the next.
        QImage img = transparentImage(kSide, kSide);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Scaling by 0.9 × 2.56 maps the 100-unit grid to 230.4 px. The shift of 5/0.9 units in
        // scaled space becomes 12.8 px, leaving a 5% margin on every side for the rim and shadow.
        p.scale(kUnit * 0.9, kUnit * 0.9);
        p.translate(100 * 0.05 / 0.9, 100 * 0.05 / 0.9); // a margin for the rim and shadow
        draw(p);
        p.end();
        // Numbering starts at 01. A failed save clears ok but the loop goes on, so the remaining
        // stickers are still written.
        ok &= savePng(img, folder, QString::asprintf("sticker%02d.png", ++n));
    }
    return ok;
}

} // namespace StickerArt
