#include "canvas/LayerNaming.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Uuid.h"

#include <algorithm>

void WBDrawingViewController::initializeLayers() {
    layers.clear();
}

void WBDrawingViewController::initializeNewLayer(const std::shared_ptr<WBDrawingLayer>& layer) {
    layer->layerName = LayerNaming::nextName(toolSettings ? toolSettings->drawingTool : QString());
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
    activeLayerIndex = 0;
    saveCounter += 8;
    stateChanged();
}

void WBDrawingViewController::addLayerTapped() {
    if (isResizeModeOn() || refuseWhileFilling())
        return;
    addNewLayer();
    addDrawingToUndoStack();
}

void WBDrawingViewController::restackLayerViews() {
    // layers[0] is the top: its view must be the front-most subview.
    std::size_t index = 0;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (auto v = (*it)->imageView.lock())
            layerContainerView->insertSubview(v, index++);
}

void WBDrawingViewController::prepareImportLayer(int kind) {
    LayerNaming::setNewLayerKind(LayerNaming::Kind(kind));
    if (activeLayerIndex == 0 && !isResizeModeOn())
        addNewLayer();
}

void WBDrawingViewController::photoToolLayerName() {
    prepareImportLayer(LayerNaming::PhotoDesign);
}
void WBDrawingViewController::premaidToolLayerName() {
    prepareImportLayer(LayerNaming::PremadeDesign);
}
void WBDrawingViewController::MapToolLayerName() {
    prepareImportLayer(LayerNaming::Map);
}

std::shared_ptr<WBDrawingLayer> WBDrawingViewController::layerShownAtStackIndex(std::size_t index) const {
    // The container's subviews still show the order from before the panel's
    // edit (reverse list order), so they tell which layer was where.
    const auto& views = layerContainerView->subviews();
    if (index >= views.size())
        return nullptr;
    const View* v = views[views.size() - 1 - index].get();
    for (const auto& l : layers)
        if (l->imageView.lock().get() == v)
            return l;
    return nullptr;
}

void WBDrawingViewController::keepActiveLayer(const std::shared_ptr<WBDrawingLayer>& wasActive) {
    auto it = std::find(layers.begin(), layers.end(), wasActive);
    if (wasActive && it != layers.end())
        activeLayerIndex = std::size_t(it - layers.begin());
    if (layers.empty())
        addNewLayer(); // a design always has a layer to draw on
    if (activeLayerIndex >= layers.size())
        activeLayerIndex = layers.size() - 1;
}

void WBDrawingViewController::viewControllerDidAddLayer(WBLayersViewController*, const Layer& layer) {
    initializeNewLayer(layer);
    restackLayerViews();
    // The new layer becomes the active one, on both sides: the user added it
    // to draw on it.
    auto it = std::find(layers.begin(), layers.end(), layer);
    activeLayerIndex = it != layers.end() ? std::size_t(it - layers.begin()) : 0;
    addDrawingToUndoStack();
    stateChanged();
}

void WBDrawingViewController::viewControllerDidDeleteLayer(WBLayersViewController*, const Layer& layer) {
    auto wasActive = layerShownAtStackIndex(activeLayerIndex);
    if (auto v = layer->imageView.lock())
        v->removeFromSuperview();
    // Deleting the active layer leaves the index on the next layer down;
    // deleting another keeps the same layer active.
    keepActiveLayer(wasActive == layer ? nullptr : wasActive);
    addDrawingToUndoStack();
    stateChanged();
}

void WBDrawingViewController::viewControllerDidMoveLayerToIndex(WBLayersViewController*, const Layer&,
                                                                std::size_t) {
    // The active layer stays the same layer: the next stroke must not land
    // on whatever layer moved into its old slot.
    auto wasActive = layerShownAtStackIndex(activeLayerIndex);
    restackLayerViews();
    keepActiveLayer(wasActive);
    changedSinceSaved = true;
    stateChanged();
}

void WBDrawingViewController::viewControllerDidActivateLayer(WBLayersViewController*, const Layer& layer) {
    auto it = std::find(layers.begin(), layers.end(), layer);
    if (it != layers.end())
        activeLayerIndex = std::size_t(it - layers.begin());
    stateChanged();
}

void WBDrawingViewController::viewControllerDidChangeLayerVisibility(WBLayersViewController*,
                                                                     const Layer& layer) {
    setupLayerVisibility(layer);
    changedSinceSaved = true; // no undo step, but still something a close must not drop
}

void WBDrawingViewController::viewControllerDidChangeLayerTransparency(WBLayersViewController*,
                                                                       const Layer& layer) {
    setupLayerVisibility(layer);
    changedSinceSaved = true;
}

void WBDrawingViewController::viewControllerDidRenameLayer(WBLayersViewController*, const Layer&) {
    changedSinceSaved = true; // no undo step either, and the name is the user's work all the same
    stateChanged();
}
