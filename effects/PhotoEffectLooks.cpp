/*
 * Holds the fixed parameters of each photo-effect look and applies a look by building per-channel
 * tone tables, then making one pass over the pixels.
 */
#include "effects/PhotoEffectLooks.h"

#include "effects/FilterKernels.h"

// Built once on first call; apply takes one of these entries.
const std::vector<PhotoEffectLook>& PhotoEffectLooks::all() {
    static const std::vector<PhotoEffectLook> looks = {
        {"CIPhotoEffectInstant", 0.85f, 0.92f, {.07f, .05f, .03f}, {1.f, .96f, .84f}, {.90f, .95f, 1.05f}},
        {"CIPhotoEffectProcess", 1.05f, 1.12f, {0.f, .04f, .10f}, {.97f, 1.f, .82f}, {1.12f, .95f, .98f}},
        {"CIPhotoEffectTransfer", 0.90f, 1.15f, {.06f, .02f, 0.f}, {1.f, .90f, .72f}, {.88f, 1.f, 1.18f}},
        {"CIPhotoEffectChrome", 1.35f, 1.15f, {0.f, 0.f, .01f}, {1.f, 1.f, 1.f}, {1.f, 1.f, .97f}},
        {"CIPhotoEffectFade", 0.60f, 0.80f, {.12f, .12f, .13f}, {.95f, .95f, .93f}, {1.f, 1.f, 1.f}},
        {"CIPhotoEffectTonal", 0.f, 0.90f, {.05f, .05f, .05f}, {.97f, .97f, .97f}, {.92f, .92f, .92f}},
        {"CIPhotoEffectNoir", 0.f, 1.45f, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {1.1f, 1.1f, 1.1f}},
        {"CIPhotoEffectMono", 0.f, 1.f, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}},
    };
    return looks;
}

void PhotoEffectLooks::apply(QImage& image, const PhotoEffectLook& look) {
    using FilterKernels::clamp01;
    // Steps 2 and 3 are per channel: one table each over 4096 levels.
    constexpr int kLevels = 4096;
    // Precomputing contrast and lift/gain/gamma for 4096 levels per channel keeps pow out of the
    // per-pixel loop. For Mono (contrast 1, lift 0, gain 1, gamma 1) each table is the identity
    // i/4095.
    std::array<std::vector<float>, 3> tone;
    for (int ch = 0; ch < 3; ++ch) {
        tone[size_t(ch)].resize(kLevels);
        for (int i = 0; i < kLevels; ++i) {
            // Clamping before pow keeps its base in 0..1, so it is never negative.
            const float c = clamp01((float(i) / (kLevels - 1) - 0.5f) * look.contrast + 0.5f);
            const auto k = size_t(ch);
            tone[k][size_t(i)] = look.lift[k] + (look.gain[k] - look.lift[k]) * std::pow(c, look.gamma[k]);
        }
    }
    const float s = look.saturation;
    FilterKernels::mapColours(image, [&](float& r, float& g, float& b) {
        // The grey is taken before any channel changes, so all three channels mix toward the same
        // luminance.
        const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        // Values pushed outside 0..1 by saturation above 1 are clamped, then rounded to the
        // nearest index 0..4095.
        auto level = [](float v) { return size_t(clamp01(v) * (kLevels - 1) + 0.5f); };
        r = tone[0][level(l + s * (r - l))];
        g = tone[1][level(l + s * (g - l))];
        b = tone[2][level(l + s * (b - l))];
    });
}
