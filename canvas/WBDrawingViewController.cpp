#include "canvas/WBDrawingViewController.h"

#include "canvas/LayerNaming.h"
#include "platform/Uuid.h"
#include "tools/WBPhotoTool.h"

int WBDrawingViewController::infoOverlayState = 1;

WBDrawingViewController::WBDrawingViewController(QSizeF screenSize) {
    const CanvasLayout l = CanvasLayout::forScreen(screenSize);
    screenView = std::make_shared<View>(l.screen);
    layerContainerView = std::make_shared<View>(l.layerContainer);
    touchView = std::make_shared<View>(l.touchView);
    touchView->setUserInteractionEnabled(false);
    topToolbar = std::make_shared<View>(l.topToolbar);
    bottomToolbar = std::make_shared<View>(l.bottomToolbar);
    titleTextField = std::make_shared<View>(QRectF(l.topToolbar.center().x() - 150, 7, 300, 30));
    titleTextField->setHidden(true);
    screenView->addSubview(layerContainerView);
    screenView->addSubview(touchView);
    screenView->addSubview(topToolbar);
    screenView->addSubview(bottomToolbar);
    topToolbar->addSubview(titleTextField);
}

WBDrawingViewController::~WBDrawingViewController() = default;

void WBDrawingViewController::viewDidLoad() {
    LayerNaming::reset();
    initializeLayers();
    toolSettings = std::make_unique<WBToolSettings>();
    toolSettings->loadFromUserDefaults();
    toolSettings->drawingTool = "Icons-Advanced Mode";
    // Until the drawing folder loads a design, a new design has one empty layer.
    if (layers.empty())
        addNewLayer();
    initializeTools();
    stateChanged();
}

void WBDrawingViewController::viewWillDisappear() {
    if (toolSettings)
        toolSettings->saveToUserDefaults();
}

void WBDrawingViewController::initializeLayers() { layers.clear(); }

void WBDrawingViewController::initializeNewLayer(const std::shared_ptr<WBDrawingLayer>& layer) {
    layer->layerName = LayerNaming::nextName();
    layer->layerID = Uuid::makeString();
    layer->visible = true;
    setupImageViewForLayer(layer);
}

void WBDrawingViewController::setupImageViewForLayer(const std::shared_ptr<WBDrawingLayer>& layer) {
    auto view = std::make_shared<ImageView>(layerContainerView->bounds());
    view->setResizesWithParent(true);
    layerContainerView->addSubview(view);
    layer->imageView = view;
}

void WBDrawingViewController::setupLayerVisibility(const std::shared_ptr<WBDrawingLayer>& layer) {
    if (auto v = layer->imageView.lock()) {
        v->setHidden(!layer->visible);
        v->setAlpha(layer->displayAlpha());
    }
}

std::shared_ptr<WBDrawingLayer> WBDrawingViewController::activeLayer() const {
    return activeLayerIndex < layers.size() ? layers[activeLayerIndex] : nullptr;
}

std::shared_ptr<ImageView> WBDrawingViewController::activeImageView() const {
    auto layer = activeLayer();
    return layer ? layer->imageView.lock() : nullptr;
}

void WBDrawingViewController::addNewLayer() {
    auto layer = std::make_shared<WBDrawingLayer>();
    layers.insert(layers.begin(), layer);
    initializeNewLayer(layer);
    setupLayerVisibility(layer);
    activeLayerIndex = 0;
    saveCounter += 8;
    restackLayerViews();
    stateChanged();
}

void WBDrawingViewController::restackLayerViews() {
    // layers[0] is the top: its view must be the front-most subview.
    std::size_t index = 0;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (auto v = (*it)->imageView.lock())
            layerContainerView->insertSubview(v, index++);
}

void WBDrawingViewController::addDrawingToUndoStack() {
    ++undoPushCount;
    stateChanged();
}

void WBDrawingViewController::autoSaveCurrentDrawing() {}

void WBDrawingViewController::resizeTapped() {}

void WBDrawingViewController::stateChanged() {
    toolTitle = toolSettings ? toolSettings->drawingTool : QString();
    if (onStateChanged)
        onStateChanged();
}
