#pragma once
#include "platform/Image.h"

#include <QtCore/QString>
#include <memory>

class WBDrawingViewController;
class WBDrawingLayer;

// How the canvas tells its opener that the user saved, cancelled or deleted
// the design; the opener closes the canvas on each. The canvas sends only
// these three; the other operations are part of the protocol for openers
// that also act as tool or layer pickers.
class WBDrawingViewControllerDelegate {
public:
    virtual ~WBDrawingViewControllerDelegate() = default;
    // `drawingID` names the saved folder; it is complete on disk.
    virtual void viewControllerDidSaveDrawing(WBDrawingViewController* controller) = 0;
    // A new design's folder is gone; an existing one is as last saved.
    virtual void viewControllerDidCancelDrawing(WBDrawingViewController* controller) = 0;
    // The design's folder no longer exists.
    virtual void viewControllerDidDeleteDrawing(WBDrawingViewController* controller) = 0;

    virtual void viewControllerDidPickTool(WBDrawingViewController*, const QString&) {}
    virtual void viewControllerDidPickBrush(WBDrawingViewController*, const QString&) {}
    virtual void viewControllerDidPickPicture(WBDrawingViewController*, const Image&) {}
    virtual void viewControllerDidAddLayer(WBDrawingViewController*, const std::shared_ptr<WBDrawingLayer>&) {
    }
};
