/*
 * Checks the premade design catalogue: its items and their file names, how button tags map to item
 * indexes, the grid layout per device, and that every design and preview picture can be loaded. A
 * Recorder logs each dismissal report, true for a pick and false for a cancel. The placement tests
 * put a picker in front of a canvas harness: a pick raises the "Import" alert, and the chosen
 * answer decides where the design lands and whether resize mode follows.
 */
#include "layers_io/Button_ExampleViewController.h"
#include "platform/Resources.h"
#include "tests/layers_io/ImportHarness.h"

#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

namespace {

struct Recorder : Button_ExampleViewControllerDelegate {
    // One entry per dismissal, in order: true after a pick, false after a cancel.
    std::vector<bool> reports;
    void viewControllerWasDismissed2(Button_ExampleViewController*, bool picked) override {
        reports.push_back(picked);
    }
};

TEST(PremadeCatalogue, ItemsTagsAndPicks) {
    Button_ExampleViewController picker;
    picker.loadView();
    ASSERT_EQ(picker.numberOfSections(), 1);
    // 238 items in one section, named A1.jpg to A238.jpg, with previews named 1.jpg onward.
    ASSERT_EQ(picker.sections[0].size(), 238u);
    EXPECT_EQ(picker.sections[0][0].link, "A1.jpg");
    EXPECT_EQ(picker.sections[0][0].image, "1.jpg");
    EXPECT_EQ(picker.sections[0][237].link, "A238.jpg");
    EXPECT_TRUE(picker.sections[0][5].title.isEmpty());

    struct Case {
        int index, tag;
        const char* link;
    } cases[] = {{0, 10, "A1.jpg"},     {9, 19, "A10.jpg"},      {12, 112, "A13.jpg"},
                 {99, 199, "A100.jpg"}, {100, 1100, "A101.jpg"}, {237, 1237, "A238.jpg"}};
    Recorder rec;
    picker.delegate = &rec;
    int dismissed = 0;
    // Every pick and the cancel must each close the picker once: six picks plus one cancel make 7.
    picker.dismiss = [&] { ++dismissed; };
    for (const Case& c : cases) {
        EXPECT_EQ(Button_ExampleViewController::tagFor(0, c.index), c.tag);
        EXPECT_EQ(Button_ExampleViewController::indexForTag(c.tag), c.index);
        picker.buttonPressed(c.tag);
        EXPECT_EQ(picker.imageName, c.link);
    }
    picker.cancelTapped();
    EXPECT_EQ(rec.reports, std::vector<bool>({true, true, true, true, true, true, false}));
    EXPECT_EQ(dismissed, 7);
}

TEST(PremadeCatalogue, GridGeometryPerDevice) {
    Button_ExampleViewController picker;
    picker.loadView();
    struct Case {
        bool pad;
        double H;
        QRectF item0, item3;
        double rowHeight;
    } cases[] = {
        {true, 1024, QRectF(21, 14, 135, 135), QRectF(173, 163, 135, 135), 150 * 119},
        {false, 812, QRectF(27, 14, 155, 155), QRectF(199, 183, 155, 155), 170 * 119},
        {false, 736, QRectF(22, 8 * 1.2, 180, 180), QRectF(217, 172 * 1.2, 180, 180), 198 * 119},
        {false, 667, QRectF(27, 14, 155, 155), QRectF(199, 183, 155, 155), 20230},
        {false, 568, QRectF(16, 14, 135, 135), QRectF(168, 163, 135, 135), 150 * 119},
        {false, 480, QRectF(16, 14, 135, 135), QRectF(168, 163, 135, 135), 150 * 119},
        {false, 500, QRectF(21, 14, 135, 135), QRectF(173, 163, 135, 135), 150 * 119},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picker.buttonFrame(0, c.pad, c.H), c.item0) << c.H;
        EXPECT_EQ(picker.buttonFrame(3, c.pad, c.H), c.item3) << c.H;
        EXPECT_DOUBLE_EQ(picker.heightForRowInSection(0, c.pad, c.H), c.rowHeight) << c.H;
    }
}

// Every design and preview is generated, decodes and has the expected size.
TEST(PremadeCatalogue, GeneratedPicturesExist) {
    // Designs A1 to A238 must load at 512 x 512 and previews 1 to 238 at 180 x 180.
    for (int n = 1; n <= 238; ++n) {
        const Image design = Resources::imageNamed(QString("A%1.jpg").arg(n));
        const Image preview = Resources::imageNamed(QString("%1.jpg").arg(n));
        ASSERT_FALSE(design.isNull()) << n;
        ASSERT_FALSE(preview.isNull()) << n;
        EXPECT_EQ(design.pixelSize(), QSize(512, 512)) << n;
        EXPECT_EQ(preview.pixelSize(), QSize(180, 180)) << n;
    }
    // Neighbouring designs differ.
    EXPECT_FALSE(Resources::imageNamed("A1.jpg").pixelsEqual(Resources::imageNamed("A2.jpg")));
}

// A pick asks how to place the design; each choice names the layer as a
// premade design; "Full Size" and "Full Size Aspect Fit" end in resize mode.
TEST(PremadePlacement, ChoicesPlaceTheDesign) {
    struct Case {
        Profile profile;
        const char* button;
        bool resizeMode;
        QRect expected; // opaque pixels of the layer
    } cases[] = {
        {kTablet, "Full Size", true, QRect(250, 199, 1024, 681)},
        {kPhone, "Full Size", true, QRect(250, 200, 375, 579)},
        // Tablet square: the band's height (680) centred on the touch centre offset (762).
        {kTablet, "Full Size Aspect Fit", true, QRect(422, 199, 680, 680)},
        // Phone square: the picture's width (512) centred on the offset (489.5).
        {kPhone, "Full Size Aspect Fit", true, QRect(250, 234, 512, 512)},
        {kTablet, "Trace Size", false, QRect()},
    };
    for (const Case& c : cases) {
        ImportHarness ih(c.profile);
        WBDrawingViewController& canvas = ih.canvas();
        // Done before the pick, because the aspect-fit squares are centred on 762 on the tablet
        // and 489.5 on the phone.
        canvas.setUpCenterOfView();
        Button_ExampleViewController picker;
        picker.loadView();
        picker.delegate = &canvas;
        // Item 4 in section 0 is A5.jpg.
        picker.buttonPressed(Button_ExampleViewController::tagFor(0, 4));
        EXPECT_EQ(picker.imageName, "A5.jpg");
        EXPECT_EQ(ih.lastAlertTitle(), "Import");
        ih.answer(c.button);
        ASSERT_EQ(canvas.layers.size(), 2u) << c.button;
        EXPECT_EQ(canvas.layers[0]->layerName, "Premaid Design Layer #1") << c.button;
        EXPECT_EQ(canvas.isResizeModeOn(), c.resizeMode) << c.button;
        // For the cases that end in resize mode, that mode is switched off before the pixels are
        // read.
        if (c.resizeMode)
            canvas.resizeTapped();
        // Only pixels with alpha 200 or more count, so the phone square, whose top edge is at
        // 489.5 - 256 = 233.5, starts at row 234.
        EXPECT_EQ(opaqueBounds(ih.h->layerImage(0), 200), c.expected) << c.profile.name << " " << c.button;
        EXPECT_EQ(canvas.tracingPhotoDestination(), !c.resizeMode);
    }
}

TEST(PremadePlacement, CancelShowsNothingAndAMissingPictureIsTransparent) {
    ImportHarness ih(kTablet);
    Button_ExampleViewController picker;
    picker.loadView();
    picker.delegate = &ih.canvas();
    const auto shown = ih.dialogs->shown().size();
    // A cancel raises no alert.
    picker.cancelTapped();
    EXPECT_EQ(ih.dialogs->shown().size(), shown);

    picker.imageName = "A999.jpg";
    const Image none = picker.imageOfBackground();
    // An unknown name still yields a 512 x 512 picture with no pixel above alpha 0.
    EXPECT_EQ(none.size(), QSizeF(512, 512));
    EXPECT_TRUE(opaqueBounds(none, 1).isNull());
    // A name that points outside the picture folder also yields nothing opaque.
    picker.imageName = "../../etc/passwd.jpg";
    EXPECT_TRUE(opaqueBounds(picker.imageOfBackground(), 1).isNull());
}

} // namespace
