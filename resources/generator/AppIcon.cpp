/*
 * Draws the program's icon from one set of constants on a 512-unit square: a gradient badge, a
 * poster turned slightly with a sun and hills, and a brush stroke across it. draw() renders the
 * icon as a bitmap of any size by scaling the painter. svg() writes the same constants into an SVG
 * document. generate() saves the bitmap at each theme size and puts the SVG beside them.
 */
#include "resources/generator/AppIcon.h"

#include "resources/generator/Output.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cstdio>

namespace {
// The drawing lives on a 512-unit square; both the pictures and the SVG are
// made from these numbers, so they cannot drift apart.
constexpr double kSide = 512;
const QRectF kBadge(32, 32, 448, 448);
constexpr double kBadgeRadius = 96;
const char* const kBadgeTop = "#ff8a5c";
const char* const kBadgeBottom = "#d63a6e";
// A poster, turned a little, with a sun over hills.
const QRectF kSheet(150, 104, 212, 272);
constexpr double kSheetTurn = -6;
const char* const kSheetColour = "#fffaf2";
const QPointF kSun(304, 180);
constexpr double kSunRadius = 34;
const char* const kSunColour = "#ffc233";
const QPointF kHills[] = {{150, 330}, {214, 236}, {262, 300}, {304, 256}, {362, 330}, {362, 376}, {150, 376}};
const char* const kHillColour = "#2a8fa8";
// A brush stroke across the corner of the poster.
const QPointF kStroke[] = {{112, 420}, {196, 352}, {300, 470}, {404, 372}};
constexpr double kStrokeWidth = 30;
const char* const kStrokeColour = "#3949ab";

// Each size gets its own folder in the theme layout. The drawing is scaled from 512 rather than
// redrawn, so at 16 px each unit is 1/32 of a pixel and the badge is 14 px wide.
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QImage draw(int size) {
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kSide, size / kSide);
    // The gradient spans only the badge's own height, so the top and bottom colours sit exactly on
    // its edges.
    QLinearGradient badge(0, kBadge.top(), 0, kBadge.bottom());
    badge.setColorAt(0, QColor(kBadgeTop));
    badge.setColorAt(1, QColor(kBadgeBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawRoundedRect(kBadge, kBadgeRadius, kBadgeRadius);

    p.save();
    // Rotating about the centre (256, 256) turns the poster in place. Qt and SVG both put y
    // downward, so the same -6 turns it the same way in the SVG's rotate(-6 256 256).
    p.translate(kSide / 2, kSide / 2);
    p.rotate(kSheetTurn);
    p.translate(-kSide / 2, -kSide / 2);
    p.setBrush(QColor(kSheetColour));
    p.drawRect(kSheet);
    p.setBrush(QColor(kSunColour));
    p.drawEllipse(kSun, kSunRadius, kSunRadius);
    p.setBrush(QColor(kHillColour));
    // The hills are drawn inside the turned frame, so they tilt with the poster; the stroke below
    // is drawn after restore() and stays level.
    p.drawPolygon(kHills, int(std::size(kHills)));
    p.restore();

    QPainterPath stroke(kStroke[0]);
    stroke.cubicTo(kStroke[1], kStroke[2], kStroke[3]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kStrokeColour), kStrokeWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
    return img;
}

QString svg() {
    QString hills;
    for (const QPointF& h : kHills)
        hills += QString("%1,%2 ").arg(h.x()).arg(h.y());
    // Each arg call fills the lowest-numbered placeholder still left, and two-digit ones such as
    // %10 and %13 count as their own numbers. So the arg calls must follow the placeholder numbers
    // in order; the calls taking two or three strings fill consecutive numbers at once.
    return QString(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%1" viewBox="0 0 %1 %1">
  <defs>
    <linearGradient id="badge" x1="0" y1="%3" x2="0" y2="%4" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="%5"/>
      <stop offset="1" stop-color="%6"/>
    </linearGradient>
  </defs>
  <rect x="%2" y="%3" width="%7" height="%8" rx="%9" fill="url(#badge)"/>
)svg")
               .arg(kSide)
               .arg(kBadge.left())
               .arg(kBadge.top())
               .arg(kBadge.bottom())
               .arg(kBadgeTop, kBadgeBottom)
               .arg(kBadge.width())
               .arg(kBadge.height())
               .arg(kBadgeRadius) +
           QString(R"svg(  <g transform="rotate(%1 %2 %2)">
    <rect x="%3" y="%4" width="%5" height="%6" fill="%7"/>
    <circle cx="%8" cy="%9" r="%10" fill="%11"/>
    <polygon points="%12" fill="%13"/>
  </g>
)svg")
               .arg(kSheetTurn)
               .arg(kSide / 2)
               .arg(kSheet.left())
               .arg(kSheet.top())
               .arg(kSheet.width())
               .arg(kSheet.height())
               .arg(kSheetColour)
               .arg(kSun.x())
               .arg(kSun.y())
               .arg(kSunRadius)
               .arg(kSunColour, hills.trimmed(), kHillColour) +
           QString(R"svg(  <path d="M%1,%2 C%3,%4 %5,%6 %7,%8" fill="none" stroke="%9" stroke-width="%10" stroke-linecap="round"/>
</svg>
)svg")
               .arg(kStroke[0].x())
               .arg(kStroke[0].y())
               .arg(kStroke[1].x())
               .arg(kStroke[1].y())
               .arg(kStroke[2].x())
               .arg(kStroke[2].y())
               .arg(kStroke[3].x())
               .arg(kStroke[3].y())
               .arg(kStrokeColour)
               .arg(kStrokeWidth);
}
} // namespace

bool AppIcon::generate(const QString& folder, const QString& id) {
    bool ok = true;
    for (int size : kSizes) {
        const QString dir = QString("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        // ok gathers every failure without stopping the loop; && skips saving when the folder
        // cannot be made.
        ok &= QDir().mkpath(dir) && savePng(draw(size), dir, id + ".png");
    }
    const QString dir = folder + "/hicolor/scalable/apps";
    QFile file(dir + "/" + id + ".svg");
    // Any failure on the SVG ends generate() at once with false, even if every PNG was written.
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(svg().toUtf8()) < 0) {
        std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return ok;
}
