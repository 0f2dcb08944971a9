#pragma once
#include "platform/Color.h"
#include "platform/Image.h"

#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtGui/QRgb>
#include <optional>

// The bucket fill as pure functions over a layer image (QImage in
// premultiplied ARGB; the channel order does not matter to any rule here).
// Safe to run on a worker thread: it only reads its arguments.
//
// Stages of floodFillAtPoint, in order:
//  1. Seed: the tap (layer-view points) maps to pixel
//     floor(x * pixelWidth / viewWidth), likewise for y; that is the image's
//     scale when the image covers the view. A seed off the image, a missing
//     image or a zero-sized view changes nothing.
//  2. Colours: target = the seed pixel; replacement = the primary colour at
//     opacity 1 - transparency/100, premultiplied by truncation. A target
//     equal or similar to the replacement changes nothing.
//  3. Region: the 4-connected pixels reachable from the seed whose ORIGINAL
//     colour is similar to the target ((|dR|+|dG|+|dB|+|dA|) / 4 <= 25).
//     Found by labelling runs: each row is cut once into runs of similar
//     pixels, runs that overlap a run of the row above join its set, and the
//     region is the seed's set. Each pixel is looked at once, so it always
//     finishes and needs no iteration cap; it never writes pixels.
//  4. Blend, once per region pixel, into a new image: alpha >= 101 takes
//     the replacement; otherwise every channel c (alpha included) becomes
//     trunc(p.c * x) + trunc((1 - x) * r.c) with x = alpha / 255 as a float.
//     For alpha 0 this is exactly the replacement; for alpha 1..100 the
//     alpha follows the same mix as the colour, which keeps the pixel a valid
//     premultiplied colour and joins the alpha-0 case without a step.
//  5. Log "Iterations: N", N = the number of region pixels (each visited once).
//
// Optional, after stage 4 (Options::growRim): the anti-aliased rim. A pixel
// outside the region next to it (4-neighbours) whose colour lies between the
// target and the pixel beyond it (the edge, one step further away from the
// region; every channel within kRimTolerance of the span between them, and
// the pixel itself not similar to the edge) is taken as the mix it is: the
// same share of the edge, the rest the replacement instead of the target.
// So the fill reaches one pixel into the edge's smoothing and leaves no
// light seam; the edge keeps its smooth look.
//
// Blending once matters: a blended faint pixel can stay similar to the
// target; blending it again whenever the walk comes back would make the
// result depend on the walk's order, and the walk might never end.
namespace FloodFill {
// Sum of the four absolute channel differences up to which two colours are
// similar (a mean difference of 25).
constexpr int kSimilarSum = 100;
// Pixels at least this opaque take the replacement unchanged.
constexpr int kOpaqueThreshold = 101;
// How far outside the span between target and edge a rim channel may lie.
constexpr int kRimTolerance = 8;

struct Options {
    bool growRim = false;
};

// The whole fill: a new image of the same pixel size and scale, or `layer`
// itself when nothing changes.
Image floodFillAtPoint(const Image& layer, QPointF point, QSizeF viewSize, const Color& primary,
                       int transparency, const Options& options = {});

// A layer that has no image yet is filled completely: an image of the view's
// size at `scale`, all of it the primary colour at the colour's own alpha
// (the transparency setting does not apply). Null for an empty size.
Image fillEmptyLayer(QSizeF viewSize, double scale, const Color& primary);

// Stage 1: the seed pixel, or (-1, -1) when the point is off the image.
QPoint seedPixel(QPointF point, QSize pixels, QSizeF viewSize);
// Stage 2: the replacement in premultiplied form (transparency kept in 0..100).
QRgb replacementColor(const Color& primary, int transparency);
bool isColorsSimilar(QRgb a, QRgb b);
// Stage 4 for one pixel.
QRgb blendColor(QRgb pixel, QRgb replacement);
// Stages 2-5: replaces `image` by the filled image. Answers the number of
// region pixels, 0 when nothing was filled (the image is then unchanged).
int floodfill(QImage& image, QPoint seed, QRgb replacement, const Options& options = {});
// The rim's colour for pixel `p` between `target` and `edge`, or nothing when it is not between.
std::optional<QRgb> rimColor(QRgb p, QRgb target, QRgb edge, QRgb replacement);
} // namespace FloodFill
