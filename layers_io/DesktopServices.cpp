/*
 * Holds the process-wide DesktopServices, which is a ScriptedDesktopServices until setShared
 * installs another. It also implements that scripted double: each call counts or records its
 * arguments and answers at once, synchronously, with the value the test set.
 */
#include "layers_io/DesktopServices.h"

#include <QtCore/QFile>

namespace {
std::unique_ptr<DesktopServices>& instance() {
    // Created on first use, so shared() always has an object to return.
    static std::unique_ptr<DesktopServices> s = std::make_unique<ScriptedDesktopServices>();
    return s;
}
} // namespace

DesktopServices& DesktopServices::shared() {
    return *instance();
}

void DesktopServices::setShared(std::unique_ptr<DesktopServices> services) {
    // Null brings back a fresh scripted instance. The replaced object is destroyed, so references
    // taken earlier from shared() must not be used afterwards.
    instance() = services ? std::move(services) : std::make_unique<ScriptedDesktopServices>();
}

void ScriptedDesktopServices::pickPhotoFile(std::function<void(QString)> done) {
    ++photoPickerShown;
    if (done)
        done(photoPath);
}

void ScriptedDesktopServices::pickDesignFile(std::function<void(QString)> done) {
    ++designPickerShown;
    // Both pickers answer with photoPath.
    if (done)
        done(photoPath);
}

void ScriptedDesktopServices::capturePhoto(std::function<void(QImage)> done) {
    ++cameraShown;
    if (done)
        done(cameraPicture);
}

void ScriptedDesktopServices::chooseSavePath(const QString& proposedPath, const QString&,
                                             std::function<void(QString)> done) {
    proposedPaths.push_back(proposedPath);
    if (done)
        done(savePath);
}

void ScriptedDesktopServices::printImage(const QByteArray& pngData, const QString& jobName) {
    printed.push_back(pngData);
    printJobs.push_back(jobName);
}

bool ScriptedDesktopServices::composeMailWithAttachment(const QString& path) {
    mailAttachments.push_back(path);
    QFile f(path);
    // An unreadable file records empty bytes, but the call still answers mailAvailable.
    mailAttachmentBytes.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    return mailAvailable;
}

bool ScriptedDesktopServices::openUrl(const QUrl& url) {
    openedUrls.push_back(url);
    return browserAvailable;
}
