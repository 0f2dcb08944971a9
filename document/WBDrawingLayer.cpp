/*
 * Maps a layer's transparency percent to alpha: 30 gives 0.7, and 150 gives 0.
 */
#include "document/WBDrawingLayer.h"

#include <algorithm>

double WBDrawingLayer::displayAlpha() const {
    return std::clamp(1.0 - double(transparency) / 100.0, 0.0, 1.0);
}
