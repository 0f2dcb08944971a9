#pragma once
#include "layers_io/DesktopServices.h"

class QWidget;

// The desktop's own dialogs and handlers: Qt's file and print dialogs, the
// mail handler (xdg-email), the browser, the clipboard and the user's
// Pictures and Documents folders.
class WidgetDesktopServices : public DesktopServices {
public:
    explicit WidgetDesktopServices(QWidget* host = nullptr) : host_(host) {}

    void pickPhotoFile(std::function<void(QString)> done) override;
    void pickDesignFile(std::function<void(QString)> done) override;
    bool cameraAvailable() const override;
    void capturePhoto(std::function<void(QImage)> done) override;
    void chooseSavePath(const QString& proposedPath, const QString& filter,
                        std::function<void(QString)> done) override;
    bool canPrint() const override;
    void printImage(const QByteArray& pngData, const QString& jobName) override;
    bool canSendMail() const override;
    bool composeMailWithAttachment(const QString& path) override;
    bool canOpenWebPages() const override { return true; }
    bool openUrl(const QUrl& url) override;
    void openDocument(const QString& path) override;
    void setClipboardImage(const QImage& image) override;
    QString picturesFolder() const override;
    QString documentsFolder() const override;
    QString cacheFolder() const override;

private:
    QWidget* window() const;
    QWidget* host_;
};
