#include "resources/generator/MapArt.h"

#include "resources/generator/Output.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace MapArt {
namespace {
// A white ring with a cross, drawn at 2x for a 37-point notice mark.
QImage errorMark() {
    QImage img = transparentImage(74, 74);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(4.5, 4.5, 65, 65));
    p.drawLine(QPointF(25, 25), QPointF(49, 49));
    p.drawLine(QPointF(49, 25), QPointF(25, 49));
    return img;
}

// A red pin whose tip is the bottom centre of the picture.
QImage pin() {
    QImage img = transparentImage(56, 84);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.moveTo(28, 82);
    shape.cubicTo(20, 60, 4, 48, 4, 28);
    shape.arcTo(QRectF(4, 4, 48, 48), 180, -180);
    shape.cubicTo(52, 48, 36, 60, 28, 82);
    p.setPen(QPen(QColor(120, 20, 20), 2));
    QLinearGradient g(0, 0, 56, 60);
    g.setColorAt(0, QColor(250, 90, 80));
    g.setColorAt(1, QColor(200, 30, 30));
    p.setBrush(g);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(28, 28), 9, 9);
    return img;
}
} // namespace

bool generate(const QString& folder) {
    bool ok = savePng(errorMark(), folder, "hud_error.png");
    ok &= savePng(pin(), folder, "map-pin.png");
    return ok;
}
} // namespace MapArt
