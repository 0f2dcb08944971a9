#pragma once
#include "effects/ui/PXImageEditor.h"

#include <QtCore/QPointer>
#include <functional>

class WBDrawingViewController;

// Opens the effects editor from the canvas and puts its result back: on the
// whole design flattened (the result replaces the design with one layer
// holding it) or, when "LayerEfx" is set, on the active layer (the result
// replaces that layer's image). Each result is one undo step.
class EffectsEntry : public PXImageEditorDelegate {
public:
    explicit EffectsEntry(WBDrawingViewController& canvas) : canvas_(canvas) {}
    ~EffectsEntry() override;

    // The editor fills `host` (the window) until it is done.
    void efxButtonPushed(QWidget* host);
    PXImageEditorViewController* editor() const { return editor_; }
    // Called after the design changed (the window refreshes its panels).
    std::function<void()> onChanged;
    // Called with each editor that opens (the window pauses its commands).
    std::function<void(QWidget*)> onOpened;

    void imageEditorDidFinishEdittingWithImage(PXImageEditorViewController* editor,
                                               const Image& image) override;

    // The design flattened over the whole layer area at the screen's scale.
    Image flattenedDesign() const;

private:
    WBDrawingViewController& canvas_;
    QPointer<PXImageEditorViewController> editor_;
    QPointer<QWidget> host_;
};
