/*
 * Declares the reports the layers panel sends its delegate after it has already edited the shared
 * layer list or a layer record. Each report passes the panel and the affected layer. Every method
 * has an empty default body, so a delegate overrides only what it needs. A move also passes the
 * layer's new index.
 */
#pragma once
#include "document/WBDrawingLayer.h"

#include <memory>

class WBLayersViewController;

// What the layers panel reports after it has changed the shared layer list
// or a layer record.
class WBLayersViewControllerDelegate {
public:
    virtual ~WBLayersViewControllerDelegate() = default;
    using Layer = std::shared_ptr<WBDrawingLayer>;
    virtual void viewControllerDidAddLayer(WBLayersViewController*, const Layer&) {}
    virtual void viewControllerDidDeleteLayer(WBLayersViewController*, const Layer&) {}
    virtual void viewControllerDidMoveLayerToIndex(WBLayersViewController*, const Layer&, std::size_t) {}
    virtual void viewControllerDidActivateLayer(WBLayersViewController*, const Layer&) {}
    virtual void viewControllerDidChangeLayerVisibility(WBLayersViewController*, const Layer&) {}
    virtual void viewControllerDidChangeLayerTransparency(WBLayersViewController*, const Layer&) {}
    virtual void viewControllerDidRenameLayer(WBLayersViewController*, const Layer&) {}
};
