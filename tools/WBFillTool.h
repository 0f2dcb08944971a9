#pragma once
#include "platform/Color.h"
#include "tools/FloodFill.h"
#include "tools/WBDrawingTool.h"

#include <QtCore/QString>
#include <deque>
#include <memory>

// The bucket: when the touch ends, the area of similar colour around the
// touched pixel of the layer takes the primary colour (FloodFill). It works
// on the layer itself, not on a scratch view.
//
// The pixel work runs in the background under a busy notice, on a snapshot
// of the layer image. Back on the user-interface thread the result is put in
// the layer only if the layer still holds the very image the fill started
// from; then the notice goes and the completion block runs. A fill whose
// layer changed meanwhile is dropped, and its completion block is not called
// (nothing was committed).
//
// A tap while a fill is computing is queued: fills run one after another,
// each on the result of the one before, and every applied fill calls the
// completion block once. The notice stays up until the queue is empty.
// isFilling() lets the canvas refuse other changes to the design meanwhile.
//
// A layer without an image is filled completely on the spot (no background
// work, no notice) once its turn in the queue comes; with nothing queued
// that is before touchEnded returns.
class WBFillTool : public WBDrawingTool {
public:
    // Shown while a fill computes; also what the canvas can show when it
    // refuses a change because a fill is running.
    inline static const QString kFillingNotice =
        QStringLiteral("Filling... The design can be changed again when the fill is done.");

    // On unless set off: the fill also takes the smoothed rim of the edge it stops at.
    inline static const QString kGrowRimKey = QStringLiteral("FillGrowsIntoEdges");
    static FloodFill::Options optionsFromUserDefaults();

    using WBDrawingTool::WBDrawingTool;
    ~WBFillTool() override;

    bool doubleBufferDrawing() const override { return false; }
    void touchEnded(const Touch& touch) override;

    // True from a tap until its fill (and every queued one) has been applied
    // or dropped.
    bool isFilling() const { return running_ || !queue_.empty(); }

private:
    struct Job {
        std::weak_ptr<ImageView> layer;
        QPointF point; // layer-view points
        Color color;
        int transparency = 0;
        FloodFill::Options options;
    };

    void startNextFill();
    void finishFill(const Job& job, const Image& source, const Image& result);

    std::deque<Job> queue_;
    bool running_ = false;
    bool noticeShown_ = false;
    // Lets results that arrive after the tool is gone find out.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
