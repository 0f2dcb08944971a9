/*
 * Builds the brush picker's entry list and works out its button tags and grid geometry from the
 * device kind and the screen height, without any widgets.
 */
#include "panels/BrushGrid.h"

#include "tools/WBBrushTool.h"

#include <cmath>

namespace BrushGrid {

std::vector<Item> entries(bool colourable) {
    const int n = colourable ? WBBrushTool::kColourablePatternCount : WBBrushTool::kPlainPatternCount;
    std::vector<Item> out;
    out.reserve(std::size_t(n));
    for (int i = 1; i <= n; ++i) {
        Item item;
        // Entries are numbered from 1. Colourable entries preview with their own pattern file, and
        // plain ones with a separate preview file.
        item.link = QString(colourable ? kColourablePattern : kPlainPattern).arg(i);
        item.image = colourable ? item.link : QString(kPlainPreview).arg(i);
        out.push_back(item);
    }
    return out;
}

int buttonTag(int section, int index) {
    // Digits are joined, not added: section 0 and index 12 give "1" + "12" = 112.
    return QString("%1%2").arg(section + 1).arg(index).toInt();
}

int indexForTag(int tag) {
    if (tag < 10)
        return -1;
    // The divisor strips the leading section digit by the tag's length: 17 gives 7, 112 gives 12,
    // and 1150 gives 150.
    const int divisor = tag < 100 ? 10 : tag < 200 ? 100 : 1000;
    return tag % divisor;
}

double Metrics::lineTop(int line) const {
    return tallStep ? (line * 164.0 + 8.0) * 1.2 : line * 149.0 + 14.0;
}

Metrics metricsFor(bool pad, double h) {
    if (pad)
        return {22, 174, 135, false};
    // Order matters here: 812 and up is caught before the 730..812 band, which alone uses the tall
    // line step; 800 gives left 38, right 223, size 150.
    if (h >= 812)
        return {33, 195, 145, false};
    if (h > 730)
        return {38, 223, 150, true};
    if (h > 660)
        return {33, 195, 145, false};
    if (h == 480 || (h > 560 && h <= 660))
        return {16, 168, 135, false};
    return {22, 174, 135, false};
}

QRectF buttonFrame(const Metrics& m, int index) {
    const int line = index / 2;
    const double x = index % 2 == 0 ? m.leftX : m.rightX;
    return QRectF(x, m.lineTop(line), m.size, m.size);
}

double rowHeight(int n, bool pad, double h) {
    const double factor = !pad && h > 730 && h < 812 ? 220.0 : 167.0;
    // Example: 213 entries give trunc(96.8) = 96 lines of 167, so 16032.
    return std::trunc(n / 2.2) * factor;
}

QString previewFileName(const Item& item) {
    QString name = item.image;
    const int at = name.indexOf(".png");
    if (at >= 0)
        name.remove(at, 4);
    return name + ".png";
}

} // namespace BrushGrid
