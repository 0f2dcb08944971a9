/*
 * Implements the premade design picker's model. loadView fills one section with kDesignCount items
 * whose link and thumbnail names are numbered from 1. gridFor picks fixed geometry by device and
 * screen height; buttonFrame and heightForRowInSection use it to place two buttons per row.
 * buttonPressed maps a button tag back to an item, stores its link in imageName and tells the
 * delegate before dismiss runs. imageOfBackground loads that name and draws it over
 * mapViewFrameSize.
 */
#include "layers_io/Button_ExampleViewController.h"

#include "platform/ImageContext.h"
#include "platform/Resources.h"

#include <QtGui/QPainter>

// The tests run in order: H of 812 or more, or from 661 to 730, gets the wide grid; 731 to 811
// gets the scaled one; 561 to 660, or exactly 480, the narrow one. Every other height, pads
// included, gets the default.
Button_ExampleViewController::Grid Button_ExampleViewController::gridFor(bool pad, double H) {
    //               leftX rightX  s    h    yOffset rowStep yFactor
    if (pad)
        return {21, 173, 135, 150, 14, 149, 1};
    if (H >= 812 || (H > 660 && H <= 730))
        return {27, 199, 155, 170, 14, 169, 1};
    // With yFactor 1.2, row 2 sits at (164·2 + 8)·1.2 = 403.2.
    if (H > 730 && H < 812)
        return {22, 217, 180, 198, 8, 164, 1.2};
    if ((H > 560 && H <= 660) || H == 480)
        return {16, 168, 135, 150, 14, 149, 1};
    return {21, 173, 135, 150, 14, 149, 1};
}

void Button_ExampleViewController::loadView() {
    sections.clear();
    std::vector<Item> items;
    items.reserve(kDesignCount);
    for (int n = 1; n <= kDesignCount; ++n)
        items.push_back({QString(), QString(kDesignLink).arg(n), QString(kDesignThumbnail).arg(n)});
    sections.push_back(std::move(items));
}

double Button_ExampleViewController::heightForRowInSection(int section, bool pad, double H) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    // The whole section is one table row. Integer division gives 238 / 2 = 119 button rows, 150 ·
    // 119 = 17850 on a pad; an odd count would drop its last half row.
    return gridFor(pad, H).rowHeight * double(sections[std::size_t(section)].size() / 2);
}

QRectF Button_ExampleViewController::buttonFrame(int index, bool pad, double H) const {
    const Grid g = gridFor(pad, H);
    // Even indices go left and odd ones right: index 5 is in row 2 at rightX.
    const int r = index / 2;
    return QRectF(index % 2 == 0 ? g.leftX : g.rightX, g.yForRow(r), g.s, g.s);
}

int Button_ExampleViewController::tagFor(int section, int index) {
    // Joins the decimal digits: section 0 with index 37 gives "137", that is 137.
    return QString("%1%2").arg(section + 1).arg(index).toInt();
}

int Button_ExampleViewController::indexForTag(int tag) {
    // Drops the leading section digit 1: 17 → 7, 137 → 37, 1237 → 237.
    const int d = tag < 100 ? 10 : tag < 200 ? 100 : 1000;
    return tag % d;
}

void Button_ExampleViewController::buttonPressed(int tag) {
    // Set before the tag is checked, so even a tag that matches no button changes the image.
    mapViewImage = Resources::imageNamed(kPlaceholder);
    const int index = indexForTag(tag);
    if (sections.empty() || index < 0 || std::size_t(index) >= sections[0].size())
        return; // a tag no button of this grid carries
    imageName = sections[0][std::size_t(index)].link;
    // The delegate hears of the pick before the screen closes, as the delegate's contract says.
    if (delegate)
        delegate->viewControllerWasDismissed2(this, true);
    if (dismiss)
        dismiss();
}

void Button_ExampleViewController::cancelTapped() {
    if (delegate)
        delegate->viewControllerWasDismissed2(this, false);
    if (dismiss)
        dismiss();
}

Image Button_ExampleViewController::imageOfBackground() const {
    // Only names of the bundle, with their own type, are looked up.
    QString name = imageName;
    Image picture;
    // remove() strips every ".png" and then one is added back: "A12.png" stays "A12.png". A name
    // with neither suffix leaves the picture null.
    if (name.contains(".png"))
        picture = Resources::imageNamed(name.remove(".png") + ".png");
    else if (name.contains(".jpg"))
        picture = Resources::imageNamed(name.remove(".jpg") + ".jpg");
    // mapView shows the picture scaled to fill its frame; a missing file
    // gives a transparent picture of the frame's size.
    ImageContext ctx(mapViewFrameSize, false, 0);
    if (!ctx.isValid())
        return {};
    if (!picture.isNull())
        ctx.painter().drawImage(QRectF(QPointF(0, 0), mapViewFrameSize), picture.qimage(),
                                QRectF(QPointF(0, 0), QSizeF(picture.pixelSize())));
    return ctx.end();
}
