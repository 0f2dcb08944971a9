#include "tools/WBBrushTool.h"

#include "platform/Resources.h"
#include "platform/UserDefaults.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>

namespace {
WBBrushTool::SettingsControllerFactory& factorySlot() {
    static WBBrushTool::SettingsControllerFactory f;
    return f;
}
} // namespace

std::shared_ptr<WBBrushSettingsViewController> WBBrushTool::settingsViewController() {
    if (!settingsController && factorySlot())
        settingsController = factorySlot()();
    return settingsController;
}

void WBBrushTool::setSettingsControllerFactory(SettingsControllerFactory factory) {
    factorySlot() = std::move(factory);
}

bool WBBrushTool::isBundledPatternName(const QString& name) {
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
    QImage scaled = prepared.scaled(width, width, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1.0);
    return Image(std::move(scaled));
}

void WBBrushTool::touchBeganInImageViewWithSettings(const Touch& touch,
                                                    const std::shared_ptr<ImageView>& imageView,
                                                    WBToolSettings* s) {
    WBDrawingTool::touchBeganInImageViewWithSettings(touch, imageView, s);
    if (!inStroke_)
        return;
    const bool colourable = UserDefaults::standard().boolForKey(kColorBrushKey);
    const Image pattern = Resources::imageNamed(patternNameFromUserDefaults());
    templateImage =
        preparedTemplate(pattern, colourable, settings->primaryColor.toQColor(), settings->lineWidth);
}

void WBBrushTool::touchMoved(const Touch& touch) {
    if (!inStroke_)
        return;
    WBDrawingTool::touchMoved(touch);
    drawTemplateAtPoint(touch.locationInView(drawingImageView.get()));
}

void WBBrushTool::touchEnded(const Touch& touch) {
    if (!inStroke_)
        return;
    drawTemplateAtPoint(touch.locationInView(drawingImageView.get()));
    WBDrawingTool::touchEnded(touch);
}

void WBBrushTool::drawTemplateAtPoint(QPointF point) {
    if (templateImage.isNull() || !settings)
        return; // no pattern: the stroke still completes, it just leaves nothing
    const double w = settings->lineWidth;
    const QRectF square(point.x() - w * 0.5, point.y() - w * 0.5, w, w);
    drawIntoDrawingImage(square.adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        p.drawImage(square, templateImage.qimage(), QRectF(QPointF(0, 0), QSizeF(templateImage.pixelSize())));
    });
    takeSnapshotOfDrawingImage();
}
