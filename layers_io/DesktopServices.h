#pragma once
#include "platform/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <functional>
#include <memory>
#include <vector>

// The desktop's services that import and export hand pictures to or take
// them from: file pickers, the camera, printing, the mail handler, the web
// browser, the Pictures folder and the clipboard. The app installs the
// widget implementation; tests install ScriptedDesktopServices.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    static DesktopServices& shared();
    static void setShared(std::unique_ptr<DesktopServices> services);

    // Photo picker: the chosen file's path, or empty when cancelled.
    virtual void pickPhotoFile(std::function<void(QString)> done) = 0;
    // Picker for a file that becomes a new design: a picture or an OpenRaster (.ora) file.
    virtual void pickDesignFile(std::function<void(QString)> done) = 0;
    virtual bool cameraAvailable() const = 0;
    // Camera picker: the captured picture, or a null image when cancelled.
    virtual void capturePhoto(std::function<void(QImage)> done) = 0;
    // Save dialog proposing a file name; the chosen path or empty when cancelled.
    virtual void chooseSavePath(const QString& proposedPath, const QString& filter,
                                std::function<void(QString)> done) = 0;
    // Print dialog for one picture; false when no printing is possible.
    virtual bool canPrint() const = 0;
    virtual void printImage(const QByteArray& pngData, const QString& jobName) = 0;
    // Mail composer with one file attached.
    virtual bool canSendMail() const = 0;
    virtual bool composeMailWithAttachment(const QString& path) = 0;
    // Opens a web page (the tweet page) in the browser.
    virtual bool canOpenWebPages() const = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    // Opens a written file with the program the desktop assigns (the
    // document "open in" menu).
    virtual void openDocument(const QString& path) = 0;
    virtual void setClipboardImage(const QImage& image) = 0;
    // Where "Save to Camera Roll" writes: the user's Pictures folder.
    virtual QString picturesFolder() const = 0;
    // The user's documents folder (exports).
    virtual QString documentsFolder() const = 0;
    // The program's own cache folder: working copies ("myPDF.pdf") and mail attachments, never
    // among the person's own files. Empty when there is none.
    virtual QString cacheFolder() const = 0;
};

// Records what was asked and answers from what the test set.
class ScriptedDesktopServices : public DesktopServices {
public:
    void pickPhotoFile(std::function<void(QString)> done) override;
    void pickDesignFile(std::function<void(QString)> done) override;
    bool cameraAvailable() const override { return hasCamera; }
    void capturePhoto(std::function<void(QImage)> done) override;
    void chooseSavePath(const QString& proposedPath, const QString& filter,
                        std::function<void(QString)> done) override;
    bool canPrint() const override { return printerAvailable; }
    void printImage(const QByteArray& pngData, const QString& jobName) override;
    bool canSendMail() const override { return mailAvailable; }
    bool composeMailWithAttachment(const QString& path) override;
    bool canOpenWebPages() const override { return browserAvailable; }
    bool openUrl(const QUrl& url) override;
    void openDocument(const QString& path) override { openedDocuments.push_back(path); }
    void setClipboardImage(const QImage& image) override { clipboard = image; }
    QString picturesFolder() const override { return pictures; }
    QString documentsFolder() const override { return documents; }
    QString cacheFolder() const override { return cache; }

    // Answers.
    QString photoPath;    // empty = cancel (both pickers)
    QImage cameraPicture; // null = cancel
    QString savePath;     // empty = cancel
    bool hasCamera = false;
    bool printerAvailable = true;
    bool mailAvailable = true;
    bool browserAvailable = true;
    QString pictures;
    QString documents;
    QString cache;
    // Records.
    std::vector<QString> proposedPaths;
    std::vector<QByteArray> printed;
    std::vector<QString> printJobs;
    std::vector<QString> mailAttachments;
    std::vector<QByteArray> mailAttachmentBytes; // read at the time of the call
    std::vector<QUrl> openedUrls;
    std::vector<QString> openedDocuments;
    QImage clipboard;
    int photoPickerShown = 0;
    int designPickerShown = 0;
    int cameraShown = 0;
};
