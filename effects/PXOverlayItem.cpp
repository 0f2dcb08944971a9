/*
 * Lays out, hit-tests and draws text and sticker items over a picture, and helps the editor turn,
 * size and select them. Each item is measured in unscaled content coordinates centred on the
 * origin. transform maps these coordinates to the working area, and corners, contains and paint
 * all go through it. render maps the working area onto the full-resolution picture and paints the
 * items in vector order, so later items appear on top.
 */
#include "effects/PXOverlayItem.h"

#include "effects/PXImageEditorTheme.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <cmath>

namespace {
constexpr double kTextPadding = 0.12; // of the font size, around the text
}

QString PXOverlayItem::placeholder() {
    return PXImageEditorTheme::bundleLocalizedStringWithDefault(QStringLiteral("PXTextTool_EmptyText"),
                                                                QStringLiteral("Text"));
}

QString PXOverlayItem::shownText() const {
    return text.isEmpty() ? placeholder() : text;
}

QFont PXOverlayItem::font() const {
    // An empty family falls back to the default font's family; the 200 size is set in pixels.
    QFont f(fontFamily.isEmpty() ? QFont().family() : fontFamily);
    f.setPixelSize(int(kFontPoints));
    f.setBold(bold);
    return f;
}

QSizeF PXOverlayItem::contentSize() const {
    if (kind == Kind::Sticker)
        return picture.isNull() ? QSizeF(1, 1) : picture.size();
    const QFontMetricsF m(font());
    const QStringList lines = shownText().split(QLatin1Char('\n'));
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, m.horizontalAdvance(line));
    const double pad = kFontPoints * kTextPadding + borderWidth * kFontPoints * 0.3;
    // The width never drops below 60 (0.3 x 200), so an item whose lines are empty still has an
    // area to grab.
    return QSizeF(std::max(w, kFontPoints * 0.3) + 2 * pad, lines.size() * m.lineSpacing() + 2 * pad);
}

double PXOverlayItem::contentScale() const {
    // Stickers are drawn at scale / 3.5, so scale 1 shows the picture at about 0.29 of its own
    // size.
    return kind == Kind::Sticker ? scale / kStickerDivisor : scale;
}

QTransform PXOverlayItem::transform() const {
    QTransform t;
    // With translate, rotate and scale in this order, a content point is scaled first, then
    // turned, then moved to the centre.
    t.translate(center.x(), center.y());
    t.rotateRadians(arg);
    t.scale(contentScale(), contentScale());
    return t;
}

std::vector<QPointF> PXOverlayItem::corners() const {
    const QSizeF s = contentSize();
    const QTransform t = transform();
    const double w = s.width() / 2, h = s.height() / 2;
    return {t.map(QPointF(-w, -h)), t.map(QPointF(w, -h)), t.map(QPointF(w, h)), t.map(QPointF(-w, h))};
}

bool PXOverlayItem::contains(QPointF p) const {
    const auto c = corners();
    // The test uses the turned rectangle, so a point outside the item's upright outline can still
    // hit it once the item is rotated.
    return QPolygonF({c[0], c[1], c[2], c[3]}).containsPoint(p, Qt::OddEvenFill);
}

void PXOverlayItem::paint(QPainter& p) const {
    p.save();
    p.setTransform(transform(), true);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF s = contentSize();
    const QRectF box(-s.width() / 2, -s.height() / 2, s.width(), s.height());
    if (kind == Kind::Sticker) {
        if (!picture.isNull()) {
            QImage img = picture.qimage();
            // A device pixel ratio of 1 makes the image fill the box by its pixel size.
            img.setDevicePixelRatio(1);
            p.drawImage(box, img);
        }
        p.restore();
        return;
    }
    const QFont f = font();
    const QFontMetricsF m(f);
    const QStringList lines = shownText().split(QLatin1Char('\n'));
    const double outline = borderWidth * kFontPoints * 0.3;
    const double inset = kFontPoints * kTextPadding + outline;
    QPainterPath path;
    // The first baseline sits one ascent below the padded top edge; later lines follow at the
    // font's line spacing.
    double y = box.top() + inset + m.ascent();
    for (const QString& line : lines) {
        const double w = m.horizontalAdvance(line);
        double x = box.left() + inset;
        if (alignment & Qt::AlignHCenter)
            x = -w / 2;
        else if (alignment & Qt::AlignRight)
            x = box.right() - inset - w;
        path.addText(QPointF(x, y), f, line);
        y += m.lineSpacing();
    }
    // The outline is stroked first and the fill is drawn over it, so the fill covers the inner
    // half of the stroke and only the outer half shows.
    if (outline > 0) {
        p.setPen(QPen(borderColor, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor);
    p.drawPath(path);
    p.restore();
}

namespace PXOverlay {

Image render(const Image& picture, const std::vector<PXOverlayItem>& items, QSizeF workingSize) {
    if (picture.isNull())
        return {};
    QImage out = picture.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(1);
    // Without a working width or without items, the converted copy is returned with nothing drawn
    // on it.
    if (workingSize.width() <= 0 || items.empty())
        return Image(std::move(out));
    QPainter p(&out);
    // k converts working points to picture pixels: a picture 3000 pixels wide shown in a 750-point
    // working area gives k = 4.
    const double k = out.width() / workingSize.width();
    p.scale(k, k);
    for (const PXOverlayItem& item : items)
        item.paint(p);
    p.end();
    return Image(std::move(out));
}

Turn turnByHandle(QPointF p0, QPointF p, QPointF c, double startArg, double startScale, double minScale) {
    const QPointF d0 = p0 - c, d = p - c;
    const double r0 = std::hypot(d0.x(), d0.y());
    const double r = std::hypot(d.x(), d.y());
    // The turn adds the angle swept around the centre since the drag began. The scale follows the
    // ratio of distances: moving from 100 to 150 away from the centre with startScale 2 gives 3.
    const double arg = std::atan2(d.y(), d.x()) + startArg - std::atan2(d0.y(), d0.x());
    // A start point on the centre gives no distance to compare, so the scale stays as it started.
    const double scale = r0 > 0 ? std::max(r * startScale / r0, minScale) : startScale;
    return {arg, scale};
}

int nextActiveAfterDelete(int index, int count) {
    if (count <= 0)
        return -1;
    // count is taken after the deletion. Deleting index 2 of 4 leaves count 3 and returns 2, the
    // item that moved down into that place; deleting index 3 of 4 returns 2, the item below.
    if (index < count)
        return index; // the one above took its place
    return count - 1; // the nearest below
}

} // namespace PXOverlay
