#include "layers_io/ImportGeometry.h"
#include "tests/layers_io/ImportHarness.h"
#include "tools/WBPhotoTool.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {

// Rounds a placement rectangle to the pixels it covers at scale 1 (an edge
// that covers half a pixel or more counts).
QRect coveredPixels(QRectF r) {
    const int x0 = int(std::floor(r.left() + 0.5)), y0 = int(std::floor(r.top() + 0.5));
    const int x1 = int(std::floor(r.right() + 0.5)), y1 = int(std::floor(r.bottom() + 0.5));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

struct PlacementCase {
    Profile profile;
    QString button;
    QRectF expected; // in layer points (scale 1)
    QString layerName;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// A 4000 x 3000 photo placed with each choice on a phone and a tablet: the
// layer keeps the container's size and holds the photo in exactly the
// expected rectangle, on a new top layer, with one undo step.
TEST_P(Placement, PutsThePhotoInTheExpectedRectangle) {
    const PlacementCase& c = GetParam();
    ImportHarness ih(c.profile);
    WBDrawingViewController& canvas = ih.canvas();
    const int pushes = ih.h->pushes();
    canvas.imagePickerControllerDidFinishPickingMediaWithInfo(solidPicture(QSize(4000, 3000), Qt::red));
    EXPECT_EQ(ih.lastAlertTitle(), "Import");
    EXPECT_EQ(ih.dialogs->shown().back().message, "How would you like to import the photo?");
    EXPECT_EQ(ih.lastButtons(), QStringList({"Full Size", "Full Size Aspect Fit", "Trace Size"}));
    ih.answer(c.button);

    ASSERT_EQ(canvas.layers.size(), 2u);
    EXPECT_EQ(canvas.layers[0]->layerName, c.layerName);
    EXPECT_EQ(canvas.activeLayerIndex, 0u);
    const Image layer = ih.h->layerImage(0);
    EXPECT_EQ(QSizeF(layer.pixelSize()), canvas.layerContainerView->bounds().size());
    EXPECT_EQ(opaqueBounds(layer), coveredPixels(c.expected));
    EXPECT_EQ(ih.h->pushes(), pushes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    PhoneAndTablet, Placement,
    ::testing::Values(
        // Phone: visible rectangle (250, 200, 375, 579); band (0, 44, 375, 579);
        // container at (-250, -156).
        PlacementCase{kPhone, "Full Size", QRectF(250, 200, 375, 579), "Design Layer #1"},
        // s = 375 / 4000 = 0.09375: 375 x 281.25 centred on the band's centre (489.5 in the layer).
        PlacementCase{kPhone, "Full Size Aspect Fit", QRectF(250, 489.5 - 140.625, 375, 281.25),
                      "Premaid Design Layer #1"},
        // Tablet: visible rectangle (250, 199, 1024, 681); band (0, 44, 1024, 680).
        PlacementCase{kTablet, "Full Size", QRectF(250, 199, 1024, 681), "Design Layer #1"},
        // s = 680 / 3000: 906.67 x 680 centred horizontally on the band (762 in the layer).
        PlacementCase{kTablet, "Full Size Aspect Fit",
                      QRectF(762 - 4000 * (680.0 / 3000) / 2, 199, 4000 * (680.0 / 3000), 680),
                      "Premaid Design Layer #1"}),
    [](const auto& info) {
        return QString("%1_%2")
            .arg(info.param.profile.pad ? "tablet" : "phone", info.param.button)
            .remove(' ')
            .toStdString();
    });

TEST(ImportGeometry, AspectFitRectanglesFollowTheBand) {
    // The geometry on its own, with the example of a 375-point-wide phone band.
    const QRectF visible(250, 200, 375, 500);
    const QRectF phone = ImportGeometry::aspectFitRect(QSizeF(4000, 3000), QRectF(0, 44, 375, 500),
                                                       QRectF(-250, -156, 875, 900), visible, false);
    EXPECT_DOUBLE_EQ(phone.width(), 375);
    EXPECT_DOUBLE_EQ(phone.height(), 281.25);
    EXPECT_DOUBLE_EQ(phone.x(), 250);
    EXPECT_DOUBLE_EQ(phone.center().y(), 294 + 156);
    // Premade squares: the band's height on tablets, the picture's width on phones.
    EXPECT_EQ(ImportGeometry::preserveRatioRect(680, 680.0 / 512, visible, 762, true),
              QRectF(422, 200, 680, 680));
    EXPECT_EQ(ImportGeometry::preserveRatioRect(579, 579.0 / 512, visible, 489.5, false),
              QRectF(250, 489.5 - 256, 512, 512));
    // A picture without pixels has no place.
    EXPECT_TRUE(
        ImportGeometry::aspectFitRect(QSizeF(0, 10), QRectF(0, 44, 375, 500), QRectF(), visible, false)
            .isNull());
}

// The active layer is not the top one: every placement overwrites it and no
// layer is added.
TEST(Import, IntoALowerLayerOverwritesIt) {
    for (const char* button : {"Full Size", "Full Size Aspect Fit"}) {
        ImportHarness ih(kPhone);
        WBDrawingViewController& canvas = ih.canvas();
        canvas.addNewLayer();
        canvas.activeLayerIndex = 1;
        canvas.imagePickerControllerDidFinishPickingMediaWithInfo(solidPicture(QSize(40, 30), Qt::blue));
        ih.answer(button);
        EXPECT_EQ(canvas.layers.size(), 2u) << button;
        EXPECT_TRUE(opaqueBounds(ih.h->layerImage(0)).isNull()) << button;
        EXPECT_FALSE(opaqueBounds(ih.h->layerImage(1)).isNull()) << button;
    }
}

// "Trace Size": the notice shows, no pixel changes and no step is pushed
// until the drag; the drag places the photo once, with one step.
TEST(Import, TraceSizeWaitsForTheDrag) {
    ImportHarness ih(kTablet);
    WBDrawingViewController& canvas = ih.canvas();
    const int pushes = ih.h->pushes();
    canvas.imagePickerControllerDidFinishPickingMediaWithInfo(solidPicture(QSize(40, 30), Qt::green));
    ih.answer("Trace Size");
    EXPECT_TRUE(canvas.tracingPhotoDestination());
    EXPECT_TRUE(ih.dialogs->hudVisible());
    EXPECT_EQ(ih.dialogs->hudText(), "Trace a destination rectangle");
    ASSERT_EQ(canvas.layers.size(), 2u);
    EXPECT_EQ(canvas.layers[0]->layerName, "Design Layer #1");
    EXPECT_TRUE(opaqueBounds(ih.h->layerImage(0)).isNull());
    EXPECT_EQ(ih.h->pushes(), pushes);

    // The photo lands in the rectangle of the last move, traced in any direction.
    ih.h->stroke({QPointF(300, 300), QPointF(250, 250), QPointF(200, 200), QPointF(200, 200)});
    EXPECT_FALSE(canvas.tracingPhotoDestination());
    EXPECT_FALSE(ih.dialogs->hudVisible());
    EXPECT_EQ(ih.h->pushes(), pushes + 1);
    const QPoint a = layerPixel(canvas, QPointF(200, 200)), b = layerPixel(canvas, QPointF(300, 300));
    EXPECT_EQ(opaqueBounds(ih.h->layerImage(0)), QRect(a, b - QPoint(1, 1)));
}

// The map screen's answer: cancelled changes nothing; confirmed, its snapshot is traced like a photo
// into a map layer.
TEST(Import, MapSnapshotIsTracedIntoAMapLayer) {
    ImportHarness ih(kTablet);
    WBDrawingViewController& canvas = ih.canvas();
    const int pushes = ih.h->pushes();
    canvas.mapViewControllerWasDismissed(false, solidPicture(QSize(40, 30), Qt::blue));
    EXPECT_FALSE(canvas.tracingPhotoDestination());
    EXPECT_FALSE(ih.dialogs->hudVisible());
    EXPECT_EQ(canvas.layers.size(), 1u);

    canvas.mapViewControllerWasDismissed(true, solidPicture(QSize(40, 30), Qt::blue));
    EXPECT_TRUE(canvas.tracingPhotoDestination());
    EXPECT_EQ(ih.dialogs->hudText(), "Trace a destination rectangle");
    EXPECT_EQ(ih.h->pushes(), pushes);
    ih.h->stroke({QPointF(200, 200), QPointF(260, 240), QPointF(300, 300), QPointF(300, 300)});
    ASSERT_EQ(canvas.layers.size(), 2u);
    EXPECT_TRUE(canvas.layers[0]->layerName.startsWith("Map Layer #"))
        << canvas.layers[0]->layerName.toStdString();
    const QPoint a = layerPixel(canvas, QPointF(200, 200)), b = layerPixel(canvas, QPointF(300, 300));
    EXPECT_EQ(opaqueBounds(ih.h->layerImage(0)), QRect(a, b - QPoint(1, 1)));
    EXPECT_EQ(ih.h->pushes(), pushes + 1);
}

// The import menu lists the camera only when one exists; the photo entry
// opens the picker and a cancel there changes nothing.
TEST(Import, MenuAndPicker) {
    for (bool camera : {false, true}) {
        ImportHarness ih(kTablet);
        ih.services->hasCamera = camera;
        ih.canvas().showImportPrompt();
        EXPECT_EQ(ih.lastAlertTitle(), "What would you like to import?");
        QStringList expected{"Import Photo", "Import Map", "Cancel"};
        if (camera)
            expected.prepend("Import from Camera");
        EXPECT_EQ(ih.lastButtons(), expected);
        const auto before = ih.h->stack();
        ih.answer(camera ? "Import from Camera" : "Import Photo");
        EXPECT_EQ(ih.services->cameraShown + ih.services->photoPickerShown, 1);
        EXPECT_EQ(ih.h->stack(), before);
        EXPECT_EQ(ih.lastAlertTitle(), "What would you like to import?")
            << "nothing more is asked after a cancel";
    }
}

// A picked file goes through the same checks and placement.
TEST(Import, PickedFileIsPlacedAndABadOneIsRefused) {
    ImportHarness ih(kPhone);
    const QString good = ih.h->env.documents() + "/../good.png";
    ASSERT_TRUE(solidPicture(QSize(20, 10), Qt::red).qimage().save(good));
    ih.services->photoPath = good;
    ih.canvas().showPhotoPrompt();
    EXPECT_EQ(ih.lastAlertTitle(), "Import");
    ih.answer("Full Size");
    EXPECT_EQ(opaqueBounds(ih.h->layerImage(0)), QRect(250, 200, 375, 579));

    const QString bad = ih.h->env.documents() + "/../bad.png";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG\r\n\x1a\n broken");
    f.close();
    const auto before = ih.h->stack();
    ih.services->photoPath = bad;
    ih.canvas().showPhotoPrompt();
    EXPECT_EQ(ih.lastAlertTitle(), "Cannot Import Picture");
    EXPECT_EQ(ih.h->stack(), before);
}

} // namespace
