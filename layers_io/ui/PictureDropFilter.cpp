/*
 * Watches a widget as an event filter and passes pictures on through one of two callbacks: onFile_
 * with a local path, or onImage_ with the image data and a fixed source name. Drags are accepted
 * only when they carry image data or a local file URL. A drop prefers the file over image data,
 * while paste() prefers image data over a file. Anything else goes on to the widget untouched.
 */
#include "layers_io/ui/PictureDropFilter.h"

#include "layers_io/ImageImport.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

namespace {
bool acceptable(const QMimeData* mime) {
    return mime && (mime->hasImage() || !PictureDropFilter::localFile(mime).isEmpty());
}
} // namespace

QString PictureDropFilter::localFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    // Only the first local URL counts; remote URLs are skipped.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

PictureDropFilter::PictureDropFilter(QWidget* target, std::function<void(QString)> onFile,
                                     std::function<void(QImage, QString)> onImage)
    : QObject(target), onFile_(std::move(onFile)), onImage_(std::move(onImage)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool PictureDropFilter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (acceptable(e->mimeData())) {
            // Accepting on both enter and move keeps the drop allowed as the pointer moves. Data
            // that cannot be used is left for the widget itself.
            e->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QMimeData* mime = e->mimeData();
        if (const QString file = localFile(mime); !file.isEmpty()) {
            e->acceptProposedAction();
            onFile_(file);
            return true;
        }
        if (mime && mime->hasImage()) {
            e->acceptProposedAction();
            // The image data is converted to a QImage with qvariant_cast and handed on with
            // kDroppedName.
            onImage_(qvariant_cast<QImage>(mime->imageData()), kDroppedName);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool PictureDropFilter::paste() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (mime->hasImage()) {
        onImage_(qvariant_cast<QImage>(mime->imageData()), kPastedName);
        return true;
    }
    if (const QString file = localFile(mime); !file.isEmpty()) {
        onFile_(file);
        return true;
    }
    return false;
}
