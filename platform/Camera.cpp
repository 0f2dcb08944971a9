/*
 * Keeps one replaceable process-wide camera provider, which defaults to one with no camera. Also
 * implements the scripted camera that drives camera clients by hand. Scripted devices share a slot
 * with each camera they open, so lastOpened() can report the newest camera while it lives.
 */
#include "platform/Camera.h"

namespace {
std::unique_ptr<CameraDevices>& slot() {
    static std::unique_ptr<CameraDevices> s;
    return s;
}
} // namespace

CameraDevices& CameraDevices::shared() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<NoCameraDevices>();
    return *s;
}

void CameraDevices::setShared(std::unique_ptr<CameraDevices> devices) {
    // Replacing the provider destroys the old one; given null, the next shared() installs
    // NoCameraDevices again.
    slot() = std::move(devices);
}

ScriptedCamera::~ScriptedCamera() {
    // Clears the shared slot only if it still names this camera, so destroying an older camera
    // leaves a newer one reported. If the devices object is gone, the lock fails and nothing is
    // touched.
    if (auto slot = openedSlot_.lock(); slot && *slot == this)
        *slot = nullptr;
}

void ScriptedCamera::sendStarted() const {
    if (onStarted)
        onStarted();
}

void ScriptedCamera::sendFrame(const QImage& frame) const {
    if (onFrame)
        onFrame(frame);
}

void ScriptedCamera::sendCaptured(const QImage& photo) const {
    if (onCaptured)
        onCaptured(photo);
}

void ScriptedCamera::sendFailed(const QString& reason) const {
    if (onFailed)
        onFailed(reason);
}

void ScriptedCamera::sendCaptureFailed(const QString& reason) const {
    if (onCaptureFailed)
        onCaptureFailed(reason);
}

std::unique_ptr<CameraSource> ScriptedCameraDevices::openDefault() {
    if (!present)
        return nullptr;
    auto camera = std::make_unique<ScriptedCamera>();
    ++opened;
    *lastOpened_ = camera.get();
    camera->openedSlot_ = lastOpened_;
    // Runs before the caller gets the camera, so a test can script it first.
    if (onOpen)
        onOpen(*camera);
    return camera;
}
