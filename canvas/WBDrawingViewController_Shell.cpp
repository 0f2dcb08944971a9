/*
 * Sets up the drawing screen and handles its shell behaviour. viewDidLoad runs a fixed sequence of
 * setup steps and records each one in loadSteps. The layout helpers adjust toolbars, the touch
 * band and the VisibleDrawingRect values for tall phones, large tablets and screens with a bottom
 * safe-area inset. Later work, such as the first-run guide and the centring of the view, is
 * scheduled on Scheduler with whileAlive. The file also covers title editing, appearing and
 * disappearing, clearing the active layer, and the priority order in which Escape ends the modes.
 */
#include "canvas/LayerNaming.h"
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Dialogs.h"
#include "platform/ImageContext.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tools/WBPhotoTool.h"

#include <QtGui/QPainter>
#include <algorithm>

namespace {
const char* const kDownloadedKey = "downloaded";
const char* const kOpenSimpleScreenKey = "openSimpleScreen";
const char* const kTabImage = "tab.png";
const char* const kCheckerboardImage = "transparent-checkerboard.png";
const char* const kPadInfoImage = "iPad-info";
const char* const kPhoneInfoImage = "iPhone5-info";
const char* const kInfoBackdropColor = "#282828";
const char* const kNoTitle = "Tap to add title";
// These are the delays passed to Scheduler::after for the overlay, the guide's follow-up save, the
// safe-area adjustment and the centring step.
constexpr double kOverlayDelay = 0.8;
constexpr double kOverlayReadyDelay = 1.0;
constexpr double kSafeAreaDelay = 0.1;
constexpr double kCenterDelay = 2.0;
// Phones whose screen is at least this tall get the tall layout. A pad with either side exactly
// equal to kLargeTabletSide gets the large-tablet layout.
constexpr double kTallPhone = 812;
constexpr double kLargeTabletSide = 1366;

// Makes a 1x1 tile of one colour, which a background pattern repeats into a solid fill.
QImage solidTile(const Color& c) {
    QImage tile(1, 1, QImage::Format_ARGB32_Premultiplied);
    tile.fill(c.toQColor());
    return tile;
}
} // namespace

// --- Load ---------------------------------------------------------------------

void WBDrawingViewController::viewDidLoad() {
    // loadSteps starts empty on each load. When isClearingCash is set, the method returns with
    // loadSteps still empty.
    loadSteps.clear();
    if (isClearingCash)
        return;
    UserDefaults& defaults = UserDefaults::standard();
    // The first canvas ever shown takes no touches until its guide is up.
    if (!defaults.boolForKey(kDownloadedKey))
        screenView->setUserInteractionEnabled(false);
    const Image tab = Resources::imageNamed(kTabImage);
    topToolbar->setImage(tab);
    bottomToolbar->setImage(tab);
    const QSizeF screen = screenView->bounds().size();
    const bool pad = Screen::isPad();
    if (!pad && screen.height() >= kTallPhone) {
        // This has to run before setSizeSaveView, because on tall phones that method reads the
        // touch band's height, which this layout changes.
        applyTallPhoneLayout();
        loadSteps << "tallPhoneLayout";
    }
    // Layer names restart before the layer list is cleared.
    LayerNaming::reset();
    setSizeSaveView();
    loadSteps << "setSizeSaveView";
    ResizedImageView->setUserInteractionEnabled(false);
    initializeLayers();
    resetUndoStack();
    loadSteps << "initializeLayers"
              << "resetUndoStack";
    // Stored settings are loaded, but the tool is always forced to Icons-Advanced Mode.
    toolSettings = std::make_unique<WBToolSettings>();
    toolSettings->loadFromUserDefaults();
    toolSettings->drawingTool = "Icons-Advanced Mode";
    loadSteps << "loadSettings";
    setupViewBackground();
    loadSteps << "setupViewBackground";
    initializeDrawing();
    loadSteps << "initializeDrawing";
    initializeTools();
    updateDrawingToolButton();
    updateDrawingToolTitle();
    updateDrawingTitle();
    loadSteps << "initializeTools";
    Scheduler::shared().after(kOverlayDelay, whileAlive([this] { animationFinished(); }));
    // The customization hook runs after the defaults and before the layout branches, so it can
    // override them.
    if (customization)
        customization(*this);
    // Matching either side against kLargeTabletSide makes the check work in both orientations. The
    // early return keeps the generic pad inset from being scheduled, because the large-tablet
    // layout schedules its own with different heights.
    if (pad && (screen.width() == kLargeTabletSide || screen.height() == kLargeTabletSide)) {
        applyLargeTabletLayout();
        loadSteps << "largeTabletLayout";
        Scheduler::shared().after(kCenterDelay, whileAlive([this] { setUpCenterOfView(); }));
        return;
    }
    if (pad) {
        Scheduler::shared().after(kSafeAreaDelay, whileAlive([this] {
                                      applyBottomInset(54, 10);
                                      centreTitleOnToolbar();
                                  }));
    }
    Scheduler::shared().after(kCenterDelay, whileAlive([this] { setUpCenterOfView(); }));
}

// The strip is inserted at the index that above has in the subviews.
void WBDrawingViewController::insertStripBelow(QRectF frame, const std::shared_ptr<View>& above) {
    auto strip = std::make_shared<ImageView>(frame);
    strip->setTag(kToolbarStripTag);
    strip->setImage(Resources::imageNamed(kTabImage));
    strip->setUserInteractionEnabled(false);
    auto& subs = screenView->subviews();
    const auto it = std::find(subs.begin(), subs.end(), above);
    screenView->insertSubview(strip, std::size_t(it - subs.begin()));
}

void WBDrawingViewController::applyTallPhoneLayout() {
    const QSizeF screen = screenView->bounds().size();
    const QRectF bottom = bottomToolbar->frame();
    // The top bar moves to y 30 at height 44, and the bottom bar sits 64 points above the screen's
    // bottom edge at height 44, leaving 20 points below it. The strips fill those gaps.
    topToolbar->setFrame(QRectF(topToolbar->frame().x(), 30, bottom.width(), 44));
    bottomToolbar->setFrame(QRectF(bottom.x(), screen.height() - 64, bottom.width(), 44));
    insertStripBelow(QRectF(0, 0, screen.width(), 35), topToolbar);
    insertStripBelow(QRectF(0, screen.height() - 64, bottom.width(), 64), bottomToolbar);
    const QRectF band = touchView->frame();
    // The touch band now starts at 74, which is 30 + 44, directly under the top bar, and it loses
    // 50 points of height.
    touchView->setFrame(QRectF(band.x(), 74, band.width(), band.height() - 50));
}

void WBDrawingViewController::applyLargeTabletLayout() {
    const QRectF b = bottomToolbar->frame();
    bottomToolbar->setFrame(QRectF(b.x(), b.y() - 20, b.width(), 64));
    const QRectF t = topToolbar->frame();
    topToolbar->setFrame(QRectF(t.x(), t.y(), t.width(), 64));
    // This is the pad origin formula from setSizeSaveView, recomputed for the 64-point top bar.
    VisibleDrawingRect::saveViewOriginY =
        float(topToolbar->frame().height() - layerContainerView->frame().y() - 1);
    VisibleDrawingRect::saveViewHeight -= 40;
    centreTitleOnToolbar();
    Scheduler::shared().after(kSafeAreaDelay, whileAlive([this] { applyBottomInset(64, 20); }));
}

// Screens whose window has a bottom safe-area inset lift the bottom bar by
// 20 points and fill the gap under it with the bar's strip.
void WBDrawingViewController::applyBottomInset(double toolbarHeight, double stripHeight) {
    // The lift is a fixed 20 points whatever the inset's size. The bar, the visible height and the
    // touch band all change by the same amount.
    if (Screen::bottomSafeAreaInset() <= 0)
        return;
    const QSizeF window = screenView->bounds().size();
    const QRectF b = bottomToolbar->frame();
    bottomToolbar->setFrame(QRectF(b.x(), b.y() - 20, b.width(), toolbarHeight));
    VisibleDrawingRect::saveViewHeight -= 20;
    const QRectF band = touchView->frame();
    touchView->setFrame(QRectF(band.x(), band.y(), band.width(), band.height() - 20));
    insertStripBelow(QRectF(0, window.height() - stripHeight, window.width(), stripHeight), bottomToolbar);
    stateChanged();
}

void WBDrawingViewController::centreTitleOnToolbar() {
    const QPointF c = topToolbar->bounds().center();
    titleTextField->setCenter(c);
    titleButton->setCenter(c);
    stateChanged();
}

void WBDrawingViewController::setupViewBackground() {
    screenView->setBackgroundPattern(Resources::imageNamed(kCheckerboardImage).qimage());
    eraserButtonImage = kEraserInactiveImage;
    if (toolSettings)
        toolSettings->drawingTool = "Icons-Advanced Mode";
    updateDrawingToolTitle();
    updateDrawingToolButton();
}

bool WBDrawingViewController::shouldAutorotateToInterfaceOrientation(Orientation o) {
    if (o == Orientation::Portrait)
        return true;
    // Portrait is always allowed. A pad allows every orientation except upside down, and a phone
    // allows portrait only.
    return Screen::isPad() && o != Orientation::PortraitUpsideDown;
}

// --- Appearing and disappearing ----------------------------------------------

void WBDrawingViewController::viewWillAppear() {
    // When openSimpleScreen is set, the busy indicator stays up.
    if (!UserDefaults::standard().boolForKey(kOpenSimpleScreenKey))
        hideBusyIndicator();
    stateChanged();
}

void WBDrawingViewController::viewWillDisappear() {
    dismissCurrentPopover();
    if (toolSettings)
        toolSettings->saveToUserDefaults();
}

// --- First-run overlay --------------------------------------------------------

void WBDrawingViewController::animationFinished() {
    downloadCovers();
}

void WBDrawingViewController::downloadCovers() {
    UserDefaults& d = UserDefaults::standard();
    if (d.boolForKey(kDownloadedKey))
        return;
    // The flag is set before the guide is shown, so the guide shows only once.
    d.setBool(kDownloadedKey, true);
    d.synchronize();
    firstTimeInfo();
}

void WBDrawingViewController::firstTimeInfo() {
    infoOverlayState = 2;
    const QSizeF window = screenView->bounds().size();
    const bool pad = Screen::isPad();
    // A guide drawn for this very screen size when there is one, so its
    // labels sit on the buttons; otherwise the general one, stretched.
    const QString base = pad ? kPadInfoImage : kPhoneInfoImage;
    // For example, a pad window of 1024 by 768 points first looks for "iPad-info-1024x768.jpg".
    Image guide = Resources::imageNamed(
        QString("%1-%2x%3.jpg").arg(base).arg(int(window.width())).arg(int(window.height())));
    if (guide.isNull())
        guide = Resources::imageNamed(base + ".jpg");
    Image shown;
    if (!guide.isNull()) {
        // The guide is scaled smoothly to the window. When the context or the image is missing,
        // shown stays empty.
        ImageContext ctx(window, false, 0);
        if (ctx.isValid()) {
            ctx.painter().setRenderHint(QPainter::SmoothPixmapTransform);
            ctx.painter().drawImage(QRectF(QPointF(0, 0), window), guide.qimage());
            shown = ctx.end();
        }
    }
    // Any earlier guide is removed so that repeated calls do not stack overlays.
    if (infoImageView)
        infoImageView->removeFromSuperview();
    infoImageView = std::make_shared<ImageView>(QRectF(QPointF(0, 0), window));
    infoImageView->setImage(shown);
    // On tall phones the guide is inset to the toolbar band. The backdrop is added before the
    // guide, so it lies behind it.
    if (!pad && window.height() >= kTallPhone) {
        infoImageView->setFrame(QRectF(0, 30, window.width(), window.height() - 50));
        auto backdrop = std::make_shared<View>(QRectF(QPointF(0, 0), window));
        backdrop->setTag(kInfoBackdropTag);
        backdrop->setBackgroundPattern(
            solidTile(WBToolSettings::getUIColorObjectFromHexStringAlpha(kInfoBackdropColor, 1.0)));
        screenView->addSubview(backdrop);
    }
    screenView->addSubview(infoImageView);
    infoImageView->setUserInteractionEnabled(true);
    stateChanged();
    Scheduler::shared().after(kOverlayReadyDelay, whileAlive([this] { saveImageForSimpleEffectsOneTime(); }));
}

// --- Title --------------------------------------------------------------------

void WBDrawingViewController::updateDrawingTitle() {
    const QString title = drawingTitle.value_or(QString());
    // A missing or empty title shows the placeholder text.
    titleButtonTitle = title.isEmpty() ? QString(kNoTitle) : title;
    stateChanged();
}

void WBDrawingViewController::titleButtonTapped() {
    // A title typed while a save writes would not be in the saved design.
    if (!controlsEnabled || refuseWhileFilling())
        return;
    // The button is swapped for the text field, which is filled with the current title.
    titleButton->setHidden(true);
    titleFieldText = drawingTitle.value_or(QString());
    titleTextField->setHidden(false);
    titleFieldFocused = true;
    stateChanged();
}

bool WBDrawingViewController::textFieldShouldReturn() {
    titleFieldFocused = false;
    textFieldDidEndEditing(titleFieldText);
    return true;
}

void WBDrawingViewController::textFieldDidEndEditing(const QString& text) {
    // A hidden field means editing has already ended. This stops a commit on Return and the
    // end-editing call that follows it from running twice.
    if (titleTextField->isHidden())
        return;
    titleFieldFocused = false;
    // A design that never had a title keeps none when the field is left empty (no "title.txt").
    if (drawingTitle || !text.isEmpty())
        setDrawingTitle(text);
    updateDrawingTitle();
    titleTextField->setHidden(true);
    titleButton->setHidden(false);
    stateChanged();
}

void WBDrawingViewController::commitTitleEditing() {
    if (isEditingTitle())
        textFieldDidEndEditing(titleFieldText);
}

bool WBDrawingViewController::hasUnsavedChanges() const {
    if (changedSinceSaved)
        return true;
    // A title still being typed is work too.
    return isEditingTitle() && titleFieldText != drawingTitle.value_or(QString());
}

// --- Notices and desktop commands --------------------------------------------

void WBDrawingViewController::clearActiveLayer() {
    if (isResizeModeOn() || refuseWhileFilling())
        return;
    auto view = activeImageView();
    if (!view)
        return;
    // The layer gets a blank image at the container's size and the screen's scale, and one undo
    // step is added.
    view->setImage(Image::blank(layerContainerView->bounds().size(), Screen::mainScale()));
    addDrawingToUndoStack();
    stateChanged();
}

bool WBDrawingViewController::escapePressed() {
    // Escape ends one mode per press, in this order: title editing, then resize mode, then photo
    // tracing. It returns false when none of them applies.
    if (isEditingTitle()) {
        textFieldDidEndEditing(titleFieldText);
        return true;
    }
    if (isResizeModeOn()) {
        leaveResizeMode(); // no undo step when nothing moved: the next Ctrl+Z must undo the stroke
        return true;
    }
    if (tracingPhotoDestination()) {
        // Leaving photo tracing drops the photo and hides the progress HUD.
        photoTool->photo = Image();
        if (onHideProgressHud)
            onHideProgressHud();
        stateChanged();
        return true;
    }
    return false;
}
