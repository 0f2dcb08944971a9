/*
 * Queues a bucket fill for each ended stroke and runs the queue one job at a time. touchEnded puts
 * the layer, point, colour, transparency and options into a Job. startNextFill fills a layer
 * without an image at once; otherwise it sends the layer's current image to the background queue
 * and returns with running_ set. finishFill applies the result only if the layer still holds that
 * image, then calls startNextFill again.
 */
#include "tools/WBFillTool.h"

#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tools/FloodFill.h"
#include "tools/WBToolSettings.h"

FloodFill::Options WBFillTool::optionsFromUserDefaults() {
    const UserDefaults& d = UserDefaults::standard();
    FloodFill::Options o;
    // A missing key counts as on; only a stored false turns the rim off.
    o.growRim = !d.hasKey(kGrowRimKey) || d.boolForKey(kGrowRimKey);
    return o;
}

WBFillTool::~WBFillTool() {
    // The notice can still be up if the tool goes while a fill is computing.
    if (noticeShown_)
        Dialogs::shared().hideHud();
}

void WBFillTool::touchEnded(const Touch& touch) {
    if (!inStroke_)
        return;
    drawingSnapshot = Image();
    finishStroke();
    auto layer = targetImageView.lock();
    if (!layer || !settings)
        return;
    // Everything the fill needs is read now: the settings may change before a queued fill runs.
    queue_.push_back(
        {layer, touch.locationInView(layer.get()), settings->primaryColor, settings->transparency,
         optionsFromUserDefaults()});
    // While a fill runs, the new job waits; finishFill starts it after the running one.
    if (!running_)
        startNextFill();
}

void WBFillTool::startNextFill() {
    // A completion block may end the tool; this weak copy expiring shows that, and then no member
    // is touched.
    const std::weak_ptr<int> alive = alive_;
    while (!queue_.empty()) {
        const Job job = queue_.front();
        queue_.pop_front();
        const auto layer = job.layer.lock();
        if (!layer)
            continue;
        if (layer->image().isNull()) {
            layer->setImage(
                FloodFill::fillEmptyLayer(layer->bounds().size(), Screen::mainScale(), job.color));
            callCompletion();
            if (alive.expired())
                return;
            continue;
        }
        if (!noticeShown_) {
            Dialogs::shared().showHud(kFillingNotice, true);
            noticeShown_ = true;
        }
        running_ = true;
        const Image source = layer->image(); // shares the pixels; any later change to the layer detaches
        const QSizeF viewSize = layer->bounds().size();
        BackgroundQueue::post([this, alive, job, source, viewSize] {
            const Image result =
                FloodFill::floodFillAtPoint(source, job.point, viewSize, job.color, job.transparency, job.options);
            MainQueue::post([this, alive, job, source, result] {
                if (!alive.expired())
                    finishFill(job, source, result);
            });
        });
        return;
    }
    // Reached only when the queue runs dry without starting a background fill, for instance after
    // imageless or vanished layers.
    if (noticeShown_) {
        Dialogs::shared().hideHud();
        noticeShown_ = false;
    }
}

void WBFillTool::finishFill(const Job& job, const Image& source, const Image& result) {
    running_ = false;
    const auto layer = job.layer.lock();
    // Another change reached the layer while the fill computed: writing the
    // result would undo it, so the fill is dropped.
    if (layer && layer->image().qimage().cacheKey() == source.qimage().cacheKey()) {
        layer->setImage(result);
        if (queue_.empty()) {
            Dialogs::shared().hideHud();
            noticeShown_ = false;
        }
        const std::weak_ptr<int> alive = alive_;
        callCompletion();
        if (alive.expired())
            return;
    }
    startNextFill();
}
