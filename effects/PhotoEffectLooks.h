#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>
#include <array>
#include <vector>

// The photo-effect looks of the filter catalogue. Each colour goes through:
//   1. saturation: mixed with its Rec. 709 grey by `saturation` (0 = grey);
//   2. contrast about mid grey: (c - 0.5) * contrast + 0.5;
//   3. per channel: lift + (gain - lift) * c^gamma (lift raises the blacks,
//      gain sets the whites, gamma bends the mid-tones).
//
// | Look     | Character                                   | sat  | contrast | lift r,g,b        | gain r,g,b
// | gamma r,g,b       |
// |----------|---------------------------------------------|------|----------|-------------------|-------------------|-------------------|
// | Instant  | warm instant print, soft and slightly faded | 0.85 | 0.92     | .07 .05 .03       | 1.00 .96
// .84      | .90 .95 1.05      | | Process  | cross-processed: teal shadows, yellow highs | 1.05 | 1.12     |
// .00 .04 .10       | .97 1.00 .82      | 1.12 .95 .98      | | Transfer | old transfer print, amber and
// punchy        | 0.90 | 1.15     | .06 .02 .00       | 1.00 .90 .72      | .88 1.00 1.18     | | Chrome   |
// vivid slide film, deep colour               | 1.35 | 1.15     | .00 .00 .01       | 1.00 1.00 1.00
// | 1.00 1.00 .97     | | Fade     | washed out, milky blacks                    | 0.60 | 0.80     | .12 .12
// .13       | .95 .95 .93       | 1.00 1.00 1.00    | | Tonal    | soft black-and-white, open shadows | 0.00
// | 0.90     | .05 .05 .05       | .97 .97 .97       | .92 .92 .92       | | Noir     | hard black-and-white,
// deep blacks           | 0.00 | 1.45     | .00 .00 .00       | 1.00 1.00 1.00    | 1.10 1.10 1.10    | |
// Mono     | plain black-and-white                       | 0.00 | 1.00     | .00 .00 .00 | 1.00 1.00 1.00
// | 1.00 1.00 1.00    |
struct PhotoEffectLook {
    QString filterName; // "CIPhotoEffect" + name
    float saturation;
    float contrast;
    std::array<float, 3> lift, gain, gamma;
};

namespace PhotoEffectLooks {
const std::vector<PhotoEffectLook>& all();
void apply(QImage& premultiplied, const PhotoEffectLook& look);
} // namespace PhotoEffectLooks
