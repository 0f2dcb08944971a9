/*
 * Turns a file into a new design folder. An OpenRaster file is read with its layers, and any other
 * picture becomes a one-layer document. The picture is then placed, at a chosen scale, into a
 * layer area worked out from a Layout taken earlier from the canvas. The placed design is
 * flattened and written under a fresh id. Because the layout is captured beforehand, importFile
 * needs no canvas.
 */
#include "canvas/DesignImport.h"

#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "document/OpenRaster.h"
#include "document/OpenRasterImport.h"
#include "layers_io/ImageImport.h"
#include "platform/Uuid.h"

#include <QtCore/QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kUnreadable = "\"%1\" cannot be imported: %2.";
constexpr const char* kNotWritten = "The new design could not be saved.";

// A failed read gives back a document with ok false and the reader's error. On success the pixels
// are premultiplied ARGB at device pixel ratio 1, so the document's size is their pixel size.
OpenRaster::Document pictureAsDocument(const QString& path) {
    OpenRaster::Document d;
    const ImageImport::Result r = ImageImport::readFile(path);
    if (!r.ok()) {
        d.error = r.error;
        return d;
    }
    QImage pixels = r.image.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1);
    d.ok = true;
    d.size = pixels.size();
    d.layers.push_back({QFileInfo(path).completeBaseName(), true, 0, Image(std::move(pixels))});
    return d;
}

// Each value is floored on its own, not derived from floored edges: (10.5, 0, 20.7, 5) at scale 2
// gives (21, 0, 41, 10).
QRect scaled(const QRectF& points, double scale) {
    return QRect(int(std::floor(points.x() * scale)), int(std::floor(points.y() * scale)),
                 int(std::floor(points.width() * scale)), int(std::floor(points.height() * scale)));
}
} // namespace

namespace DesignImport {

bool isOpenRaster(const QString& path) {
    return QFileInfo(path).suffix().compare(OpenRaster::kSuffix, Qt::CaseInsensitive) == 0;
}

Layout Layout::of(const WBDrawingViewController& canvas) {
    using namespace VisibleDrawingRect;
    const FlattenGeometry shown = canvas.flattenGeometry();
    // The flat rectangle is the crop in pixels divided by the shown scale, which brings it back to
    // points.
    return {canvas.layerContainerView->bounds().size(),
            QRectF(saveViewOriginX, saveViewOriginY, saveViewWidth, saveViewHeight),
            QRectF(QPointF(shown.cropPixels.topLeft()) / shown.scale,
                   QSizeF(shown.cropPixels.size()) / shown.scale)};
}

Result importFile(const QString& path, const Layout& layout) {
    Result r;
    const QString shown = QFileInfo(path).fileName();
    OpenRaster::Document picture;
    // Only the OpenRaster reader's error is wrapped with the file name; the picture reader's error
    // is passed on as it is.
    if (isOpenRaster(path)) {
        picture = OpenRaster::readFile(path);
        if (!picture.ok) {
            r.error = QString(kUnreadable).arg(shown, picture.error);
            return r;
        }
    } else {
        picture = pictureAsDocument(path);
        if (!picture.ok) {
            r.error = picture.error;
            return r;
        }
    }

    const QSizeF container = layout.container;
    const QRectF visiblePoints = layout.visible;
    const QSize c = picture.size;
    // A picture of a design's own shape (what an OpenRaster export of a design
    // is) becomes the whole layer area again, whatever the rounding.
    const double designScale = c.width() / container.width();
    const QSize designShaped = pixelSizeFor(container, designScale);
    // A picture is taken whole only when three things hold: its width ratio is between 1 and
    // kMaxScale, and pixelSizeFor at that ratio is within one pixel of it in each direction. For
    // example, a picture 3048 pixels wide over a container 1524 points wide has ratio 2.
    const bool whole = designScale >= 1 && designScale <= kMaxScale &&
                       std::abs(designShaped.width() - c.width()) <= 1 &&
                       std::abs(designShaped.height() - c.height()) <= 1;
    // Any other picture is shown in the visible drawing area, at the smallest
    // scale at which that area holds it.
    const double scale =
        whole ? designScale
              : std::clamp(std::max(c.width() / visiblePoints.width(), c.height() / visiblePoints.height()),
                           1.0, kMaxScale);
    const QSize pixels = whole ? c : pixelSizeFor(container, scale);
    // A whole picture fills the layer area from the origin; any other picture goes into the
    // visible rectangle converted to pixels at the chosen scale.
    const QRect area = whole ? QRect(QPoint(0, 0), pixels) : scaled(visiblePoints, scale);
    OpenRasterImport::Result placed = OpenRasterImport::placeInDesign(picture, pixels, area, scale);
    placed.design.title = QFileInfo(path).completeBaseName();

    const FlattenGeometry geometry{container, scale, scaled(layout.flat, scale)};
    r.drawingID = Uuid::makeString();
    if (!DrawingFolder::write(DrawingFolder::directoryFor(r.drawingID), placed.design,
                              flattenDrawing(placed.design, geometry))) {
        // A failed write removes the folder and clears the id, so a failed Result never names a
        // folder.
        DrawingFolder::removeFolder(DrawingFolder::directoryFor(r.drawingID));
        r.drawingID.clear();
        r.error = kNotWritten;
        return r;
    }
    r.ok = true;
    r.notices = placed.notices;
    return r;
}

} // namespace DesignImport
