#pragma once
#include "platform/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <cstdint>
#include <vector>

// The image operations the effects editor's tools share. All results are
// premultiplied ARGB at scale 1; a null input gives a null result.
namespace ImageUtility {

// How the stored pixels must be turned to stand upright. Mirrored forms are
// drawn like their plain forms.
enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// The image redrawn at its point size, scale 1.
Image decode(const Image& image);
// The same pixels in a buffer of their own, at scale 1: the editor works on
// the picture's pixels, so a picture at scale 2 keeps all four of each point's.
Image deepCopy(const Image& image);
Image fastImageWithData(const QByteArray& data);
Image fastImageWithContentsOfFile(const QString& path);

// Exactly `pixels` in size, the source stretched into it and turned by its
// orientation (left/right swap the source's sides).
Image resize(const Image& image, QSize pixels, Orientation orientation = Orientation::Up);
// The source size times min(size.w / w, size.h / h).
Image aspectFit(const Image& image, QSizeF size, Orientation orientation = Orientation::Up);
// The target size covered by the source scaled by max(tw / w, th / h), the
// overflow cut equally from both sides. `offset` moves the picture along the
// axis that overflows: to the right when the width overflows by more than one
// pixel, else upwards.
Image aspectFill(const Image& image, QSizeF size, double offset = 0,
                 Orientation orientation = Orientation::Up);
// The rectangle (in points of the source) at scale 1; outside the source is transparent.
Image crop(const Image& image, QRectF rect);
// The image with each pixel's alpha scaled by (1 - mask sample), where the
// sample is the mask pixel's luminance (0 black .. 1 white). The mask is
// stretched to the image's size without interpolation.
Image maskedImage(const Image& image, const Image& mask);

// The blur's integer kernel for a level (clamped to [0, 1]) and a point size:
// r = floor(level * 0.1 * min(w, h)) / 2 (whole-number division), n = 2r + 1,
// sigma = r / 3, weights trunc(255 * exp(-(i - r)^2 / (2 sigma^2))).
struct GaussKernel {
    int radius = 0;
    double sigma = 0;
    std::vector<int16_t> weights;
    int divisor = 1;
};
GaussKernel gaussKernel(double level, QSizeF size);
// Vertical then horizontal pass of the kernel with extended edges, each
// pass rounded to 8 bits. A radius of 0 (level 0, or a shorter side under
// 20 points) returns the decoded image unchanged.
Image gaussBlur(const Image& image, double level);
// The two passes on a premultiplied ARGB32 image in place (benchmarks, masks).
void convolveSeparable(QImage& image, const GaussKernel& kernel);

} // namespace ImageUtility
