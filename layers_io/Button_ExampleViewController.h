#pragma once
// The grid record is shared with the brush pattern picker (header only).
#include "panels/Item.h"
#include "platform/Image.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <functional>
#include <vector>

class Button_ExampleViewController;

// How the premade design picker reports to its opener (the canvas).
class Button_ExampleViewControllerDelegate {
public:
    virtual ~Button_ExampleViewControllerDelegate() = default;
    // YES when a design was picked, NO on cancel; sent before the picker closes.
    virtual void viewControllerWasDismissed2(Button_ExampleViewController* picker, bool picked) = 0;
    virtual void viewControllerWasDismissedLater(Button_ExampleViewController*, bool) {}
};

// The premade design picker's model: the catalogue, the grid geometry for a
// device, the tags of the grid buttons and the picked design's picture. A
// widget (layers_io/ui/PremadePickerWidget) shows it.
class Button_ExampleViewController {
public:
    static constexpr int kDesignCount = 238;
    static constexpr const char* kDesignLink = "A%1.jpg";
    static constexpr const char* kDesignThumbnail = "%1.jpg";
    static constexpr const char* kPlaceholder = "1.jpg";
    static constexpr const char* kCellIdentifier = "hlCellID";
    // The picture handed to the canvas is this many points square.
    static constexpr double kPictureSide = 512;

    // Grid metrics of one device class.
    struct Grid {
        double leftX = 0;
        double rightX = 0;
        double s = 0;         // button side
        double rowHeight = 0; // h
        double yOffset = 0;   // y = (rowStep * r + yOffset) * yFactor
        double rowStep = 0;
        double yFactor = 1;
        double yForRow(int r) const { return (rowStep * r + yOffset) * yFactor; }
    };
    static Grid gridFor(bool pad, double screenHeight);

    // Builds the catalogue (one section of 238 items).
    void loadView();
    int numberOfSections() const { return int(sections.size()); }
    int numberOfRowsInSection(int) const { return 1; }
    double heightForRowInSection(int section, bool pad, double screenHeight) const;
    // Frame and tag of item i's button in the grid.
    QRectF buttonFrame(int index, bool pad, double screenHeight) const;
    static int tagFor(int section, int index);
    static int indexForTag(int tag);

    void buttonPressed(int tag);
    void cancelTapped();
    Image imageOfBackground() const;

    std::vector<std::vector<Item>> sections;
    QString imageName;
    Button_ExampleViewControllerDelegate* delegate = nullptr;
    // What mapView shows; its frame size is the size of the picture handed over.
    Image mapViewImage;
    QSizeF mapViewFrameSize{kPictureSide, kPictureSide};
    // Closes the screen (the widget sets this).
    std::function<void()> dismiss;
};
