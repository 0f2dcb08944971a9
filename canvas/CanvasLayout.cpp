#include "canvas/CanvasLayout.h"

#include <algorithm>

namespace {
using Bar = CanvasLayout::Bar;

// One row of a toolbar, left to right. An empty name is a flexible space that
// shares the room left over; "title" is the title button's place.
struct Slot {
    const char* name;
    const char* label;
};
const Slot kFlex{"", ""};
const Slot kTitle{"title", ""};

// Tablets have room for every control in the two bars.
const std::vector<Slot> kPadTop = {
    {"cancelButton", "Close"},
    {"saveButton", "Save"},
    {"trashButton", "Delete"},
    {"importButton", "Import"},
    {"designButton", "Designs"},
    {"shareButton", "Export"},
    kFlex,
    kTitle,
    kFlex,
    {"undoButton", "Undo"},
    {"redoButton", "Redo"},
    {"layerButton", "Layers"},
    {"resizeButton", "Move"},
};
const std::vector<Slot> kPadBottom = {
    {"drawingToolButton", "Tools"},
    {"brushToolButton", "Brush"},
    {"newbrushButton", "Patterns"},
    {"coloredBrushButton", "Colour patterns"},
    {"eraserToolButton", "Eraser"},
    {"textToolButton", "Text"},
    {"textToolSettingsButton", "Font"},
    {"iconsButton", "Stickers"},
    {"TxtButton", "Captions"},
    {"efxButton", "Effects"},
    kFlex,
    {"color1Button", "Colour"},
    {"SwapColorButton", "Swap"},
    {"color2Button", "Fill colour"},
    {"ToolSizeButton", "Width"},
    {"TransparencyButton", "Opacity"},
};
// Phones keep the everyday controls in the bars; the rest sit behind "More".
const std::vector<Slot> kPhoneTop = {
    {"cancelButton", "Close"}, {"saveButton", "Save"}, kTitle, {"undoButton", "Undo"}, {"redoButton", "Redo"},
    {"layerButton", "Layers"}, {"moreButton", "More"},
};
const std::vector<Slot> kPhoneBottom = {
    {"drawingToolButton", "Tools"}, {"brushToolButton", "Brush"}, {"newbrushButton", "Patterns"},
    {"eraserToolButton", "Eraser"}, {"textToolButton", "Text"},   {"color1Button", "Colour"},
    {"ToolSizeButton", "Width"},    {"importButton", "Import"},   {"efxButton", "Effects"},
    {"resizeButton", "Move"},
};

constexpr double kPadButton = 44;
constexpr double kPadMargin = 6;
constexpr double kTitleMin = 96;
constexpr double kPadTitleWidth = 240;

// Lays a row out: fixed-width buttons, the title and flexible spaces share
// what is left. On phones the buttons share the width evenly with the title.
void layRow(CanvasLayout& l, Bar bar, const std::vector<Slot>& row, double width, bool pad) {
    const auto buttons = std::count_if(row.begin(), row.end(),
                                       [](const Slot& s) { return *s.name && QString(s.name) != "title"; });
    const auto flexes = std::count_if(row.begin(), row.end(), [](const Slot& s) { return !*s.name; });
    const bool hasTitle =
        std::any_of(row.begin(), row.end(), [](const Slot& s) { return QString(s.name) == "title"; });
    double button = kPadButton, margin = kPadMargin, title = hasTitle ? kPadTitleWidth : 0;
    if (!pad) {
        margin = 2;
        const double room = width - 2 * margin;
        button = hasTitle ? std::min(40.0, (room - kTitleMin) / double(buttons)) : room / double(buttons);
        title = hasTitle ? room - button * double(buttons) : 0;
    }
    const double used = 2 * margin + button * double(buttons) + title;
    const double flex = flexes ? std::max(0.0, (width - used) / double(flexes)) : 0;
    double x = margin;
    for (const Slot& s : row) {
        const QString name = s.name;
        if (name.isEmpty()) {
            x += flex;
        } else if (name == "title") {
            // Centred on the bar where there is room, as the load re-centres it.
            const double centred = (width - title) / 2;
            const double tx = pad ? std::max(x, centred) : x;
            l.titleButton = QRectF(tx, 7, title, 30);
            x += title;
        } else {
            l.items.push_back({name, s.label, bar, QRectF(x, 0, button, CanvasLayout::kToolbarHeight)});
            x += button;
        }
    }
}
} // namespace

CanvasLayout CanvasLayout::forScreen(QSizeF s, bool pad) {
    CanvasLayout l;
    l.screenSize = s;
    l.pad = pad;
    l.screen = QRectF(QPointF(0, 0), s);
    l.topToolbar = QRectF(0, 0, s.width(), kToolbarHeight);
    l.bottomToolbar = QRectF(0, s.height() - kToolbarHeight, s.width(), kToolbarHeight);
    l.touchView = QRectF(0, kToolbarHeight, s.width(), s.height() - 2 * kToolbarHeight);
    l.layerContainer =
        QRectF(-kContainerMarginX, kToolbarHeight - kContainerMarginY, s.width() + 2 * kContainerMarginX,
               s.height() - 2 * kToolbarHeight + 2 * kContainerMarginY);
    layRow(l, Bar::Top, pad ? kPadTop : kPhoneTop, s.width(), pad);
    layRow(l, Bar::Bottom, pad ? kPadBottom : kPhoneBottom, s.width(), pad);
    return l;
}

const CanvasLayout::Item* CanvasLayout::item(const QString& name) const {
    for (const Item& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}
