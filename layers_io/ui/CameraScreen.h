#pragma once
#include "platform/Camera.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTimer;
class CameraPreview;

// The camera picker: the live picture, a shutter button and "Cancel". It
// owns the camera it is given and lets go of it as soon as it is finished.
// onFinished runs once, with the photo taken or a null image for a cancel.
// A camera that cannot start, stops, or fails a photo is explained on the
// screen; the user can still cancel (and try the shutter again after a
// failed photo).
class CameraScreen : public QWidget {
public:
    enum class State { Starting, Live, Capturing, Failed, Finished };

    explicit CameraScreen(std::unique_ptr<CameraSource> camera, QWidget* parent = nullptr);
    ~CameraScreen() override;

    std::function<void(QImage)> onFinished;

    void takePhoto();
    void cancel();
    // Turns the camera off without answering (the holder is closing).
    void stopCamera();

    State state() const { return state_; }
    // The message the screen shows over the preview ("" while live).
    QString message() const;
    QAbstractButton* shutterButton() const;
    QPushButton* cancelButton() const { return cancel_; }
    // How long a camera may take to show its first picture.
    void setStartTimeout(int milliseconds);

    static constexpr const char* kTitle = "Take a Photo";
    static constexpr const char* kStarting = "Starting the camera…";
    static constexpr const char* kStartFailedTitle = "Camera Unavailable";
    static constexpr const char* kStartFailed = "The camera could not be started.";
    static constexpr const char* kStopped = "The camera stopped working.";
    static constexpr const char* kNoResponse = "The camera did not respond.";
    static constexpr const char* kCaptureFailed = "The photo could not be taken.";

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void started();
    void failed(const QString& reason);
    void captureFailed(const QString& reason);
    void captured(const QImage& photo);
    void finish(const QImage& photo);
    void setState(State s);

    std::unique_ptr<CameraSource> camera_;
    State state_ = State::Starting;
    CameraPreview* preview_ = nullptr;
    QAbstractButton* shutter_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* cameraName_ = nullptr;
    QTimer* startTimer_ = nullptr;
    QTimer* bannerTimer_ = nullptr;
};

// Holds the screen in a window-modal dialog sized for the device (the whole
// screen on phones, a panel on tablets); Escape cancels. `done` gets the photo
// or a null image, after the dialog has closed.
namespace CameraDialog {
CameraScreen* open(std::unique_ptr<CameraSource> camera, QWidget* parent, std::function<void(QImage)> done);
} // namespace CameraDialog
