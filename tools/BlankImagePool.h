#pragma once
#include "platform/Image.h"

#include <QtCore/QRect>
#include <mutex>
#include <vector>

// Blank layer-sized images for the scratch drawing and its snapshot, kept
// between strokes. A fresh image costs a page fault for every page a stroke
// touches, which grows with the layer; a kept one is cleared where the
// stroke drew and handed out again, already in memory.
//
// The pool trusts its callers: an image comes back transparent everywhere
// except in the rectangles given with it. A tool therefore never paints
// outside the area it declares (the drawing tools clip to it).
class BlankImagePool {
public:
    static BlankImagePool& shared();

    // A transparent image of the pixel size for `points` at `scale`.
    Image take(QSizeF points, double scale);

    // Takes back an image that is transparent outside `drawn` (pixels), unless
    // someone else still shares its pixels.
    void giveBack(Image image, const std::vector<QRect>& drawn);

    // Copies of the images kept for the next strokes, for checking that they are blank.
    std::vector<Image> keptImages() const;

private:
    static constexpr size_t kKept = 2;
    mutable std::mutex mutex_;
    std::vector<Image> kept_;
};
