#include "app/EffectsEntry.h"

#include "canvas/WBDrawingViewController.h"
#include "platform/Queues.h"

#include <QtCore/QEvent>

namespace {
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

void EffectsEntry::open(QWidget* host, EffectsOpening entry) {
    if (editor_ || !host)
        return;
    // the overlay follows the layer area the design has now
    canvas_.ensureEffectsBorder();
    const Image image = canvas_.effectsEditorImage(entry);
    // simple mode's background was decoded while the canvas prepared it
    PXEditorBackdrop backdrop;
    if (entry != EffectsOpening::Full)
        backdrop = {canvas_.simpleModeDesign(), canvas_.simpleModeFrame()};
    host_ = host;
    auto* editor = new PXImageEditorViewController(image, this, host, std::move(backdrop));
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setGeometry(host->rect());
    new FillHost(editor, host);
    editor->show();
    editor->raise();
    editor->setFocus();
    editor_ = editor;
    editorObject_ = editor;
    if (onOpened)
        onOpened(editor);
}

void EffectsEntry::imageEditorDidFinishEdittingWithImage(PXImageEditorViewController* editor,
                                                         const Image& image) {
    QPointer<QWidget> host = host_;
    const auto finish = canvas_.imageEditorDidFinishEdittingWithImage(image);
    if (finish == WBDrawingViewController::EffectsFinish::Reopen) {
        // the editor closed itself; a fresh one opens on the other target
        editor_ = nullptr;
        editorObject_ = nullptr;
        MainQueue::post([this, host, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock() && host)
                canvas_.efxButtonPushed();
        });
        return;
    }
    if (finish == WBDrawingViewController::EffectsFinish::Placed && onChanged)
        onChanged();
    editor->close();
}
