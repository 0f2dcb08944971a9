#pragma once
#include "document/DrawingFolder.h"
#include "document/DrawingSnapshot.h"
#include "document/FolderWriteQueue.h"

#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <functional>
#include <map>
#include <memory>

// The folders of one design's undo history: step n is the drawing folder
// "undo"/<n>. Steps are written from a snapshot taken when they are pushed,
// off the user-interface thread and in push order. A step whose write is still
// queued is read from that snapshot, so an undo right after a stroke finds the
// content of the moment it was pushed without waiting for the writes ahead of
// it (on a busy machine large designs queue up seconds of them); other steps
// are read from their folders. Files of layers that did not change
// since an earlier step are linked from that step instead of encoded again.
class UndoHistory {
public:
    UndoHistory();
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // The "undo" folder; empty when the design has no folder to keep it in.
    void setDirectory(const QString& undoDirectory);
    QString directory() const { return dir_; }
    QString stepDirectory(int step) const;

    // Writes the design as the step's folder in the background; `started` runs on the
    // user-interface thread once the write itself begins (after whatever was queued before it),
    // `written` once it is done, unless this history is gone.
    void writeStep(int step, DrawingSnapshot design, std::function<void()> written,
                   std::function<void()> started = {});
    // Removes the step's folder once the writes queued before are done.
    void deleteStep(int step);
    // Removes the whole undo folder (after the queued writes).
    void deleteAll();
    // The step as pushed while its write is pending, else read from its folder (not ok when
    // it is not a complete step). Images come back at the given scale.
    DrawingFolder::ReadResult readStep(int step, double imageScale);
    // Step writes not yet reported back to the user-interface thread.
    int pendingWrites() const { return pending_; }
    // The step's last write failed (a write still pending has not). Such a step has no folder:
    // a failed write never leaves behind what the folder held before, which after an undo and a
    // new stroke is a step of the abandoned branch.
    bool isUnwritten(int step);

private:
    QString dir_;
    std::map<int, FolderWriteQueue::Ticket> lastJob_; // per step, the last write or removal queued
    // Per step whose write has not reported back: which write (a serial) and what it writes.
    std::map<int, std::pair<quint64, DrawingSnapshot>> queued_;
    quint64 serial_ = 0;
    std::shared_ptr<DrawingFolder::PngReuse> reuse_;
    // Steps whose last write failed; filled by the write queue, read after waiting for it.
    std::shared_ptr<std::pair<QMutex, QSet<int>>> unwritten_;
    std::shared_ptr<int> alive_;
    int pending_ = 0;
};
