#pragma once
#include <QtCore/QObject>
#include <QtGui/QImage>
#include <functional>

class QMimeData;

// Lets a widget take pictures dropped on it (image files or image data) and
// pasted from the clipboard (Ctrl+V), handing them on as an import.
class PictureDropFilter : public QObject {
public:
    PictureDropFilter(QWidget* target, std::function<void(QString)> onFile,
                      std::function<void(QImage, QString)> onImage);
    // Takes what the clipboard holds: a picture, or a picture file's path.
    // False when it holds neither.
    bool paste();
    // The first local file of a drop or paste; empty when there is none.
    static QString localFile(const QMimeData* mime);

    static constexpr const char* kPastedName = "The pasted picture";
    static constexpr const char* kDroppedName = "The dropped picture";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QString)> onFile_;
    std::function<void(QImage, QString)> onImage_;
};
