#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class QLockFile;

// A lock on one design while a canvas of this instance has it open: another running instance
// that wants the same design finds it taken and opens a copy instead, so neither writes over the
// other's folder, undo steps or backup. A lock file per design in "open-designs" beside the
// drawings folder; one left by a crashed instance is recognised by its dead process.
class DesignLock {
public:
    explicit DesignLock(const QString& drawingID); // tries at once, never waits
    ~DesignLock();
    DesignLock(const DesignLock&) = delete;
    DesignLock& operator=(const DesignLock&) = delete;

    bool acquired() const { return file_ != nullptr; }
    QString drawingID() const { return id_; }
    static QString lockFilePath(const QString& drawingID); // empty for a name that is not a design's
    // The designs whose lock file is there: open now in a running instance, or open when an
    // instance ended without closing them (a crash).
    static QStringList lockedNames();

private:
    QString id_;
    std::unique_ptr<QLockFile> file_;
};
