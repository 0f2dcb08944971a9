#include "canvas/WBDrawingViewController.h"

#include "canvas/LayerNaming.h"
#include "canvas/VisibleDrawingRect.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"

#include "tools/WBPhotoTool.h"
#include <algorithm>

int WBDrawingViewController::infoOverlayState = 1;

WBDrawingViewController::WBDrawingViewController(QSizeF screenSize) {
    const CanvasLayout l = CanvasLayout::forScreen(screenSize);
    screenView = std::make_shared<View>(l.screen);
    layerContainerView = std::make_shared<View>(l.layerContainer);
    touchView = std::make_shared<View>(l.touchView);
    touchView->setUserInteractionEnabled(false);
    // Both bars carry the "tab" strip as their background.
    auto bar = [](QRectF frame) {
        auto v = std::make_shared<ImageView>(frame);
        v->setImage(Resources::imageNamed("tab.png"));
        return v;
    };
    topToolbar = bar(l.topToolbar);
    bottomToolbar = bar(l.bottomToolbar);
    titleTextField = std::make_shared<View>(QRectF(l.topToolbar.center().x() - 150, 7, 300, 30));
    titleTextField->setHidden(true);
    layerContainerView2 = std::make_shared<View>(l.layerContainer);
    ResizedImageView = std::make_shared<ImageView>(layerContainerView->bounds());
    ResizedImageView->setHidden(true);
    ResizedImageView->setUserInteractionEnabled(false);
    layerContainerView2->addSubview(ResizedImageView);
    screenView->addSubview(layerContainerView);
    screenView->addSubview(layerContainerView2);
    screenView->addSubview(touchView);
    screenView->addSubview(topToolbar);
    screenView->addSubview(bottomToolbar);
    topToolbar->addSubview(titleTextField);
}

WBDrawingViewController::~WBDrawingViewController() = default;

void WBDrawingViewController::viewDidLoad() {
    const QSizeF screen = screenView->bounds().size();
    if (!Screen::isPad() && screen.height() >= 812)
        applyTallPhoneLayout();
    LayerNaming::reset();
    setSizeSaveView();
    initializeLayers();
    resetUndoStack();
    toolSettings = std::make_unique<WBToolSettings>();
    toolSettings->loadFromUserDefaults();
    toolSettings->drawingTool = "Icons-Advanced Mode";
    initializeDrawing();
    initializeTools();
    stateChanged();
    if (Screen::isPad() && (screen.width() == 1366 || screen.height() == 1366)) {
        QRectF b = bottomToolbar->frame();
        bottomToolbar->setFrame(QRectF(b.x(), b.y() - 20, b.width(), 64));
        QRectF t = topToolbar->frame();
        topToolbar->setFrame(QRectF(t.x(), t.y(), t.width(), 64));
        VisibleDrawingRect::saveViewOriginY =
            float(topToolbar->frame().height() - layerContainerView->frame().y() - 1);
        VisibleDrawingRect::saveViewHeight -= 40;
    }
    Scheduler::shared().after(2.0, whileAlive([this] { setUpCenterOfView(); }));
}

void WBDrawingViewController::viewWillDisappear() {
    if (toolSettings)
        toolSettings->saveToUserDefaults();
}

void WBDrawingViewController::applyTallPhoneLayout() {
    const QSizeF screen = screenView->bounds().size();
    const QRectF bottom = bottomToolbar->frame();
    topToolbar->setFrame(QRectF(topToolbar->frame().x(), 30, bottom.width(), 44));
    bottomToolbar->setFrame(QRectF(bottom.x(), screen.height() - 64, bottom.width(), 44));
    auto strip = [&](QRectF frame, const std::shared_ptr<View>& above) {
        auto v = std::make_shared<ImageView>(frame);
        v->setTag(kToolbarStripTag);
        v->setImage(Resources::imageNamed("tab.png"));
        auto& subs = screenView->subviews();
        const auto it = std::find(subs.begin(), subs.end(), above);
        screenView->insertSubview(v, std::size_t(it - subs.begin()));
    };
    strip(QRectF(0, 0, screen.width(), 35), topToolbar);
    strip(QRectF(0, screen.height() - 64, bottom.width(), 64), bottomToolbar);
    const QRectF band = touchView->frame();
    touchView->setFrame(QRectF(band.x(), 74, band.width(), band.height() - 50));
}

std::function<void()> WBDrawingViewController::whileAlive(std::function<void()> work) const {
    return [alive = std::weak_ptr<int>(lifetime_), work = std::move(work)] {
        if (alive.lock())
            work();
    };
}

void WBDrawingViewController::stateChanged() {
    toolTitle = toolSettings ? toolSettings->drawingTool : QString();
    if (onStateChanged)
        onStateChanged();
}
