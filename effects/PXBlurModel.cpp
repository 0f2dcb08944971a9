/*
 * The blur tool's focus geometry and compositing. defaults lays out a centred circle frame in
 * handler coordinates and a band frame in the original image's coordinates. circleMask and
 * bandMask paint a focus picture, either from the bundle or drawn here, onto an all-white mask
 * sized to the image. blurImageWithMask then fades the sharp image by that mask and lays it over
 * the blurred one. The gesture helpers turn taps, pinches and rotations into the offset, scale,
 * rotation and circle frame that the masks read.
 */
#include "effects/PXBlurModel.h"

#include "effects/ImageUtility.h"
#include "effects/PXImageEditorTheme.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <algorithm>
#include <cmath>

PXBlurParams PXBlurParams::defaults(QSizeF handler, double originalWidth) {
    PXBlurParams p;
    p.handler = handler;
    p.originalWidth = originalWidth;
    const double W = handler.width(), H = handler.height();
    // For example, a 300x400 handler with originalWidth 600 gives a circle frame of (-75, -25,
    // 450, 450) and a band of (-100, 0, 500, 400). The band is as wide as the diagonal so a
    // rotated band still spans the view, and scaling by k = 2 gives (-200, 0, 1000, 800) in image
    // coordinates.
    const double side = 1.5 * std::min(W, H);
    p.circleFrame = QRectF(W / 2 - side / 2, H / 2 - side / 2, side, side);
    const double diag = std::sqrt(W * W + H * H);
    const QRectF band(W / 2 - diag / 2, 0, diag, H);
    const double k = W > 0 ? originalWidth / W : 1;
    p.bandImageRect = QRectF(band.x() * k, band.y() * k, band.width() * k, band.height() * k);
    return p;
}

namespace PXBlurModel {
namespace {

// The circle is fully black (sharp) out to 0.3 of its radius and reaches white by 0.62. The band
// is black through the middle 30–70% of its height. Eight pixels of width are enough because the
// band picture is only ever stretched sideways.
Image drawnMask(bool circle) {
    QImage img(circle ? QSize(256, 256) : QSize(8, 256), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    if (circle) {
        QRadialGradient g(QPointF(128, 128), 128);
        g.setColorAt(0, Qt::black);
        g.setColorAt(0.3, Qt::black);
        g.setColorAt(0.62, Qt::white);
        p.fillRect(img.rect(), g);
    } else {
        QLinearGradient g(0, 0, 0, 256);
        g.setColorAt(0.08, Qt::white);
        g.setColorAt(0.3, Qt::black);
        g.setColorAt(0.7, Qt::black);
        g.setColorAt(0.92, Qt::white);
        p.fillRect(img.rect(), g);
    }
    p.end();
    return Image(img);
}

Image bundleOrDrawn(const char* name, bool circle) {
    const Image fromBundle = PXImageEditorTheme::imageNamedImage("PXBlurTool", name);
    return fromBundle.isNull() ? drawnMask(circle) : fromBundle;
}

// A mask starts white (blurred) everywhere: outside the focus shape's
// rectangle the picture is blurred, as inside it away from the focus.
QImage whiteMask(QSize pixels) {
    QImage m(pixels, QImage::Format_ARGB32_Premultiplied);
    m.fill(Qt::white);
    return m;
}

} // namespace

Image circleMaskPicture() {
    // Function-local statics are built on first use only, so the bundle lookup or the drawing
    // happens once.
    static const Image img = bundleOrDrawn("circle.png", true);
    return img;
}

Image bandMaskPicture() {
    static const Image img = bundleOrDrawn("band.png", false);
    return img;
}

Image circleMask(QSize px, double imageWidth, const PXBlurParams& params) {
    QImage m = whiteMask(px);
    // r converts handler coordinates into image points, and the mask's pixels match those points
    // at scale 1.
    const double r = params.handler.width() > 0 ? imageWidth / params.handler.width() : 1;
    const QRectF f = params.circleFrame;
    QPainter p(&m);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(f.x() * r, f.y() * r, f.width() * r, f.height() * r), circleMaskPicture().qimage());
    p.end();
    return Image(m);
}

Image bandMask(QSize px, double imageWidth, const PXBlurParams& params) {
    QImage m = whiteMask(px);
    // c rescales the band rectangle, kept in the original image's coordinates, to the current
    // image width. The offset is converted from handler units by the same width ratio as the
    // circle.
    const double c = params.originalWidth > 0 ? imageWidth / params.originalWidth : 1;
    const QRectF b = params.bandImageRect;
    const QRectF R(b.x() * c, b.y() * c, b.width() * c, b.height() * c);
    const QPointF centre = R.center();
    const double offset =
        params.handler.width() > 0 ? params.bandOffset * imageWidth / params.handler.width() : 0;
    QPainter p(&m);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Painter transforms apply to the drawing in reverse order: the band is scaled in height about
    // its centre, shifted across by the offset, then rotated about the centre.
    p.translate(centre);
    p.rotate(params.bandRotation * 180 / M_PI);
    p.translate(0, offset);
    p.scale(1, params.bandScale);
    p.translate(-centre);
    // beyond the band's long sides the mask stays white; its ends reach past the image
    p.drawImage(R, bandMaskPicture().qimage());
    p.end();
    return Image(m);
}

Image blurImageWithMask(const Image& image, const Image& blurred, const Image& mask) {
    const Image sharp = ImageUtility::maskedImage(ImageUtility::decode(image), mask);
    QImage out = ImageUtility::decode(blurred).qimage();
    if (out.isNull())
        return {};
    QPainter p(&out);
    // The masked sharp image is drawn over the blurred one with normal blending. Where the mask is
    // black the sharp pixels cover the blur, and where it is white they are cleared so the blur
    // shows.
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(out.size())), sharp.qimage());
    p.end();
    return Image(out);
}

Image buildResultImage(const Image& image, const Image& blurred, const PXBlurParams& params) {
    if (image.isNull() || blurred.isNull())
        return {};
    const QSize px = ImageUtility::decode(image).pixelSize();
    const double width = image.size().width();
    if (params.type == PXBlurParams::Circle)
        return blurImageWithMask(image, blurred, circleMask(px, width, params));
    if (params.type == PXBlurParams::Band)
        return blurImageWithMask(image, blurred, bandMask(px, width, params));
    // Any type other than Circle or Band shows the blur with no focus area.
    return blurred;
}

double bandOffsetForPoint(QPointF p, QSizeF handler, double rotation) {
    // The point's distance from the handler centre along the band's normal. At rotation 0 it is
    // p.y - H/2, and at pi/2 it is -(p.x - W/2).
    return (p.y() - handler.height() / 2) * std::cos(rotation) -
           (p.x() - handler.width() / 2) * std::sin(rotation);
}

double bandScaleForPinch(double startScale, double pinchScale) {
    return std::clamp(startScale * pinchScale, 0.2, 2.0);
}

double bandRotationFor(double startRotation, double gestureRotation) {
    return std::clamp(startRotation + gestureRotation, -M_PI / 2, M_PI / 2);
}

// For example, a 450 side pinched by 2 on a 300x400 handler becomes 900, within [90, 1200]. The
// frame stays a square around its old centre.
QRectF circleFrameForPinch(const QRectF& start, double pinchScale, QSizeF handler) {
    const double maxSide = 3 * std::max(handler.width(), handler.height());
    const double minSide = 0.3 * std::min(handler.width(), handler.height());
    const double side = std::clamp(start.width() * pinchScale, minSide, maxSide);
    const QPointF c = start.center();
    return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
}

} // namespace PXBlurModel
