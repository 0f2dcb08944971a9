#pragma once
#include <QtCore/QString>
#include <memory>

class QLockFile;

// A lock on the drawings folder, held while this instance has a canvas open
// and while it recovers the backup or cleans up, so two running instances never
// recover or remove each other's live work. It is a lock file beside the
// drawings folder (not inside it, where the clean-up looks); a lock left by a
// crashed instance is recognised by its dead process and taken over.
//
// Holds nest inside one process: the canvas and the clean-up may hold it at
// the same time. Safe to use from any thread.
namespace DrawingsLock {
QString lockFilePath();

class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // False when another running instance holds the lock.
    bool acquired() const { return acquired_; }

private:
    bool acquired_ = false;
};

// True while this process holds the lock (tests).
bool heldHere();
} // namespace DrawingsLock
