/*
 * Wraps the default Qt Multimedia camera as a CameraSource. A capture session joins the camera, a
 * still-image capture and a video sink, and the Qt signals of these parts become the source's
 * onStarted, onFailed, onFrame, onCaptured and onCaptureFailed callbacks. The caller calls
 * start(), waits for onStarted, then calls capture(); capturing before the image capture is ready
 * reports kNotReady at once. Camera and capture errors are also written to the log, tagged with
 * the device's description.
 */
#include "platform/media/QtCamera.h"

#include "platform/Log.h"

#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QImageCapture>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>

namespace {
constexpr const char* kNotReady = "The camera is not ready yet.";
constexpr const char* kNoPicture = "The camera returned no picture.";
constexpr const char* kCameraLog = "camera %1: %2";

class QtCameraSource : public CameraSource {
public:
    explicit QtCameraSource(const QCameraDevice& device) : device_(device), camera_(device) {
        session_.setCamera(&camera_);
        session_.setImageCapture(&capture_);
        session_.setVideoSink(&sink_);
        // The context object goes first in the destructor, so no callback
        // reaches a half-destroyed source (or the screen that is closing).
        QObject::connect(&camera_, &QCamera::activeChanged, context_.get(), [this](bool active) {
            // started_ latches, so onStarted fires only on the first activation; a later stop and
            // restart does not call it again.
            if (active && !started_) {
                started_ = true;
                if (onStarted)
                    onStarted();
            }
        });
        QObject::connect(&camera_, &QCamera::errorOccurred, context_.get(),
                         [this](QCamera::Error error, const QString& why) {
                             // The signal can carry NoError; such calls reach neither the log nor
                             // onFailed.
                             if (error == QCamera::NoError)
                                 return;
                             Log::write(QString(kCameraLog).arg(device_.description(), why));
                             if (onFailed)
                                 onFailed(why);
                         });
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, context_.get(),
                         [this](const QVideoFrame& frame) {
                             // Runs for every frame the sink receives: invalid frames are skipped,
                             // and each valid one is converted to a QImage before onFrame sees it.
                             if (onFrame && frame.isValid())
                                 onFrame(frame.toImage());
                         });
        QObject::connect(&capture_, &QImageCapture::imageCaptured, context_.get(),
                         [this](int, const QImage& photo) {
                             if (photo.isNull()) {
                                 if (onCaptureFailed)
                                     onCaptureFailed(kNoPicture);
                             } else if (onCaptured) {
                                 onCaptured(photo);
                             }
                         });
        QObject::connect(&capture_, &QImageCapture::errorOccurred, context_.get(),
                         [this](int, QImageCapture::Error error, const QString& why) {
                             if (error == QImageCapture::NoError)
                                 return;
                             Log::write(QString(kCameraLog).arg(device_.description(), why));
                             if (onCaptureFailed)
                                 onCaptureFailed(why.isEmpty() ? QString(kNoPicture) : why);
                         });
    }

    ~QtCameraSource() override {
        // With the context gone first, any activeChanged or errorOccurred that stop() emits finds
        // no receiver.
        context_.reset();
        camera_.stop();
    }

    QString name() const override { return device_.description(); }

    void start() override { camera_.start(); }

    void capture() override {
        // Failing here through onCaptureFailed means QImageCapture::capture is only called when
        // the capture reports it is ready.
        if (!capture_.isReadyForCapture()) {
            if (onCaptureFailed)
                onCaptureFailed(kNotReady);
            return;
        }
        capture_.capture();
    }

private:
    QCameraDevice device_;
    QCamera camera_;
    QImageCapture capture_;
    QVideoSink sink_;
    QMediaCaptureSession session_; // after its parts: it lets go of them before they go
    bool started_ = false;
    // The receiver of every connection made in the constructor; destroying it disconnects them
    // all.
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};
} // namespace

// True when Qt lists at least one video input.
bool QtCameraDevices::available() const {
    return !QMediaDevices::videoInputs().isEmpty();
}

// Null when the system reports no default video input; otherwise a source that still needs
// start().
std::unique_ptr<CameraSource> QtCameraDevices::openDefault() {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<QtCameraSource>(device);
}
