#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <vector>

// One camera as the import needs it: a live picture to aim with and a still
// photo on request. Everything it reports arrives on the main thread through
// the callbacks, and nothing arrives once the source is destroyed.
class CameraSource {
public:
    virtual ~CameraSource() = default;

    std::function<void()> onStarted;                     // the first frame may follow
    std::function<void(const QImage&)> onFrame;          // live preview
    std::function<void(const QImage&)> onCaptured;       // the photo asked for by capture()
    std::function<void(const QString&)> onFailed;        // the camera cannot run, or stopped (reason)
    std::function<void(const QString&)> onCaptureFailed; // one photo failed; the camera runs on

    // What the user knows the camera as ("Integrated Webcam").
    virtual QString name() const = 0;
    virtual void start() = 0;
    // Asks for one photo; the answer is onCaptured or onCaptureFailed.
    virtual void capture() = 0;
};

// The cameras of this machine. The app installs the Qt Multimedia devices
// where the build has them; without, and in tests, no camera exists unless a
// test installs ScriptedCameraDevices.
class CameraDevices {
public:
    virtual ~CameraDevices() = default;
    static CameraDevices& shared();
    static void setShared(std::unique_ptr<CameraDevices> devices);

    virtual bool available() const = 0;
    // The default camera, or null when none is left.
    virtual std::unique_ptr<CameraSource> openDefault() = 0;
};

class NoCameraDevices : public CameraDevices {
public:
    bool available() const override { return false; }
    std::unique_ptr<CameraSource> openDefault() override { return nullptr; }
};

// A camera a test (or a screenshot program) drives by hand: it reports only
// what the script tells it to.
class ScriptedCamera : public CameraSource {
public:
    ~ScriptedCamera() override;
    QString name() const override { return cameraName; }
    void start() override { ++startRequests; }
    void capture() override { ++captureRequests; }

    // The script.
    void sendStarted() const;
    void sendFrame(const QImage& frame) const;
    void sendCaptured(const QImage& photo) const;
    void sendFailed(const QString& reason) const;
    void sendCaptureFailed(const QString& reason) const;

    QString cameraName = "Test Camera";
    int startRequests = 0;
    int captureRequests = 0;

private:
    friend class ScriptedCameraDevices;
    std::weak_ptr<ScriptedCamera*> openedSlot_;
};

class ScriptedCameraDevices : public CameraDevices {
public:
    bool available() const override { return present; }
    std::unique_ptr<CameraSource> openDefault() override;

    bool present = true;
    // Called with each camera opened, before it is handed out (to script it).
    std::function<void(ScriptedCamera&)> onOpen;
    // The camera opened last while it lives, else null.
    ScriptedCamera* lastOpened() const { return *lastOpened_; }
    int opened = 0;

private:
    std::shared_ptr<ScriptedCamera*> lastOpened_ = std::make_shared<ScriptedCamera*>(nullptr);
};
