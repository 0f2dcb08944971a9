#pragma once
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class WBToolSettings;

// The base of every drawing tool and the whole contract with the canvas:
// begin (with the layer's view and the settings), moves, end, then the
// completion block once the result is in the layer.
//
// Double-buffered tools draw into a scratch view laid over the layer and
// shown at the stroke's opacity; the scratch is merged into the layer once,
// at the end. Other tools draw straight into the layer view.
//
// Per move, the base only touches the part of the image that changed: it
// remembers the area drawn since the last restore and puts back just that
// area from the snapshot, which gives the same pixels as replacing the whole
// image but keeps a move's cost independent of the layer size.
class WBDrawingTool {
public:
    using Completion = std::function<void()>;

    explicit WBDrawingTool(Completion completion); // initWithCompletion:
    virtual ~WBDrawingTool();
    WBDrawingTool(const WBDrawingTool&) = delete;
    WBDrawingTool& operator=(const WBDrawingTool&) = delete;

    virtual bool doubleBufferDrawing() const { return true; }
    virtual void touchBeganInImageViewWithSettings(const Touch& touch,
                                                   const std::shared_ptr<ImageView>& imageView,
                                                   WBToolSettings* settings);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);

    // Configures a painter opened on the drawing image: round cap, line
    // width, normal blend, stroke = primary colour, fill = secondary colour.
    virtual void setupImageContextForDrawing(QPainter& painter);
    // Merges the scratch view into the layer at the stroke's opacity.
    virtual void compositeDrawingImageView();

    bool isInStroke() const { return inStroke_; }
    // The area of the layer the current or last stroke may change (points); the tool paints nowhere else.
    QRectF strokeArea() const { return strokeArea_; }

    Image drawingSnapshot;
    std::shared_ptr<ImageView> drawingImageView;
    WBToolSettings* settings = nullptr; // not owned; outlives the stroke
    QString imageName;
    QString toolName;
    Completion completion;
    std::weak_ptr<ImageView> targetImageView;
    QPointF firstPoint;

protected:
    // Puts the snapshot back into the drawing image (the base move).
    void restoreSnapshot();
    // Puts the snapshot back within `area` (points) only, for a tool that redraws just there while
    // the rest stays as drawn. Returns the area put back, on whole pixels, or an empty one when the
    // drawing image is still to be made (the tool then redraws everything after restoreSnapshot).
    QRectF restoreSnapshotWithin(const QRectF& area);
    // Opens a painter on the drawing image (made at the screen's scale and
    // the view's size if it has none), clipped to `area` (points, rounded out
    // to whole pixels) and configured by setupImageContextForDrawing, runs
    // draw, and records the area as changed.
    void drawIntoDrawingImage(const QRectF& area, const std::function<void(QPainter&)>& draw);
    // The drawing image as it is now becomes the snapshot.
    void takeSnapshotOfDrawingImage();
    // Marks the whole drawing image as differing from the snapshot (after a
    // subclass replaced it wholesale).
    void markAllChanged();
    // Ends the stroke without a composite (used by tools that finish later).
    void finishStroke() { inStroke_ = false; }
    // Calls the completion block if there is one.
    void callCompletion();

    bool inStroke_ = false;

private:
    QRect pixelRectFor(const QRectF& points, const Image& image) const;
    // Copies the snapshot's pixels in `r` into the drawing image (transparent where there is none).
    void putBack(const QRect& r);
    // Records that `pixels` of the drawing image (of `imageSize`) were drawn on.
    void markTilesDrawn(const QRect& pixels, QSize imageSize);
    // The tiles drawn on, as runs along each row of tiles (pixels).
    std::vector<QRect> drawnRects() const;
    // Hands a scratch image, transparent outside the drawn tiles, back for the next stroke.
    void recycle(Image image) const;

    // The end of a stroke merges only the tiles of the drawing image drawn on.
    static constexpr int kTile = 64;

    QRectF changedSinceRestore_; // drawn since the snapshot was last put back
    QRectF strokeArea_;
    bool snapshotIsWorking_ = false; // drawingSnapshot shares the drawing image's pixels
    QSize tileGrid_;                 // tiles across and down; empty before the first drawing
    std::vector<std::uint8_t> drawnTiles_;
};
