#pragma once
#include "panels/Item.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <vector>

// The brush pattern picker's entries and its grid geometry, free of widgets.
namespace BrushGrid {

inline constexpr const char* kPlainPattern = "brush%1.png";
inline constexpr const char* kPlainPreview = "prew_brush%1.png";
inline constexpr const char* kColourablePattern = "color_brush%1.png";

// One section: the plain set (213 entries) or the colourable set (166), in
// index order.
std::vector<Item> entries(bool colourable);

// Button tags: the digits of (section + 1) followed by the index from 0.
int buttonTag(int section, int index);
// The index a tag of the first section stands for; -1 for a tag no button has.
int indexForTag(int tag);

struct Metrics {
    double leftX = 0, rightX = 0;
    double size = 0;
    bool tallStep = false; // the (r * 164 + 8) * 1.2 line step of 730 < height < 812 phones
    double lineTop(int line) const;
};
// The layout for a device: tablet or phone, and the screen's height in points.
Metrics metricsFor(bool pad, double screenHeight);
// Button i's frame (two per line, left column first).
QRectF buttonFrame(const Metrics& m, int index);
// The grid row's height for n entries.
double rowHeight(int entryCount, bool pad, double screenHeight);

// The preview file of an entry: its image name with the first ".png" taken
// out, read as a png.
QString previewFileName(const Item& item);
// Previews are drawn into this square, in points.
inline constexpr double kPreviewPoints = 90;

} // namespace BrushGrid
