/*
 * Builds the canvas's view tree from the CanvasLayout for the screen size and idiom. It also
 * provides a lifetime guard that turns work running after destruction into a no-op, and a state
 * hook that refreshes the tool title before notifying listeners.
 */
#include "canvas/WBDrawingViewController.h"

#include "canvas/LayerNaming.h"
#include "canvas/VisibleDrawingRect.h"
#include "platform/LayerStackView.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"

#include "tools/WBPhotoTool.h"
#include <algorithm>

int WBDrawingViewController::infoOverlayState = 1;

WBDrawingViewController::WBDrawingViewController(QSizeF screenSize) {
    const CanvasLayout l = CanvasLayout::forScreen(screenSize, Screen::isPad());
    layout = l;
    screenView = std::make_shared<View>(l.screen);
    layerContainerView = std::make_shared<LayerStackView>(l.layerContainer);
    touchView = std::make_shared<View>(l.touchView);
    touchView->setUserInteractionEnabled(false);
    topToolbar = std::make_shared<ImageView>(l.topToolbar);
    bottomToolbar = std::make_shared<ImageView>(l.bottomToolbar);
    titleTextField = std::make_shared<View>(l.titleButton);
    titleTextField->setHidden(true);
    titleButton = std::make_shared<View>(l.titleButton);
    layerContainerView2 = std::make_shared<View>(l.layerContainer);
    // The resize preview covers the layer container's bounds inside the second container. It stays
    // hidden and takes no touches until resize mode uses it.
    ResizedImageView = std::make_shared<ImageView>(layerContainerView->bounds());
    ResizedImageView->setHidden(true);
    ResizedImageView->setUserInteractionEnabled(false);
    layerContainerView2->addSubview(ResizedImageView);
    screenView->addSubview(layerContainerView);
    screenView->addSubview(layerContainerView2);
    screenView->addSubview(touchView);
    screenView->addSubview(topToolbar);
    screenView->addSubview(bottomToolbar);
    topToolbar->addSubview(titleButton);
    topToolbar->addSubview(titleTextField);
}

WBDrawingViewController::~WBDrawingViewController() = default;

std::function<void()> WBDrawingViewController::whileAlive(std::function<void()> work) const {
    // The closure holds only a weak reference to lifetime_, which dies with the canvas, so delayed
    // work arriving afterwards runs nothing.
    return [alive = std::weak_ptr<int>(lifetime_), work = std::move(work)] {
        if (alive.lock())
            work();
    };
}

void WBDrawingViewController::stateChanged() {
    // With no toolSettings the title is empty.
    toolTitle = toolSettings ? toolSettings->drawingTool : QString();
    if (onStateChanged)
        onStateChanged();
}
