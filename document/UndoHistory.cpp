/*
 * Keeps a design's undo steps as drawing folders, written one job at a time on FolderWriteQueue,
 * with results reported back through MainQueue. Until its write reports back, a step's snapshot
 * stays in queued_ with a serial, and reads are served from it. After that, reads wait for the
 * step's last queued job through lastJob_ and load the folder. Anything the background jobs share
 * lives behind shared pointers so it can outlive the history: the PNG reuse table and the
 * mutex-guarded set of failed steps. alive_ is only watched through weak pointers, so callbacks
 * posted after destruction do nothing.
 */
#include "document/UndoHistory.h"

#include "platform/Log.h"
#include "platform/Queues.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

// Each shared state is created once here. alive_'s value is never read, only its lifetime.
UndoHistory::UndoHistory()
    : reuse_(std::make_shared<DrawingFolder::PngReuse>()),
      unwritten_(std::make_shared<std::pair<QMutex, QSet<int>>>()), alive_(std::make_shared<int>(0)) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::setDirectory(const QString& undoDirectory) {
    // Setting the same folder again keeps the pending snapshots and tickets. A new folder drops
    // them, because they name the old folder's steps.
    if (undoDirectory == dir_)
        return;
    dir_ = undoDirectory;
    lastJob_.clear();
    queued_.clear();
}

QString UndoHistory::stepDirectory(int step) const {
    // For example, the folder "/d/undo" and step 3 give "/d/undo/3". A negative step, or a history
    // without a folder, gives an empty path.
    return dir_.isEmpty() || step < 0 ? QString() : dir_ + '/' + QString::asprintf("%d", step);
}

void UndoHistory::writeStep(int step, DrawingSnapshot design, std::function<void()> written,
                            std::function<void()> started) {
    const QString folder = stepDirectory(step);
    ++pending_;
    // The serial tells two writes of one step apart. If step 4 is written with serial 7 and then
    // serial 8, the report for 7 finds 8 in queued_ and leaves that snapshot in place.
    const quint64 serial = ++serial_;
    std::weak_ptr<int> alive = alive_;
    auto report = [this, alive, step, serial, written = std::move(written)] {
        if (!alive.lock())
            return;
        --pending_;
        if (auto it = queued_.find(step); it != queued_.end() && it->second.first == serial)
            queued_.erase(it); // from now on the step is read from its folder
        if (written)
            written();
    };
    auto begin = [alive, started = std::move(started)] {
        if (alive.lock() && started)
            started();
    };
    // Without a folder nothing is written, but the report is still posted, so pending_ and the
    // written callback behave as they would after a real write.
    if (folder.isEmpty()) {
        MainQueue::post(std::move(report));
        return;
    }
    queued_[step] = {serial, design}; // shares the pixels with the write
    lastJob_[step] = FolderWriteQueue::post([step, folder, design = std::move(design), reuse = reuse_,
                                             unwritten = unwritten_, report = std::move(report),
                                             begin = std::move(begin)]() mutable {
        MainQueue::post(std::move(begin));
        // This creates the undo folder itself, the parent of the step folder.
        QDir().mkpath(QFileInfo(folder).path());
        // Whatever the folder holds is another moment of the design (a branch undone and
        // replaced): it goes first, so a failed write leaves no folder rather than that one.
        DrawingFolder::removeFolder(folder);
        // The folder's bakTwin goes too, so neither copy can be read later as this step.
        DrawingFolder::removeFolder(DrawingFolder::bakTwin(folder));
        const bool ok = DrawingFolder::write(folder, design, Image(), reuse.get());
        if (!ok) {
            Log::write(QString("undo step \"%1\" could not be written").arg(folder));
            // A partial folder is removed so that isUnwritten and readStep agree that the step has
            // no folder.
            DrawingFolder::removeFolder(folder);
        }
        {
            QMutexLocker lock(&unwritten->first);
            if (ok)
                unwritten->second.remove(step);
            else
                unwritten->second.insert(step);
        }
        design = {}; // let the pixels go before the user-interface thread hears back
        MainQueue::post(std::move(report));
    });
}

void UndoHistory::deleteStep(int step) {
    // The snapshot goes at once, so readStep stops returning it. A later report of an earlier
    // write still decrements pending_ but finds nothing to erase.
    queued_.erase(step);
    const QString folder = stepDirectory(step);
    if (folder.isEmpty())
        return;
    // The removal joins the queue behind any write of the step, and it replaces the ticket, so a
    // read waits until the folder is gone.
    lastJob_[step] = FolderWriteQueue::post([folder] {
        DrawingFolder::removeFolder(folder);
        DrawingFolder::removeFolder(DrawingFolder::bakTwin(folder));
    });
}

void UndoHistory::deleteAll() {
    // Queued writes must finish before the folder goes, or they would recreate step folders inside
    // it.
    FolderWriteQueue::waitForAll();
    lastJob_.clear();
    queued_.clear();
    {
        QMutexLocker lock(&unwritten_->first);
        unwritten_->second.clear();
    }
    reuse_->clear();
    if (!dir_.isEmpty())
        DrawingFolder::removeFolder(dir_);
}

bool UndoHistory::isUnwritten(int step) {
    // A write that is still queued has not failed yet. Otherwise the step's last job is awaited
    // before its result is read under the lock.
    if (queued_.count(step))
        return false;
    if (auto it = lastJob_.find(step); it != lastJob_.end())
        FolderWriteQueue::waitFor(it->second);
    QMutexLocker lock(&unwritten_->first);
    return unwritten_->second.contains(step);
}

DrawingFolder::ReadResult UndoHistory::readStep(int step, double imageScale) {
    if (auto it = queued_.find(step); it != queued_.end()) {
        const DrawingSnapshot& queued = it->second.second;
        DrawingFolder::ReadResult r;
        r.ok = true;
        r.design.title = queued.title;
        // Records of their own: the canvas gives them views while the write still reads these.
        for (const auto& layer : queued.layers) {
            // Each layer record is copied and its view cleared, so the canvas can attach new views
            // without touching the records the write is still reading.
            auto copy = std::make_shared<WBDrawingLayer>(*layer);
            copy->imageView.reset();
            r.design.layers.push_back(std::move(copy));
        }
        for (Image image : queued.images) {
            if (!image.isNull() && image.scale() != imageScale)
                image.qimage().setDevicePixelRatio(imageScale);
            // pixelSizes has one entry per image, with an empty QSize for a null image.
            r.pixelSizes.push_back(image.isNull() ? QSize() : image.pixelSize());
            r.design.images.push_back(std::move(image));
        }
        return r;
    }
    const QString folder = stepDirectory(step);
    // Waiting for the last job makes sure the folder is read only after its write or removal is
    // complete.
    if (auto it = lastJob_.find(step); it != lastJob_.end())
        FolderWriteQueue::waitFor(it->second);
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        DrawingFolder::ReadResult missing;
        missing.error = QString("undo step %1 is not on disk").arg(step);
        return missing;
    }
    // Each loaded image is remembered under its layer ID and cache key with its file path. A later
    // write of the same pixels can then link that file instead of encoding it again.
    DrawingFolder::ReadResult r = DrawingFolder::read(folder, DrawingFolder::Recovery::Repair, imageScale);
    // The loaded pixels are those files: a later step can link them as they are.
    for (std::size_t i = 0; i < r.design.layers.size(); ++i)
        if (const Image& image = r.design.images[i]; !image.isNull())
            reuse_->remember(r.design.layers[i]->layerID, image.qimage().cacheKey(),
                             DrawingFolder::layerImagePath(folder, r.design.layers[i]->layerID));
    return r;
}
