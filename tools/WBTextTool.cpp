#include "tools/WBTextTool.h"

#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "tools/TextFont.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <cmath>

void WBTextTool::touchEnded(const Touch& touch) {
    if (!inStroke_)
        return;
    lastPoint = touch.locationInView(drawingImageView.get());
    drawingSnapshot = Image();
    drawingImageView.reset(); // the layer is only held weakly while the prompt is open
    finishStroke();
    promptForTextToolText();
}

void WBTextTool::promptForTextToolText() {
    // The answer comes later; by then another stroke may have begun on
    // another layer, so the answer keeps its own target and anchor.
    std::weak_ptr<ImageView> target = targetImageView;
    std::weak_ptr<int> alive = alive_;
    const QPointF anchor = lastPoint;
    Dialogs::shared().promptForText(kPromptTitle, kPromptMessage, QString(),
                                    [this, target, alive, anchor](std::optional<QString> text) {
                                        if (!text || alive.expired())
                                            return;
                                        if (auto view = target.lock())
                                            drawTextAtPointInView(*text, anchor, *view);
                                    });
}

void WBTextTool::drawTextAtPoint(const QString& text, QPointF point) {
    if (auto view = targetImageView.lock())
        drawTextAtPointInView(text, point, *view);
}

void WBTextTool::drawTextAtPointInView(const QString& text, QPointF point, ImageView& view) {
    if (!settings)
        return;
    // The text goes onto the layer's own pixels at the screen's scale; a
    // layer without an image is simply transparent underneath the text.
    const QSizeF size = view.bounds().size();
    const double scale = Screen::mainScale();
    const Image& layer = view.image();
    const bool keepPixels =
        !layer.isNull() && layer.scale() == scale && layer.pixelSize() == pixelSizeFor(size, scale);
    Image result = keepPixels ? layer : Image::blank(size, scale);
    if (result.isNull())
        return;
    styleString2 = TextFont::currentName();
    QFont font = TextFont::fontForName(styleString2);
    if (settings->fontSize > 0)
        font.setPixelSize(settings->fontSize); // in points: the painter works in points
    {
        QPainter p(&result.qimage());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!keepPixels && !layer.isNull())
            p.drawImage(view.bounds(), layer.qimage(), QRectF(QPointF(0, 0), QSizeF(layer.pixelSize())));
        if (settings->fontSize > 0 && !text.isEmpty()) {
            const double h = QFontMetricsF(font).height();
            const QSizeF layerSize = layer.isNull() ? size : layer.size();
            // Whole points, rounded outward.
            const double left = std::floor(point.x()), top = std::floor(point.y() - h);
            const QRectF box(left, top, std::ceil(point.x() + layerSize.width()) - left,
                             std::ceil(point.y() - h + layerSize.height()) - top);
            p.setClipRect(box);
            p.setFont(font);
            p.setPen(settings->primaryColor.toQColor());
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        }
    }
    view.setImage(std::move(result));
    callCompletion();
}
