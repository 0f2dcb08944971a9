#include "document/UndoHistory.h"

#include "platform/Log.h"
#include "platform/Queues.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

UndoHistory::UndoHistory()
    : reuse_(std::make_shared<DrawingFolder::PngReuse>()),
      unwritten_(std::make_shared<std::pair<QMutex, QSet<int>>>()), alive_(std::make_shared<int>(0)) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::setDirectory(const QString& undoDirectory) {
    if (undoDirectory == dir_)
        return;
    dir_ = undoDirectory;
    lastJob_.clear();
}

QString UndoHistory::stepDirectory(int step) const {
    return dir_.isEmpty() || step < 0 ? QString() : dir_ + '/' + QString::asprintf("%d", step);
}

void UndoHistory::writeStep(int step, DrawingSnapshot design, std::function<void()> written,
                            std::function<void()> started) {
    const QString folder = stepDirectory(step);
    ++pending_;
    std::weak_ptr<int> alive = alive_;
    auto report = [this, alive, written = std::move(written)] {
        if (!alive.lock())
            return;
        --pending_;
        if (written)
            written();
    };
    auto begin = [alive, started = std::move(started)] {
        if (alive.lock() && started)
            started();
    };
    if (folder.isEmpty()) {
        MainQueue::post(std::move(report));
        return;
    }
    lastJob_[step] = FolderWriteQueue::post([step, folder, design = std::move(design), reuse = reuse_,
                                             unwritten = unwritten_, report = std::move(report),
                                             begin = std::move(begin)]() mutable {
        MainQueue::post(std::move(begin));
        QDir().mkpath(QFileInfo(folder).path());
        // Whatever the folder holds is another moment of the design (a branch undone and
        // replaced): it goes first, so a failed write leaves no folder rather than that one.
        DrawingFolder::removeFolder(folder);
        DrawingFolder::removeFolder(DrawingFolder::bakTwin(folder));
        const bool ok = DrawingFolder::write(folder, design, Image(), reuse.get());
        if (!ok) {
            Log::write(QString("undo step \"%1\" could not be written").arg(folder));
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
    const QString folder = stepDirectory(step);
    if (folder.isEmpty())
        return;
    lastJob_[step] = FolderWriteQueue::post([folder] {
        DrawingFolder::removeFolder(folder);
        DrawingFolder::removeFolder(DrawingFolder::bakTwin(folder));
    });
}

void UndoHistory::deleteAll() {
    FolderWriteQueue::waitForAll();
    lastJob_.clear();
    {
        QMutexLocker lock(&unwritten_->first);
        unwritten_->second.clear();
    }
    reuse_->clear();
    if (!dir_.isEmpty())
        DrawingFolder::removeFolder(dir_);
}

bool UndoHistory::isUnwritten(int step) {
    if (auto it = lastJob_.find(step); it != lastJob_.end())
        FolderWriteQueue::waitFor(it->second);
    QMutexLocker lock(&unwritten_->first);
    return unwritten_->second.contains(step);
}

DrawingFolder::ReadResult UndoHistory::readStep(int step, double imageScale) {
    const QString folder = stepDirectory(step);
    if (auto it = lastJob_.find(step); it != lastJob_.end())
        FolderWriteQueue::waitFor(it->second);
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        DrawingFolder::ReadResult missing;
        missing.error = QString("undo step %1 is not on disk").arg(step);
        return missing;
    }
    DrawingFolder::ReadResult r = DrawingFolder::read(folder, DrawingFolder::Recovery::Repair, imageScale);
    // The loaded pixels are those files: a later step can link them as they are.
    for (std::size_t i = 0; i < r.design.layers.size(); ++i)
        if (const Image& image = r.design.images[i]; !image.isNull())
            reuse_->remember(r.design.layers[i]->layerID, image.qimage().cacheKey(),
                             DrawingFolder::layerImagePath(folder, r.design.layers[i]->layerID));
    return r;
}
