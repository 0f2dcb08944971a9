/*
 * Stamps a prepared pattern image along a stroke, on top of the base tool's scratch image and
 * snapshot. At a stroke's start it reads the pattern name, colour mode, spacing and pressure
 * setting from user defaults, builds the stamp once at lineWidth pixels, and records the start as
 * the last stamp. Each move refreshes the pressure share, then either stamps every spacing from
 * the last stamp or, with spacing 0, once at the touch. A snapshot follows each drawing so the
 * next restore keeps it. The end stamps up to and at the final point before the base merges the
 * stroke.
 */
#include "tools/WBBrushTool.h"

#include "platform/Resources.h"
#include "platform/UserDefaults.h"
#include "tools/WBPenTool.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {
// One factory for every brush tool, empty until setSettingsControllerFactory installs one.
WBBrushTool::SettingsControllerFactory& factorySlot() {
    static WBBrushTool::SettingsControllerFactory f;
    return f;
}
} // namespace

std::shared_ptr<WBBrushSettingsViewController> WBBrushTool::settingsViewController() {
    // Made once; a factory installed later does not replace a controller already made.
    if (!settingsController && factorySlot())
        settingsController = factorySlot()();
    return settingsController;
}

void WBBrushTool::setSettingsControllerFactory(SettingsControllerFactory factory) {
    factorySlot() = std::move(factory);
}

bool WBBrushTool::isBundledPatternName(const QString& name) {
    // "color_brush12.png" passes (colourable, 12 ≤ 166); "brush0.png" fails on the leading digit,
    // "brush214.png" on the count of 213.
    static const QRegularExpression shape(QStringLiteral("^(color_)?brush([1-9][0-9]{0,2})\\.png$"));
    const QRegularExpressionMatch m = shape.match(name);
    if (!m.hasMatch())
        return false;
    const int number = m.captured(2).toInt();
    return number <= (m.capturedLength(1) > 0 ? kColourablePatternCount : kPlainPatternCount);
}

QString WBBrushTool::patternNameFromUserDefaults() {
    const QString name = UserDefaults::standard().stringForKey(kPatternNameKey);
    return isBundledPatternName(name) ? name : kDefaultPatternName;
}

Image WBBrushTool::preparedTemplate(const Image& pattern, bool colourable, const QColor& colour, int width) {
    // A null image here leaves drawTemplateAtPoint and stampAlongTo drawing nothing.
    if (pattern.isNull() || width <= 0)
        return {};
    const QSize size = pattern.pixelSize();
    QImage prepared(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds whatever the memory held; a semi-transparent colour blended over it would let that
    // show.
    prepared.fill(Qt::transparent);
    {
        QPainter p(&prepared);
        // Colourable: the colour wherever the pattern has coverage, with the
        // pattern's alpha. Otherwise the pattern itself.
        p.fillRect(prepared.rect(), colourable ? colour : QColor(Qt::black));
        p.setCompositionMode(colourable ? QPainter::CompositionMode_DestinationIn
                                        : QPainter::CompositionMode_SourceIn);
        p.drawImage(prepared.rect(), pattern.qimage(), QRect(QPoint(0, 0), size));
    }
    // The aspect is not kept: a 64x48 pattern at width 10 becomes 10x10.
    QImage scaled = prepared.scaled(width, width, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1.0);
    return Image(std::move(scaled));
}

void WBBrushTool::touchBeganInImageViewWithSettings(const Touch& touch,
                                                    const std::shared_ptr<ImageView>& imageView,
                                                    WBToolSettings* s) {
    WBDrawingTool::touchBeganInImageViewWithSettings(touch, imageView, s);
    // The base refused the stroke (no view or settings), so nothing is prepared.
    if (!inStroke_)
        return;
    const bool colourable = UserDefaults::standard().boolForKey(kColorBrushKey);
    const Image pattern = Resources::imageNamed(patternNameFromUserDefaults());
    templateImage =
        preparedTemplate(pattern, colourable, settings->primaryColor.toQColor(), settings->lineWidth);
    const double fraction = stampSpacingFromUserDefaults();
    // lineWidth 20 at 0.25 gives 5 points; lineWidth 1 gives 0.25, raised to 0.5; fraction 0 gives
    // 0, one stamp per reported position.
    spacing_ = fraction > 0 ? std::max(0.5, settings->lineWidth * fraction) : 0;
    lastStamp_ = touch.locationInView(imageView.get());
    const UserDefaults& d = UserDefaults::standard();
    // Pressure is on unless the key is stored as false.
    pressure_ = !d.hasKey(WBPenTool::kPressureKey) || d.boolForKey(WBPenTool::kPressureKey);
    takePressure(touch);
}

void WBBrushTool::takePressure(const Touch& touch) {
    // Full width when pressure is off or reads 1 or more.
    stampShare_ = pressure_ && touch.pressure() < 1.0 ? WBPenTool::pressureShare(touch.pressure()) : 1.0;
}

double WBBrushTool::stampSpacingFromUserDefaults() {
    const std::optional<double> set = UserDefaults::standard().doubleValue(kStampSpacingKey);
    if (!set || !std::isfinite(*set))
        return kDefaultStampSpacing;
    // 10 becomes 4, 0.01 becomes 0.05, and any value of 0 or below turns spacing off.
    return *set <= 0 ? 0 : std::clamp(*set, 0.05, 4.0);
}

void WBBrushTool::stampAlongTo(QPointF to) {
    const QPointF d = to - lastStamp_;
    const double length = std::hypot(d.x(), d.y());
    // Length 12 at spacing 5 gives 2 stamps, at 5 and 10. The remaining 2 carry into the next
    // move. A zero length gives 0 steps and returns before the division by length.
    const int steps = int(std::floor(length / spacing_));
    if (steps <= 0 || templateImage.isNull() || !settings)
        return;
    // All the stamps of one move in one pass over the area they cover.
    const QPointF step = d * (spacing_ / length);
    const double w = settings->lineWidth * stampShare_;
    QRectF area;
    for (int i = 1; i <= steps; ++i) {
        const QPointF c = lastStamp_ + step * i;
        area = area.united(QRectF(c.x() - w * 0.5, c.y() - w * 0.5, w, w));
    }
    const QRectF source(QPointF(0, 0), QSizeF(templateImage.pixelSize()));
    // Widened by a point so the stamps' smoothed edges stay inside the pixel clip.
    drawIntoDrawingImage(area.adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        for (int i = 1; i <= steps; ++i) {
            const QPointF c = lastStamp_ + step * i;
            p.drawImage(QRectF(c.x() - w * 0.5, c.y() - w * 0.5, w, w), templateImage.qimage(), source);
        }
    });
    // The snapshot now holds these stamps, so the next move's restore keeps them.
    takeSnapshotOfDrawingImage();
    lastStamp_ += step * steps;
}

void WBBrushTool::touchMoved(const Touch& touch) {
    if (!inStroke_)
        return;
    // The base move puts back the snapshot, which already holds every stamp so far.
    WBDrawingTool::touchMoved(touch);
    takePressure(touch);
    if (spacing_ > 0)
        stampAlongTo(touch.locationInView(drawingImageView.get()));
    else
        drawTemplateAtPoint(touch.locationInView(drawingImageView.get()));
}

void WBBrushTool::touchEnded(const Touch& touch) {
    if (!inStroke_)
        return;
    const QPointF end = touch.locationInView(drawingImageView.get());
    takePressure(touch);
    if (spacing_ > 0)
        stampAlongTo(end);
    // The end point is always stamped, even right after the stamps along the way. This must come
    // before the base touchEnded merges and drops the scratch view.
    drawTemplateAtPoint(end);
    WBDrawingTool::touchEnded(touch);
}

void WBBrushTool::drawTemplateAtPoint(QPointF point) {
    if (templateImage.isNull() || !settings)
        return; // no pattern: the stroke still completes, it just leaves nothing
    // Pressure shrinks the square; drawImage scales the lineWidth-pixel stamp to fit it.
    const double w = settings->lineWidth * stampShare_;
    const QRectF square(point.x() - w * 0.5, point.y() - w * 0.5, w, w);
    drawIntoDrawingImage(square.adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        p.drawImage(square, templateImage.qimage(), QRectF(QPointF(0, 0), QSizeF(templateImage.pixelSize())));
    });
    takeSnapshotOfDrawingImage();
}
