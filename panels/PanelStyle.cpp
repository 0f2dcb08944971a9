/*
 * Shared fonts and painting helpers for the panels. The image-backed painters load bundled images
 * through resourcePixmap, which goes through QPixmapCache under a "panel:" prefix. When an image
 * cannot be found or loaded, they fall back to the flat colours declared in the header.
 */
#include "panels/PanelStyle.h"

#include "platform/Resources.h"
#include "platform/Screen.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

namespace PanelStyle {
namespace {
const char* const kBackgroundPhone = "Background1.jpg";
const char* const kBackgroundPad = "Background1-iPad.jpg";
const char* const kRowImage = "row.png";
const char* const kCheckerboard = "transparent-checkerboard.png";
constexpr int kRowTopCap = 5;

// QPixmapCache can evict entries, so a lookup may miss and reload; the prefix keeps these keys
// apart from other users of the global cache.
QPixmap resourcePixmap(const QString& name) {
    QPixmap pm;
    if (QPixmapCache::find("panel:" + name, &pm))
        return pm;
    const QString path = Resources::pathFor(name);
    // An empty path leaves pm null, and each caller checks for that to choose its fallback.
    if (!path.isEmpty())
        pm.load(path);
    QPixmapCache::insert("panel:" + name, pm);
    return pm;
}
} // namespace

// Fonts are built fresh on each call and sized in pixels rather than points.
QFont titleFont() {
    QFont f;
    f.setPixelSize(17);
    f.setWeight(QFont::DemiBold);
    return f;
}
QFont bodyFont() {
    QFont f;
    f.setPixelSize(15);
    return f;
}
QFont captionFont() {
    QFont f;
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    f.setCapitalization(QFont::AllUppercase);
    // Caption text is upper-cased with 0.6 pixels of extra spacing between letters.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

void paintBackground(QPainter& p, const QRectF& rect) {
    // The tablet or phone image is chosen on each call.
    const QPixmap bg = resourcePixmap(Screen::isPad() ? kBackgroundPad : kBackgroundPhone);
    if (bg.isNull())
        p.fillRect(rect, kSurface);
    else
        p.drawTiledPixmap(rect, bg);
}

void paintRow(QPainter& p, const QRectF& rect, bool pressed) {
    const QPixmap row = resourcePixmap(kRowImage);
    if (row.isNull()) {
        p.fillRect(rect, kRow);
    } else {
        // Left cap 0, top cap 5: the first five rows of the image stay as
        // they are, the rest stretches.
        const int cap = std::min(kRowTopCap, row.height());
        // The top strip copies the image's first cap rows at their own height and stretches only
        // their width to the row.
        p.drawPixmap(QRectF(rect.left(), rect.top(), rect.width(), cap), row, QRectF(0, 0, row.width(), cap));
        // The rest of the image is stretched into the rest of the row: a 52-high row keeps 5 rows
        // and stretches the remainder into 47. For an image shorter than 5, cap shrinks so the
        // source rectangle stays inside it.
        p.drawPixmap(QRectF(rect.left(), rect.top() + cap, rect.width(), rect.height() - cap), row,
                     QRectF(0, cap, row.width(), row.height() - cap));
    }
    // The pressed state is a faint white wash over whichever background was drawn.
    if (pressed)
        p.fillRect(rect, QColor(255, 255, 255, 22));
}

void paintCheckerboard(QPainter& p, const QRectF& rect) {
    const QPixmap tile = resourcePixmap(kCheckerboard);
    if (tile.isNull()) {
        // Opaque white keeps a colour drawn on top visible even without the tile.
        p.fillRect(rect, Qt::white);
        return;
    }
    p.drawTiledPixmap(rect, tile);
}

void paintCard(QPainter& p, const QRectF& rect) {
    // save and restore keep the caller's pen, brush and render hints unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kSeparator, 1));
    // The row colour at alpha 235, so the background shows through slightly.
    p.setBrush(QColor(kRow.red(), kRow.green(), kRow.blue(), 235));
    // Insetting by half a pixel centres the 1-pixel pen on pixel rows, so the outline is not
    // clipped at the edges.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.restore();
}

} // namespace PanelStyle
