#include "app/EffectsEntry.h"

#include "canvas/WBDrawingViewController.h"
#include "canvas/model/DrawingSnapshot.h"
#include "platform/ImageView.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QEvent>
#include <cmath>

namespace {
const QString kLayerEfx = QStringLiteral("LayerEfx");
const QString kChangeSwitchValue = QStringLiteral("changeSwitchValue");
const QString kTxtToolBarAction = QStringLiteral("txtToolBarAction");

// Keeps the editor the size of its host window.
class FillHost : public QObject {
public:
    FillHost(QWidget* editor, QWidget* host) : QObject(editor), editor_(editor) {
        host->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            editor_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* editor_;
};
} // namespace

EffectsEntry::~EffectsEntry() {
    if (editor_)
        editor_->deleteLater();
}

Image EffectsEntry::flattenedDesign() const {
    FlattenGeometry g = canvas_.flattenGeometry();
    const double scale = g.scale;
    g.cropPixels = QRect(0, 0, int(std::ceil(g.containerSize.width() * scale)),
                         int(std::ceil(g.containerSize.height() * scale)));
    return flattenDrawing(canvas_.snapshotOfDrawing(), g);
}

void EffectsEntry::efxButtonPushed(QWidget* host) {
    if (editor_ || !host)
        return;
    auto& defaults = UserDefaults::standard();
    defaults.setBool(kTxtToolBarAction, false);
    defaults.synchronize();
    Image image;
    if (defaults.boolForKey(kLayerEfx)) {
        auto view = canvas_.activeImageView();
        image = view ? view->image() : Image();
        if (image.isNull())
            image = Image::blank(canvas_.flattenGeometry().containerSize, Screen::mainScale());
    } else {
        image = flattenedDesign();
    }
    host_ = host;
    auto* editor = new PXImageEditorViewController(image, this, host);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setGeometry(host->rect());
    new FillHost(editor, host);
    editor->show();
    editor->raise();
    editor->setFocus();
    editor_ = editor;
    if (onOpened)
        onOpened(editor);
}

void EffectsEntry::imageEditorDidFinishEdittingWithImage(PXImageEditorViewController* editor,
                                                         const Image& image) {
    auto& defaults = UserDefaults::standard();
    QWidget* host = host_;
    if (defaults.boolForKey(kChangeSwitchValue)) {
        // the editor closed itself; open a fresh one on the other target
        editor_ = nullptr;
        defaults.setBool(kChangeSwitchValue, false);
        MainQueue::post([this, host] { efxButtonPushed(host); });
        return;
    }
    if (!image.isNull()) {
        QImage pixels = image.qimage();
        pixels.setDevicePixelRatio(Screen::mainScale()); // layer images carry the screen's scale
        if (defaults.boolForKey(kLayerEfx)) {
            if (auto view = canvas_.activeImageView())
                view->setImage(Image(pixels));
        } else {
            // one layer holding the result replaces the design
            canvas_.addNewLayer();
            DrawingSnapshot design;
            design.layers = {canvas_.layers.front()};
            design.images = {Image(pixels)};
            canvas_.showLoadedLayers(std::move(design));
            canvas_.activeLayerIndex = 0;
        }
        canvas_.addDrawingToUndoStack();
        if (onChanged)
            onChanged();
    }
    editor->close();
}
