#pragma once
#include "canvas/CanvasLayout.h"
#include "platform/Color.h"
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "document/DrawingFolder.h"
#include "document/PanelDelegates.h"
#include "document/ScreenRequest.h"
#include "document/UndoHistory.h"
#include "document/WBDrawingLayer.h"
#include "document/WBLayersViewControllerDelegate.h"
#include "layers_io/Button_ExampleViewController.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/View.h"
#include "tools/WBDrawingTool.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WBPhotoTool;
namespace ImageImport {
struct Result;
}

// The canvas screen: one design as a stack of layers, the tools that draw on
// the active layer, and everything around a stroke. It works on our own view
// tree, so it runs without a window; a widget shows the tree and feeds touches.
//
// The class is large by nature and split across files by concern:
//   WBDrawingViewController.cpp          set-up, layer stack, lookups
//   WBDrawingViewController_Touches.cpp  touch routing
//   WBDrawingViewController_Tools.cpp    tool table and tool switching
//   WBDrawingViewController_Undo.cpp     undo history
//   WBDrawingViewController_Storage.cpp  drawing folder: open, save, auto-save, cancel, delete
//   WBDrawingViewController_Segues.cpp   screens opened over the canvas and what they get
//   WBDrawingViewController_Shell.cpp    load order, appearing, title, first-run overlay
class WBDrawingViewController : public TouchResponder,
                                public WBLayersViewControllerDelegate,
                                public WBDrawingToolsViewControllerDelegate,
                                public WBToolSettingsViewControllerDelegate,
                                public WBLineWidthViewControllerDelegate,
                                public WBTransparencyViewControllerDelegate,
                                public WBFontSizeViewControllerDelegate,
                                public WBColorPickerViewControllerDelegate,
                                public WBBrushSettingsViewControllerDelegate,
                                public Button_ExampleViewControllerDelegate {
public:
    static constexpr int kBusyIndicatorTag = 1;
    static constexpr int kToolbarStripTag = 97;
    static constexpr int kInfoBackdropTag = 98;

    explicit WBDrawingViewController(QSizeF screenSize = QSizeF(1024, 768));
    ~WBDrawingViewController() override;

    // --- Screen life cycle (WBDrawingViewController_Shell.cpp) ---------------
    void viewDidLoad();
    void viewWillAppear();
    void viewWillDisappear();
    enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
    static bool shouldAutorotateToInterfaceOrientation(Orientation orientation);
    void setupViewBackground();
    void animationFinished();
    void downloadCovers();
    void firstTimeInfo();
    // Ends with the screen taking touches again after the first-run overlay.
    void saveImageForSimpleEffectsOneTime();
    void updateDrawingTitle();
    void titleButtonTapped();
    bool textFieldShouldReturn();
    void textFieldDidEndEditing(const QString& text);
    bool isEditingTitle() const { return !titleTextField->isHidden(); }
    // Ends a title edit in progress the way Return does (before a save or a close).
    void commitTitleEditing();
    // Desktop additions: Delete clears the active layer (one undo step);
    // Escape leaves resize mode, a photo trace or a popover.
    void clearActiveLayer();
    bool escapePressed();
    // Given by the opener, called with the canvas near the end of the load.
    std::function<void(WBDrawingViewController&)> customization;
    // The names of the load's steps as they ran.
    QStringList loadSteps;
    QString titleButtonTitle; // what the title button shows
    QString titleFieldText;   // what the title field holds while it is shown
    bool titleFieldFocused = false;

    // --- Layer stack ---------------------------------------------------
    void initializeLayers();
    void initializeNewLayer(const std::shared_ptr<WBDrawingLayer>& layer);
    void setupImageViewForLayer(const std::shared_ptr<WBDrawingLayer>& layer);
    void setupLayerVisibility(const std::shared_ptr<WBDrawingLayer>& layer);
    std::shared_ptr<ImageView> activeImageView() const;
    std::shared_ptr<WBDrawingLayer> activeLayer() const;
    // Inserts a new, named layer at the top and makes it active.
    void addNewLayer();
    // The toolbar's "add layer": a new layer at the top, recorded as an undo step like every
    // other layer change (refused in resize mode and while a fill computes).
    void addLayerTapped();
    // Keeps the container's subviews in reverse list order.
    void restackLayerViews();

    // --- Tools (WBDrawingViewController_Tools.cpp) -------------------------
    void initializeTools();
    WBDrawingTool* activeTool() const;
    bool tracingPhotoDestination() const;
    void updateDrawingToolButton();
    void updateDrawingToolTitle();
    // Toolbar buttons.
    void eraser();
    void Text();
    void Brush();
    // A bucket fill is computing: the design takes no other change meanwhile.
    bool isFilling() const;
    // True (and the fill's or the save's notice shown) when a change must wait for a fill or for a
    // save that is writing.
    bool refuseWhileFilling() const;
    // Reports of the tool list and settings panels.
    void viewControllerDidPickTool(WBPanel* panel, const QString& name) override;
    void settingsViewControllerDidPickTool(WBPanel* panel, const QString& name) override;
    void settingsViewControllerDidPickBrush(WBPanel* panel, const QString& name) override;
    void settingsViewControllerDidPickColor1(WBPanel* panel, const Color& color) override;
    void settingsViewController2DidPickColor2(WBPanel* panel, const Color& color) override;
    void settingsViewControllerDidPickWidth(WBPanel* panel, int width) override;
    void settingsViewControllerDidPickTransparency(WBPanel* panel, int transparency) override;
    void settingsViewControllerDidPickFontSize(WBPanel* panel, int size) override;
    void viewWasDismi3(bool flag) override;
    void viewControllerDidPickColor(WBPanel* panel, const Color& color) override;
    void viewControllerDidPickWidth(WBPanel* panel, int width) override;
    void viewControllerDidPickTransparency(WBPanel* panel, int transparency) override;
    void viewControllerDidPickFontSize(WBPanel* panel, int size) override;
    // --- Screens opened over the canvas (WBDrawingViewController_Segues.cpp) --
    // One method per segue and per command whose screen is built elsewhere:
    // each does the canvas's side effects, fills a ScreenRequest with what the
    // segue hands over, and passes it to presentScreen, which the window sets.
    void openToolSettingsPanel();       // "ToolSettingsSegue"
    void openPremadeDesignPicker();     // "DesignSegue"
    void openBrushPatternPicker();      // "BrushSegue"
    void openColorBrushPatternPicker(); // "ColorBrushSegue"
    void openLayersPanel();             // "LayersSegue"
    void openToolListPanel();           // "DrawingToolsSegue"
    void openLineWidthPanel();          // "LineWidthSegue"
    void openTransparencyPanel();       // "TransparencySegue"
    void openFontPanel();               // "FontSizeSegue"
    void openColorPanel();              // "ColorPickerSegue"
    void openSecondColorPanel();        // "Color2PickerSegue"
    void openMapImport();               // "MapViewSegue"
    void openImportMenu();              // the import button (importTapped:)
    void openExportMenu();              // the export button (showExportPrompt)
    void openEffectsEditor(EffectsOpening entry);
    // The screen's buttons.
    void efxButtonPushed();
    void iconsAction();
    void txtAction();
    // The brush pattern picker closed (a pattern picked or cancelled).
    void viewControllerWasDismissed1(WBPanel* panel, bool flag) override;
    void openSettingsScreen();
    void openTextSettingsScreen();
    void openIconsScreen();
    // Runs the method of a segue identifier; unknown identifiers only close
    // the current popover.
    void performSegueWithIdentifier(const QString& identifier);
    void dismissCurrentPopover();
    void txtFontAction();
    void simpleIconsAction();
    // A simple-mode opening that did not happen: its flag and busy indicator go.
    void abandonSimpleMode();
    // Simple mode is being prepared off the user-interface thread (the busy indicator is up):
    // the effects, icons and text buttons wait for it.
    bool preparingSimpleMode() const { return preparingSimpleMode_; }
    // What the last simple-mode opening shows around its blank picture: the flattened design
    // (as written to "flatImage.png") and the frame overlay ("Border.png"), both decoded.
    const Image& simpleModeDesign() const { return simpleModeDesign_; }
    const Image& simpleModeFrame() const { return simpleModeFrame_; }
    std::function<void(const ScreenRequest&)> presentScreen;

    // --- Effects editor bridge (WBDrawingViewController_Effects.cpp) --------
    // The design flattened over the whole layer area (both names flatten the same way).
    Image getFlattenedEFXImageOfDrawing() const;
    Image getFlattImageForSimpleEFX() const;
    // Writes "flatImage.png" (the text and sticker tools show it behind their work).
    void flatBackground();
    // Writes "Border.png": the frame around the drawing area for the editor's overlay.
    void clipImage();
    // "Border.png" is written when it is missing or made for another layer area.
    void ensureEffectsBorder();
    // The picture the editor opens on: the active layer or the flattened design in the
    // full editor, a fresh transparent picture of the layer area in simple mode.
    Image effectsEditorImage(EffectsOpening entry) const;
    // The editor finished: Reopen (its target switch was pressed; open a new editor on the
    // full entry), Placed (the result is in the design, one undo step), Nothing (no result).
    enum class EffectsFinish { Reopen, Placed, Nothing };
    EffectsFinish imageEditorDidFinishEdittingWithImage(const Image& image);
    // A result of another size than the layer area, fitted into it (aspect kept, centred).
    Image effectsResultForLayerArea(const Image& image) const;
    static constexpr const char* kSavedImageFile = "savedImage.png";
    static constexpr const char* kBorderFile = "Border.png";
    static constexpr const char* kFlatImageFile = "flatImage.png";
    static constexpr const char* kEffectsBackgroundImage = "effectsBackground.jpg";
    std::function<void()> onDismissPopover;
    static constexpr const char* kEraserActiveImage = "eraser-mini.png";
    static constexpr const char* kEraserInactiveImage = "eraser-mini-inactive.png";
    // Lets the opener change the tool table once it is built.
    std::function<void(std::vector<std::unique_ptr<WBDrawingTool>>&)> toolListCustomization;
    QString eraserButtonImage = "eraser-mini-inactive.png";
    QString drawingToolButtonImage;

    // --- Touches --------------------------------------------------------
    bool shouldTrackTouch(const Touch& touch) const;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

    // --- Undo and redo (WBDrawingViewController_Undo.cpp) ------------------
    // Step n of the history is the drawing folder "undo"/<n> of the design.
    void resetUndoStack();
    void deletePersistedUndoCopies();
    void addDrawingToUndoStack();
    bool loadImageFromUndoStack();
    void undoDrawingStep();
    void redoDrawingStep();
    void undoActionTapped();
    void redoActionTapped();
    bool canUndo() const; // for the toolbar: a step to go back to, resize mode off
    bool canRedo() const;
    QString undoFilesDirectory() const;
    // The busy indicator (tag 1): shown while undo steps are written.
    void showBusyIndicator();
    void hideBusyIndicator();
    int undoStackLocation = -1; // the step on screen; -1 while the history is empty
    int undoStackCount = 0;     // steps 0 .. count-1 are reachable
    UndoHistory undoHistory;

    // --- Drawing folder (WBDrawingViewController_Storage.cpp) ---------------
    QString drawingsDirectory() const;
    QString photoDirectory() const; // the design's own folder; empty for an unusable id
    QString backupDirectory() const;
    // Opens the design named by drawingID (or a new one), then pushes step 0.
    void initializeDrawing();
    void initializeNewDrawing();
    // The design just read becomes a new design of its own (opensAsCopy), with a notice.
    void becomeCopy();
    // The name the auto-save restores into: "autosaveNameString" too while sharedBackup is set.
    void setAutosaveName(const QString& name);
    void loadDrawingFromID();
    void loadDrawingLayers(const QString& folder);
    void loadDrawingTitle(const QString& folder);
    // Replaces the stack with the design's layers and images.
    void showLoadedLayers(DrawingSnapshot design);
    DrawingSnapshot snapshotOfDrawing() const;
    // Saves write off the user-interface thread from a snapshot of now, after every write queued
    // before them; `done` gets the result on the user-interface thread once the files are on disk.
    // Meanwhile a notice with a spinner shows and changes to the design are refused (they would
    // not be in the saved design, which is opened again afterwards).
    void startSave(std::function<void(bool)> done);
    // The "Saving…" notice, with the writer's count of layer pictures once it has one.
    void showSaveProgress() const;
    inline static const QString kSavingNotice = "Saving…";
    inline static const QString kSavingCount = "Saving… %1 of %2"; // layer pictures
    bool isSaving() const { return saving_; }
    // Runs queued work, input excepted, until a running save has finished.
    void waitForRunningSave();
    // Writes complete before they answer (the window keeps painting meanwhile); false leaves the
    // old folder as it was.
    bool saveCurrentDrawing();
    bool saveDrawingToDirectorySaveFlatCopy(const QString& folder, bool saveFlatCopy);
    bool saveFlatDrawing(const QString& path);
    // The auto-save is written in the background from a snapshot of now.
    void autoSaveCurrentDrawing();
    Image getFlattenedImageOfDrawing() const;
    Image cropImageRect(const Image& image, const QRect& rect) const;
    FlattenGeometry flattenGeometry() const;
    void deleteCurrentDrawing();
    void deleteAutoSave();
    void saveDrawingTapped();
    void cancelDrawingTapped();
    void deleteDrawingTapped();
    void cancelChanges();
    // Closing the design from the window (or starting another): whether there is anything to
    // lose, a save that reports to nobody (false, with the failure shown, when it did not
    // happen), and a discard that leaves the design as last saved: a new design never saved
    // leaves no folder, and the history and auto-save go. Both wait for a running fill first.
    bool hasUnsavedChanges() const;
    bool saveBeforeClosing();
    void discardBeforeClosing();
    // Runs queued work, input excepted, until a running bucket fill has landed.
    void waitForRunningFill();
    // The title the user typed; a change counts as unsaved work.
    void setDrawingTitle(const std::optional<QString>& title);
    void clearCacheTemp();
    void removeSubViewsOfView(View* view);
    QString drawingID;
    // Set by the opener before the load. Another running instance may hold the drawings folder:
    // then this canvas keeps its auto-save in a backup folder of its own and leaves "backup" and
    // "autosaveNameString" to that instance. A design open in another instance opens as a copy,
    // a new design of its own, so neither instance writes over the other's work.
    bool sharedBackup = true;
    bool opensAsCopy = false;
    QString autosaveName; // the design name the auto-save restores into
    std::optional<QString> drawingTitle;
    bool isNewDrawing = false;
    bool everSaved = false;         // saved by this canvas at least once
    bool changedSinceSaved = false; // changed since opened or last saved
    bool isClearingCash = false;
    WBDrawingViewControllerDelegate* delegate = nullptr; // not owned
    QStringList loadWarnings; // what the last open could not read (shown to the user)

    // --- Resize mode (WBDrawingViewController_Resize.cpp) -------------------
    void resizeTapped();
    // Leaves resize mode before another command acts: as resizeTapped when the layer was moved,
    // zoomed or turned; otherwise the layer simply shows again and no undo step is pushed.
    void leaveResizeMode();
    bool isResizeModeOn() const { return !controlsEnabled; }
    void hidde();
    void unhide();
    struct PanGesture {
        QPointF translation; // screen points since the last callback; reset to zero by the handler
        QPointF velocity;    // points per second, read when ended
        bool ended = false;
    };
    void handlePan(PanGesture& pan);
    void handlePinch(double& scale);     // reset to 1 by the handler
    void handleRotate(double& rotation); // radians; reset to 0 by the handler
    void setSizeSaveView();
    void setUpCenterOfView();
    Image clearRectInImage(const QRectF& rect, const Image& image) const;
    std::shared_ptr<ImageView> ResizedImageView;
    std::shared_ptr<View> layerContainerView2;
    QString TempTool;
    // Every toolbar control but the resize button is enabled exactly when this
    // is true (the cancel button's state tells the mode).
    bool controlsEnabled = true;
    QString resizeButtonImage = "resize-mini@3x.png";

    // --- Layer operations (WBDrawingViewController_Layers.cpp) --------------
    void photoToolLayerName();
    void premaidToolLayerName();
    void MapToolLayerName();
    void viewControllerDidAddLayer(WBLayersViewController* panel, const Layer& layer) override;
    void viewControllerDidDeleteLayer(WBLayersViewController* panel, const Layer& layer) override;
    void viewControllerDidMoveLayerToIndex(WBLayersViewController* panel, const Layer& layer,
                                           std::size_t index) override;
    void viewControllerDidActivateLayer(WBLayersViewController* panel, const Layer& layer) override;
    void viewControllerDidChangeLayerVisibility(WBLayersViewController* panel, const Layer& layer) override;
    void viewControllerDidChangeLayerTransparency(WBLayersViewController* panel, const Layer& layer) override;
    void viewControllerDidRenameLayer(WBLayersViewController* panel, const Layer& layer) override;
    // Called whenever something the toolbar shows may have changed.
    std::function<void()> onStateChanged;
    // Hides the progress heads-up display over the screen (photo placement).
    std::function<void()> onHideProgressHud;

    // --- Import (WBDrawingViewController_Import.cpp) -------------------------
    // Pictures come from the desktop's services (DesktopServices::shared()).
    void importTapped();
    void showImportPrompt();
    void showPhotoPrompt();
    void showCameraPrompt();
    // A picked photo: ask how to place it ("Full Size", "Full Size Aspect
    // Fit", "Trace Size").
    void imagePickerControllerDidFinishPickingMediaWithInfo(const Image& photo);
    void imagePickerControllerDidCancel();
    // The same import for a file (picker, drop) and a decoded picture (paste,
    // camera); a bad picture gives an alert and changes nothing.
    bool importPhotoFromFile(const QString& path);
    bool importPhotoFromImage(const QImage& picture, const QString& displayName);
    void placePhotoFullSize(const Image& photo);
    void placePhotoAspectFit(const Image& photo);
    void placePhotoTraceSize(const Image& photo);
    // The map screen's answer: confirmed, its snapshot is traced into a "Map Layer #%d" like a photo.
    void mapViewControllerWasDismissed(bool confirmed, const Image& snapshot);
    void showInfoHUD(const QString& text);
    static Image scaleImageToSize(const Image& image, QSizeF size);
    // Premade designs: "DesignSegue" opens the picker, which reports here.
    void openPremadeDesigns();
    void viewControllerWasDismissed2(Button_ExampleViewController* picker, bool picked) override;
    void placePremadeFullSize(const Image& picture);
    void placePremadeAspectFit(const Image& picture);
    void placePremadeTraceSize(const Image& picture);
    Image scaleImagePreserveRatioToSize(const Image& image, QSizeF size) const;
    double premadeSquareSide = 0;  // H of the last aspect-fit placement
    double premadeSquareRatio = 0; // k = H / picture width

    // --- Export (WBDrawingViewController_Export.cpp) -------------------------
    // Every export flattens and encodes off the user-interface thread from copy-on-write captures
    // of the design, with an "Exporting…" notice; its result (a file, an alert) comes afterwards,
    // so callers that need it run the main queue.
    void showExportPrompt();
    void shareJPGDrawingTapped();
    void shareDrawingTapped();
    void PdfSave();
    void airPrint();
    static Image imageWithImageScaledToSizeIsAspectRation(const Image& image, QSizeF size, bool keepAspect);
    // The desktop has no share sheet: an export image goes to a file the
    // user names in the save dialog.
    void shareDrawingWithActivityView(const Image& image, const char* format);
    void shareDrawingWithActionSheet(const Image& image);
    void shareDrawingWithMail(const Image& image);
    void shareDrawingWithTwitter(const Image& image);
    void saveImageToPictures(const Image& image);
    // The share menu for the design as it is (the window's "Share" command).
    void shareTapped();
    // E: the flattened design, or fitted to the custom export size.
    Image exportImageOrAlert();
    // E made off the user-interface thread from the design as it is now; `use` gets it on that
    // thread after any notice about it, never when there is nothing to export.
    void withExportImage(std::function<void(const Image&)> use);

    // --- State (names follow the design documents) -----------------------
    WBDrawingLayerList layers;
    CanvasLayout layout; // the base layout the screen was built from
    std::size_t activeLayerIndex = 0;
    std::shared_ptr<View> screenView;
    std::shared_ptr<ImageView> topToolbar;
    std::shared_ptr<ImageView> bottomToolbar;
    std::shared_ptr<View> touchView;
    std::shared_ptr<View> layerContainerView;
    std::shared_ptr<View> titleTextField;
    std::shared_ptr<View> titleButton;
    std::shared_ptr<ImageView> infoImageView;
    // How the design is shown (zoom, turn, pan), in screen points: display only. The layer
    // containers carry it, so every touch reaches the tools where the design is under it.
    void setCanvasView(const QTransform& shown);
    const QTransform& canvasView() const { return canvasView_; }
    // The middle of the drawing band, which the view turns about.
    QPointF drawingBandCentre() const;
    // The colour the design shows at a screen point (its visible layers at their transparency,
    // without the checks under them), or nothing where it is clear or off the design.
    std::optional<Color> colourShownAt(QPointF rootPoint) const;
    // The eyedropper: that colour becomes the line colour, or the fill colour; false when there
    // was none to take.
    bool pickColourAt(QPointF rootPoint, bool fill);
    std::unique_ptr<WBToolSettings> toolSettings;
    std::vector<std::unique_ptr<WBDrawingTool>> drawingTools;
    std::unique_ptr<WBPhotoTool> photoTool;
    unsigned long long saveCounter = 0;
    int odgodaAutoSave = 0;
    bool shouldBlockTouch = false;
    bool presentingScreen = false; // another screen is shown over the canvas
    int undoPushCount = 0;         // undo pushes so far (step 0 of the opened design included)
    QString toolTitle;             // what the tool title label shows

    // Process-wide first-run overlay state: 2 while shown, otherwise 1.
    static int infoOverlayState;

    // Wraps delayed or queued work so it does nothing once the canvas is gone.
    std::function<void()> whileAlive(std::function<void()> work) const;
    template <class T> std::function<void(T)> whileAliveWith(std::function<void(T)> work) const {
        return [alive = std::weak_ptr<int>(lifetime_), work = std::move(work)](T value) {
            if (alive.lock())
                work(std::move(value));
        };
    }

private:
    void switchTool(const QString& name, const char* eraserImage);
    ScreenRequest requestFor(EditorScreenKind kind, const QString& identifier);
    void present(ScreenRequest request);
    void applyTallPhoneLayout();
    void applyLargeTabletLayout();
    void applyBottomInset(double toolbarHeight, double stripHeight);
    void centreTitleOnToolbar();
    void insertStripBelow(QRectF frame, const std::shared_ptr<View>& above);
    void prepareImportLayer(int kind);
    std::shared_ptr<WBDrawingLayer> layerShownAtStackIndex(std::size_t index) const;
    void keepActiveLayer(const std::shared_ptr<WBDrawingLayer>& wasActive);
    void removeInfoOverlay();
    WBDrawingTool* receivingTool() const;
    void stateChanged();
    bool acceptImport(const ImageImport::Result& result);
    void askHowToPlace(std::function<void(const QString&)> place);
    void replaceActiveLayerImage(const Image& image);
    void startTracing(const Image& picture);
    void showExportResult(const QString& path);
    void exportToFile(const Image& image, const char* format, const QString& proposedName);
    void writePdf(const QByteArray& data);

    QTransform canvasView_;
    std::shared_ptr<View> canvasBackdrop_; // around the design while it is zoomed out or turned
    bool saving_ = false;              // a save is writing in the background
    int stepsBeingWritten_ = 0;        // undo steps whose write has begun and not yet ended
    std::pair<int, int> saveProgress_; // layer pictures written, of how many
    bool listRefused_ = false;         // the opened folder's layer list is there but was refused
    bool ignoringSequence_ = false;    // refused at its begin (a fill was running)
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0); // a begin reached a tool in this sequence
    void prepareSimpleMode(EffectsOpening entry);
    bool preparingSimpleMode_ = false;
    Image simpleModeDesign_;
    Image simpleModeFrame_;
};
