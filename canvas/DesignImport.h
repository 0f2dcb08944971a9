#pragma once
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

class WBDrawingViewController;

// A new design from a file: an OpenRaster picture keeps its layers (names,
// visibility, transparency); any picture the photo import reads becomes a
// design of one layer. A picture of the shape of the canvas's layer container
// (a design written out as OpenRaster) fills it again, pixel for pixel. Any
// other is centred in the visible drawing area, at the smallest scale from 1
// to 4 at which that area holds it; a larger one is fitted into the area, as a
// photo import is, with a notice.
// Shared by the import menu and the headless `posterly import` command.
namespace DesignImport {
inline constexpr const char* kErrorTitle = "Cannot Import";
inline constexpr double kMaxScale = 4;

// An .ora file by its name.
bool isOpenRaster(const QString& path);

struct Result {
    bool ok = false;
    QString drawingID;   // the new design's folder name under "drawings"
    QStringList notices; // what was changed on the way in, for the user
    QString error;       // why nothing was written
};
// Where a design lies on the canvas, in points: taken on the user-interface
// thread, so the import itself can run on any thread.
struct Layout {
    QSizeF container; // the layer container, which every layer picture covers
    QRectF visible;   // the visible drawing rectangle in it
    QRectF flat;      // the part "flat.png" shows
    // From a canvas after setSizeSaveView.
    static Layout of(const WBDrawingViewController& canvas);
};
// Writes nothing unless the whole file could be read.
Result importFile(const QString& path, const Layout& layout);
} // namespace DesignImport
