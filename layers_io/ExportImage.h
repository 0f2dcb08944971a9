#pragma once
#include "platform/Image.h"

#include <QtCore/QString>
#include <optional>

class UserDefaults;

// What an export writes: the flattened design, or the design fitted into
// the custom size the resize tool stored ("NewWidth" x "NewHeight").
namespace ExportImage {

inline constexpr const char* kNewWidthKey = "NewWidth";
inline constexpr const char* kNewHeightKey = "NewHeight";
// Larger sides are taken for a typing slip, not a wish.
inline constexpr double kMaxSide = 20000;

struct CustomSize {
    std::optional<QSizeF> size; // set only for a usable custom size
    QString notice;             // why a stored size was not used; empty otherwise
};

// "NewWidth" = 0 (or absent) means no custom size. Any other stored pair
// must have both sides positive, finite and at most kMaxSide.
CustomSize customExportSize(const UserDefaults& defaults);
// Back to no custom size: a size chosen for one design does not reach the next one opened.
void clearCustomExportSize(UserDefaults& defaults);
CustomSize checkCustomSize(double width, double height);

// The image drawn into a transparent W x H image at scale 1; with keepAspect
// the target shrinks to the image's aspect ratio first. Null for no image or
// an empty target.
Image imageWithImageScaledToSizeIsAspectRation(const Image& image, QSizeF size, bool keepAspect);

// The pixel size that scaling would give (rounded as the image is).
QSize scaledPixelSize(QSize image, QSizeF target, bool keepAspect);

// No pixels: nothing of the visible drawing rectangle lies inside the design.
bool isEmpty(const Image& image);

struct Plan {
    Image image;    // null when there is nothing to export
    QString notice; // a custom size fell back to the design's size
    QString error;  // why nothing can be exported
};
// The export image E for a flattened design and a custom size check.
Plan exportImage(const Image& flattened, const CustomSize& custom);

inline constexpr const char* kNothingToExport =
    "There is nothing to export: the drawing area lies outside the design.";

} // namespace ExportImage
