#pragma once
#include "document/ScreenRequest.h"
#include "effects/ui/PXImageEditor.h"

#include <QtCore/QPointer>
#include <functional>
#include <memory>

class WBDrawingViewController;

// The window's side of the effects bridge: shows the editor over the window
// on the picture the canvas chooses (the active layer, the flattened design,
// or a blank picture in simple mode) and hands the editor's finish to the
// canvas, which places the result. The target switch reopens the editor.
class EffectsEntry : public PXImageEditorDelegate {
public:
    explicit EffectsEntry(WBDrawingViewController& canvas) : canvas_(canvas) {}
    ~EffectsEntry() override;

    // The editor fills `host` (the window) until it is done.
    void open(QWidget* host, EffectsOpening entry);
    void efxButtonPushed(QWidget* host) { open(host, EffectsOpening::Full); }
    PXImageEditorViewController* editor() const { return editor_; }
    // True when an editor other than `object` is shown. Safe while `object` is being destroyed
    // (a destroyed editor is no longer an editor; only its QObject identity is compared).
    bool showsAnotherEditor(const QObject* object) const {
        const QObject* current = editorObject_;
        return current && current != object;
    }
    // Called after the design changed (the window refreshes its panels).
    std::function<void()> onChanged;
    // Called with each editor that opens (the window pauses its commands).
    std::function<void(QWidget*)> onOpened;

    void imageEditorDidFinishEdittingWithImage(PXImageEditorViewController* editor,
                                               const Image& image) override;

private:
    WBDrawingViewController& canvas_;
    QPointer<PXImageEditorViewController> editor_;
    QPointer<QObject> editorObject_;
    QPointer<QWidget> host_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // queued work checks the entry is still here
};
