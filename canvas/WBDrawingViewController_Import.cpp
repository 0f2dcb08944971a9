/*
 * Brings a picture into the drawing from the camera, a photo file, a map snapshot or a premade
 * design. Menu choices are posted to the main queue. Pickers return a path or image, which
 * ImageImport turns into a Result, and acceptImport either alerts on failure or asks how to place
 * the picture. A placement names the tool layer first, then either draws the picture into the
 * active layer and records an undo step, or hands it to photoTool for tracing a destination
 * rectangle. Premade aspect fit sets premadeSquareSide and premadeSquareRatio, which
 * scaleImagePreserveRatioToSize then reads.
 */
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ImageImport.h"
#include "layers_io/ImportGeometry.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "tools/WBPhotoTool.h"

namespace {
constexpr const char* kImportPromptTitle = "What would you like to import?";
constexpr const char* kImportFromCamera = "Import from Camera";
constexpr const char* kImportPhoto = "Import Photo";
constexpr const char* kImportMap = "Import Map";
constexpr const char* kCancel = "Cancel";
constexpr const char* kPlacementTitle = "Import";
constexpr const char* kPlacementMessage = "How would you like to import the photo?";
constexpr const char* kFullSize = "Full Size";
constexpr const char* kAspectFit = "Full Size Aspect Fit";
constexpr const char* kTraceSize = "Trace Size";
constexpr const char* kTraceNotice = "Trace a destination rectangle";
constexpr const char* kMapSegue = "MapViewSegue";
constexpr const char* kDesignSegue = "DesignSegue";

// Built from VisibleDrawingRect's values at the moment of each call.
QRectF visibleDrawingRect() {
    using namespace VisibleDrawingRect;
    return QRectF(saveViewOriginX, saveViewOriginY, saveViewWidth, saveViewHeight);
}
} // namespace

// --- The import menu and pickers ----------------------------------------------

void WBDrawingViewController::importTapped() {
    showImportPrompt();
}

void WBDrawingViewController::showImportPrompt() {
    if (refuseWhileFilling())
        return;
    dismissCurrentPopover();
    QStringList buttons;
    // The camera button is listed only when a camera is available.
    if (DesktopServices::shared().cameraAvailable())
        buttons << kImportFromCamera;
    buttons << kImportPhoto << kImportMap << kCancel;
    // The choice runs after the menu has gone.
    Dialogs::shared().actionSheet(
        kImportPromptTitle, QString(), buttons, whileAliveWith<QString>([this](QString b) {
            // Each choice runs from the main queue after the sheet has gone, and only while the
            // canvas exists. Cancel does nothing.
            if (b == kImportFromCamera)
                MainQueue::post(whileAlive([this] { showCameraPrompt(); }));
            else if (b == kImportPhoto)
                MainQueue::post(whileAlive([this] { showPhotoPrompt(); }));
            else if (b == kImportMap)
                MainQueue::post(whileAlive([this] { performSegueWithIdentifier(kMapSegue); }));
        }));
}

void WBDrawingViewController::showPhotoPrompt() {
    DesktopServices::shared().pickPhotoFile(whileAliveWith<QString>([this](QString path) {
        // An empty path means the picker was cancelled.
        if (path.isEmpty())
            imagePickerControllerDidCancel();
        else
            importPhotoFromFile(path);
    }));
}

void WBDrawingViewController::showCameraPrompt() {
    DesktopServices::shared().capturePhoto(whileAliveWith<QImage>([this](QImage picture) {
        // A null picture means the capture was cancelled.
        if (picture.isNull())
            imagePickerControllerDidCancel();
        else
            importPhotoFromImage(picture, "The camera picture");
    }));
}

// Cancelling leaves the drawing untouched.
void WBDrawingViewController::imagePickerControllerDidCancel() {}

bool WBDrawingViewController::importPhotoFromFile(const QString& path) {
    return acceptImport(ImageImport::readFile(path));
}

bool WBDrawingViewController::importPhotoFromImage(const QImage& picture, const QString& name) {
    return acceptImport(ImageImport::fromImage(picture, name));
}

bool WBDrawingViewController::acceptImport(const ImageImport::Result& r) {
    // A failed read shows ImageImport's message, returns false and never reaches placement.
    if (!r.ok()) {
        Dialogs::shared().alert(ImageImport::kErrorTitle, r.error, {"OK"}, [](QString) {});
        return false;
    }
    imagePickerControllerDidFinishPickingMediaWithInfo(r.image);
    return true;
}

// --- Placing a photo --------------------------------------------------------

void WBDrawingViewController::imagePickerControllerDidFinishPickingMediaWithInfo(const Image& photo) {
    dismissCurrentPopover();
    askHowToPlace([this, photo](const QString& choice) {
        if (choice == kFullSize)
            placePhotoFullSize(photo);
        else if (choice == kAspectFit)
            placePhotoAspectFit(photo);
        else if (choice == kTraceSize)
            placePhotoTraceSize(photo);
    });
}

void WBDrawingViewController::askHowToPlace(std::function<void(const QString&)> place) {
    Dialogs::shared().actionSheet(kPlacementTitle, kPlacementMessage, {kFullSize, kAspectFit, kTraceSize},
                                  whileAliveWith<QString>([this, place = std::move(place)](QString choice) {
                                      // Filling is checked when the choice is made, not when the
                                      // sheet is shown. A refused choice places nothing.
                                      if (!refuseWhileFilling())
                                          place(choice);
                                  }));
}

Image WBDrawingViewController::scaleImageToSize(const Image& image, QSizeF size) {
    // Scales the picture against the visible drawing rectangle.
    return ImportGeometry::scaleImageToSize(image, size, visibleDrawingRect());
}

Image WBDrawingViewController::scaleImagePreserveRatioToSize(const Image& image, QSizeF size) const {
    // Reads premadeSquareSide and premadeSquareRatio, so they must be set before this is called.
    return ImportGeometry::drawImageInRect(
        image, size,
        ImportGeometry::preserveRatioRect(premadeSquareSide, premadeSquareRatio, visibleDrawingRect(),
                                          VisibleDrawingRect::touchCenterOffset, Screen::isPad()));
}

void WBDrawingViewController::replaceActiveLayerImage(const Image& image) {
    // With no active image view, nothing changes.
    if (auto view = activeImageView())
        view->setImage(image);
}

void WBDrawingViewController::placePhotoFullSize(const Image& photo) {
    photoToolLayerName();
    // The layer is named first, then its image is replaced, then the undo step is recorded.
    replaceActiveLayerImage(scaleImageToSize(photo, layerContainerView->frame().size()));
    addDrawingToUndoStack();
}

void WBDrawingViewController::placePhotoAspectFit(const Image& photo) {
    premaidToolLayerName();
    auto view = activeImageView();
    // With no active layer view, the photo is not placed and no undo step is recorded.
    if (!view)
        return;
    const QRectF rect = ImportGeometry::aspectFitRect(
        photo.size(), touchView->frame(), layerContainerView->frame(), visibleDrawingRect(), Screen::isPad());
    // The photo is drawn into the fit rectangle on a canvas the size of the layer view.
    replaceActiveLayerImage(ImportGeometry::drawImageInRect(photo, view->frame().size(), rect));
    addDrawingToUndoStack();
}

void WBDrawingViewController::placePhotoTraceSize(const Image& photo) {
    photoToolLayerName();
    startTracing(photo);
}

void WBDrawingViewController::mapViewControllerWasDismissed(bool confirmed, const Image& snapshot) {
    // Only a confirmed map snapshot is traced, and not while a fill is running.
    if (!confirmed || refuseWhileFilling())
        return;
    MapToolLayerName();
    startTracing(snapshot);
}

void WBDrawingViewController::startTracing(const Image& picture) {
    // Tracing leaves the layer image alone. photoTool holds the picture until a rectangle is
    // traced.
    photoTool->photo = picture;
    showInfoHUD(kTraceNotice);
    stateChanged();
}

void WBDrawingViewController::showInfoHUD(const QString& text) {
    Dialogs::shared().showHud(text, false);
}

// --- Premade designs --------------------------------------------------------

void WBDrawingViewController::openPremadeDesigns() {
    if (refuseWhileFilling())
        return;
    // Hidden again in viewControllerWasDismissed2, whether or not a design was picked.
    showBusyIndicator();
    performSegueWithIdentifier(kDesignSegue);
}

void WBDrawingViewController::viewControllerWasDismissed2(Button_ExampleViewController* picker, bool picked) {
    hideBusyIndicator();
    // Nothing is placed when the picker was cancelled or is absent.
    if (!picked || !picker)
        return;
    // The picture is read now, before the picker goes away.
    const Image picture = picker->imageOfBackground();
    dismissCurrentPopover();
    askHowToPlace([this, picture](const QString& choice) {
        if (choice == kFullSize)
            placePremadeFullSize(picture);
        else if (choice == kAspectFit)
            placePremadeAspectFit(picture);
        else if (choice == kTraceSize)
            placePremadeTraceSize(picture);
    });
}

void WBDrawingViewController::placePremadeFullSize(const Image& picture) {
    premaidToolLayerName();
    // The layer image is replaced here with no undo step recorded.
    replaceActiveLayerImage(scaleImageToSize(picture, layerContainerView->frame().size()));
    // Resize mode records the step when it ends.
    resizeTapped();
}

void WBDrawingViewController::placePremadeAspectFit(const Image& picture) {
    premaidToolLayerName();
    premadeSquareSide = touchView->frame().height();
    // A square side of 600 and a picture width of 1200 give a ratio of 0.5. A width of 0 gives 0
    // rather than dividing by zero.
    premadeSquareRatio = picture.size().width() > 0 ? premadeSquareSide / picture.size().width() : 0;
    replaceActiveLayerImage(scaleImagePreserveRatioToSize(picture, layerContainerView->frame().size()));
    // The placement is recorded before resize mode starts, which records its own step when it
    // ends.
    addDrawingToUndoStack();
    resizeTapped();
}

void WBDrawingViewController::placePremadeTraceSize(const Image& picture) {
    premaidToolLayerName();
    // Traced like a photo, but under the premade layer name.
    startTracing(picture);
}
