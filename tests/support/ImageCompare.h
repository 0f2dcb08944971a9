#pragma once
#include "platform/Image.h"

#include <QtGui/QColor>
#include <gtest/gtest.h>

// Compares two images pixel by pixel, within a per-channel tolerance. On a
// mismatch it writes actual, expected and difference images into the build
// folder and says where, so a failure can be looked at.
::testing::AssertionResult imagesMatch(const QImage& actual, const QImage& expected, int tolerance = 0,
                                       const char* name = "image");
inline ::testing::AssertionResult imagesMatch(const Image& actual, const Image& expected, int tolerance = 0,
                                              const char* name = "image") {
    return imagesMatch(actual.qimage(), expected.qimage(), tolerance, name);
}

// The premultiplied pixel at pixel coordinates, as a non-premultiplied colour.
QColor pixelAt(const QImage& image, int x, int y);
inline QColor pixelAt(const Image& image, int x, int y) {
    return pixelAt(image.qimage(), x, y);
}
// Alpha at a pixel; 0 for no image or outside it.
int alphaAt(const Image& image, int x, int y);
// A short hash of the pixels, for text snapshots of layer stacks.
QString pixelHash(const Image& image);
