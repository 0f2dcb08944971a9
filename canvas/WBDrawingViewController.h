#pragma once
#include "canvas/CanvasLayout.h"
#include "canvas/model/WBDrawingLayer.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/View.h"
#include "tools/WBDrawingTool.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class WBPhotoTool;

// The canvas screen: one design as a stack of layers, the tools that draw on
// the active layer, and everything around a stroke. It works on our own view
// tree, so it runs without a window; a widget shows the tree and feeds touches.
//
// The class is large by nature and split across files by concern:
//   WBDrawingViewController.cpp          set-up, layer stack, lookups
//   WBDrawingViewController_Touches.cpp  touch routing
//   WBDrawingViewController_Tools.cpp    tool table and tool switching
class WBDrawingViewController : public TouchResponder {
public:
    static constexpr int kInfoBackdropTag = 98;

    explicit WBDrawingViewController(QSizeF screenSize = QSizeF(1024, 768));
    ~WBDrawingViewController() override;

    // Screen life cycle.
    void viewDidLoad();
    void viewWillDisappear();

    // --- Layer stack ---------------------------------------------------
    void initializeLayers();
    void initializeNewLayer(const std::shared_ptr<WBDrawingLayer>& layer);
    void setupImageViewForLayer(const std::shared_ptr<WBDrawingLayer>& layer);
    void setupLayerVisibility(const std::shared_ptr<WBDrawingLayer>& layer);
    std::shared_ptr<ImageView> activeImageView() const;
    std::shared_ptr<WBDrawingLayer> activeLayer() const;
    // Inserts a new, named layer at the top and makes it active.
    void addNewLayer();
    // Keeps the container's subviews in reverse list order.
    void restackLayerViews();

    // --- Tools ----------------------------------------------------------
    void initializeTools();
    WBDrawingTool* activeTool() const;
    bool tracingPhotoDestination() const;

    // --- Touches --------------------------------------------------------
    bool shouldTrackTouch(const Touch& touch) const;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

    // --- Undo and redo (WBDrawingViewController_Undo.cpp) ------------------
    void addDrawingToUndoStack();

    // --- Drawing folder (WBDrawingViewController_Storage.cpp) ---------------
    void autoSaveCurrentDrawing();

    // --- Resize mode (WBDrawingViewController_Resize.cpp) -------------------
    void resizeTapped();

    // --- Layer operations (WBDrawingViewController_Layers.cpp) --------------
    // Called whenever something the toolbar shows may have changed.
    std::function<void()> onStateChanged;
    // Hides the progress heads-up display over the screen (photo placement).
    std::function<void()> onHideProgressHud;

    // --- State (names follow the design documents) -----------------------
    WBDrawingLayerList layers;
    std::size_t activeLayerIndex = 0;
    std::shared_ptr<View> screenView;
    std::shared_ptr<View> topToolbar;
    std::shared_ptr<View> bottomToolbar;
    std::shared_ptr<View> touchView;
    std::shared_ptr<View> layerContainerView;
    std::shared_ptr<View> titleTextField;
    std::shared_ptr<ImageView> infoImageView;
    std::unique_ptr<WBToolSettings> toolSettings;
    std::vector<std::unique_ptr<WBDrawingTool>> drawingTools;
    std::unique_ptr<WBPhotoTool> photoTool;
    unsigned long long saveCounter = 0;
    int odgodaAutoSave = 0;
    bool shouldBlockTouch = false;
    bool presentingScreen = false; // another screen is shown over the canvas
    int undoPushCount = 0;         // pushes so far (the undo stack fills this in)
    QString toolTitle;             // what the tool title label shows

    // Process-wide first-run overlay state: 2 while shown, otherwise 1.
    static int infoOverlayState;

private:
    void removeInfoOverlay();
    WBDrawingTool* receivingTool() const;
    void stateChanged();

    bool strokeForwarded_ = false; // a begin reached a tool in this sequence
};
