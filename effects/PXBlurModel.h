#pragma once
#include "platform/Image.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

// The blur tool's settings and its compositing: the sharp image shows
// through a mask (black = sharp, white = blurred) over the blurred image.
struct PXBlurParams {
    enum Type { Normal = 0, Circle = 1, Band = 2 };
    double level = 0.2;
    int type = Normal;
    QSizeF handler;           // the focus area on screen (the displayed image)
    QRectF circleFrame;       // in handler coordinates
    QRectF bandImageRect;     // the band frame in image coordinates of the original
    double originalWidth = 0; // of the editor's image at setup
    double bandRotation = 0, bandScale = 1, bandOffset = 0;

    // The start state for a handler of that size over an image of that width.
    static PXBlurParams defaults(QSizeF handler, double originalWidth);
};

namespace PXBlurModel {
// "circle.png" and "band.png" of the bundle, or drawn here when missing.
Image circleMaskPicture();
Image bandMaskPicture();

Image buildResultImage(const Image& image, const Image& blurred, const PXBlurParams& params);
Image circleMask(QSize imagePixels, double imageWidth, const PXBlurParams& params);
Image bandMask(QSize imagePixels, double imageWidth, const PXBlurParams& params);
Image blurImageWithMask(const Image& image, const Image& blurred, const Image& mask);

// Gestures (all in handler coordinates).
// Tap or drag: the band's offset across its own direction to the point.
double bandOffsetForPoint(QPointF p, QSizeF handler, double rotation);
double bandScaleForPinch(double startScale, double pinchScale);
double bandRotationFor(double startRotation, double gestureRotation);
QRectF circleFrameForPinch(const QRectF& start, double pinchScale, QSizeF handler);
} // namespace PXBlurModel
