/*
 * Lies over its parent as a blocking layer while the controller's screen view takes no interaction
 * or the first-run guide is up. sync() sizes it to the parent, shows and raises it, or hides it.
 * paintEvent draws the guide's backdrop and image through the canvas's root transform. Left
 * presses and releases go to the controller as one root-space touch, and tablet and wheel input is
 * swallowed. Until setController is called it never shows.
 */
#include "app/EditorShield.h"

#include "canvas/WBDrawingViewController.h"
#include "platform/ui/CanvasWidget.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

EditorShield::EditorShield(CanvasWidget* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setObjectName("editorShield");
    hide();
}

// The guide counts as shown only while the shared info-overlay state is 2 and the controller still
// holds its image view.
bool EditorShield::showingGuide() const {
    return controller_ && WBDrawingViewController::infoOverlayState == 2 && controller_->infoImageView;
}

bool EditorShield::wanted() const {
    return controller_ && (!controller_->screenView->userInteractionEnabled() || showingGuide());
}

void EditorShield::sync() {
    if (wanted()) {
        // Raising after show keeps the shield above the sibling toolbar controls, so they take no
        // clicks.
        setGeometry(parentWidget()->rect());
        show();
        raise();
        update();
    } else {
        hide();
    }
}

void EditorShield::paintEvent(QPaintEvent*) {
    if (!showingGuide())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painting in root coordinates lines the guide up with the canvas as that widget draws it.
    p.setTransform(canvas_->rootToWidget());
    if (View* backdrop = controller_->screenView->viewWithTag(WBDrawingViewController::kInfoBackdropTag))
        backdrop->renderTree(p);
    controller_->infoImageView->renderTree(p);
}

void EditorShield::tapped(QPointF widgetPos, bool began) {
    if (!controller_)
        return;
    const QPointF pos = canvas_->widgetToRoot(widgetPos);
    const TouchSet touches{Touch(pos, pos, 1.0)};
    // The canvas decides: it ignores the touch while it takes none, and the
    // touch that removes the guide ends there.
    if (began) {
        controller_->touchesBegan(touches);
        update(); // the guide is gone; the shield itself goes with the release
    } else {
        controller_->touchesEnded(touches);
        // The release may have removed the guide, so sync hides the shield once neither condition
        // holds.
        sync();
    }
}

void EditorShield::mousePressEvent(QMouseEvent* e) {
    // Every button is accepted so no click reaches the widgets below, but only the left one is
    // forwarded.
    e->accept();
    if (e->button() == Qt::LeftButton)
        tapped(e->position(), true);
}

void EditorShield::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton)
        tapped(e->position(), false);
}

void EditorShield::tabletEvent(QTabletEvent* e) {
    e->accept();
}

void EditorShield::wheelEvent(QWheelEvent* e) {
    e->accept();
}
