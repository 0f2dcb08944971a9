#pragma once
#include "platform/Image.h"

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QTransform>
#include <vector>

class QPainter;

// One text item or sticker laid over the picture: its content, where its
// centre is on the working area (the picture as shown), its size factor and
// its turn. The same drawing serves the screen and the committed picture, so
// "OK" renders the items from their own text and pictures at the picture's
// full resolution, never from what the screen showed.
struct PXOverlayItem {
    enum class Kind { Text, Sticker };
    Kind kind = Kind::Text;
    QPointF center;
    double scale = 1; // as the tools set it
    double arg = 0;   // turn in radians

    // text items: drawn from a 200-point face; the size comes from `scale`
    static constexpr double kFontPoints = 200;
    QString text;
    QString fontFamily;
    bool bold = false;
    QColor fillColor = Qt::white;
    QColor borderColor = Qt::black;
    double borderWidth = 0; // 0..1: outline = width x font size x 0.3
    Qt::Alignment alignment = Qt::AlignHCenter;

    // stickers: the picture at its own size in points, shown at scale / 3.5
    Image picture;
    static constexpr double kStickerDivisor = 3.5;

    // The text shown and rendered: the placeholder when the text is empty.
    QString shownText() const;
    QFont font() const;
    // The content's own size (unscaled) and the factor it is drawn at.
    QSizeF contentSize() const;
    double contentScale() const;
    // Content coordinates (origin at the content's centre) to working-area coordinates.
    QTransform transform() const;
    // The content's four corners on the working area (top-left, top-right, bottom-right, bottom-left).
    std::vector<QPointF> corners() const;
    bool contains(QPointF workingPoint) const;
    // Draws the content with `painter` set up in working-area coordinates.
    void paint(QPainter& painter) const;

    static QString placeholder(); // "PXTextTool_EmptyText" or "Text"
};

namespace PXOverlay {
// The picture with the items drawn over it: the working area (of `workingSize`
// points) is mapped onto the whole picture, and the result has the picture's pixels.
Image render(const Image& picture, const std::vector<PXOverlayItem>& items, QSizeF workingSize);
// Turning and sizing by the handle: start handle point p0, current point p,
// item centre c -> the new turn and scale (not below `minScale`).
struct Turn {
    double arg;
    double scale;
};
Turn turnByHandle(QPointF p0, QPointF p, QPointF c, double startArg, double startScale, double minScale);
// The item that becomes active when `index` is deleted: the next above it
// (items are bottom first), else the nearest below, else none (-1). Indices
// are those after the deletion.
int nextActiveAfterDelete(int index, int count);
} // namespace PXOverlay
