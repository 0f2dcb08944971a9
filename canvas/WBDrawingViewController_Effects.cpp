#include "canvas/WBDrawingViewController.h"
#include "document/DrawingSnapshot.h"
#include "platform/DocumentsFolder.h"
#include "platform/ImageContext.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <cmath>

// The bridge between the canvas and the effects editor: what the editor
// opens on, the files it reads beside the design, and where its result goes.

namespace {
const char* const kLayerEfx = "LayerEfx";
const char* const kChangeSwitchValue = "changeSwitchValue";
const char* const kOpenSimpleScreen = "openSimpleScreen";
const char* const kOpenTxtScreen = "openTxtScreen";
const char* const kTxtToolBarAction = "txtToolBarAction";
constexpr double kSimpleModeDelay = 0.1;

QString documentsFile(const char* name) {
    return QDir(DocumentsFolder::path()).filePath(QString::fromLatin1(name));
}

// PNG written in place (not atomically); a failed write leaves whatever was there.
void writePngTo(const Image& image, const QString& path) {
    if (image.isNull())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.qimage().save(path, "png");
}

void writePng(const Image& image, const char* name) {
    writePngTo(image, documentsFile(name));
}

// Simple mode's background, made off the user-interface thread.
struct SimpleBackdrop {
    Image design;
    Image frame;
};

// --- Flattening ------------------------------------------------------------------

// The whole layer area, not only the part between the toolbars.
FlattenGeometry wholeLayerArea(FlattenGeometry g) {
    g.cropPixels = QRect(0, 0, int(std::ceil(g.containerSize.width() * g.scale)),
                         int(std::ceil(g.containerSize.height() * g.scale)));
    return g;
}
} // namespace

Image WBDrawingViewController::getFlattenedEFXImageOfDrawing() const {
    return flattenDrawing(snapshotOfDrawing(), wholeLayerArea(flattenGeometry()));
}

Image WBDrawingViewController::getFlattImageForSimpleEFX() const {
    return getFlattenedEFXImageOfDrawing();
}

void WBDrawingViewController::flatBackground() {
    writePng(getFlattImageForSimpleEFX(), kFlatImageFile);
}

// --- First-run snapshot and the frame overlay -----------------------------------------

void WBDrawingViewController::saveImageForSimpleEffectsOneTime() {
    const QSizeF area = layerContainerView->bounds().size();
    ImageContext ctx(area, false, 0);
    if (ctx.isValid()) {
        if (auto view = activeImageView())
            view->renderContentAndSubviews(ctx.painter());
        // Kept for files and tools that read it; the editor itself starts simple mode on a
        // fresh transparent picture of the current layer area instead.
        writePng(ctx.end(), kSavedImageFile);
    }
    clipImage();
    screenView->setUserInteractionEnabled(true);
    stateChanged();
}

void WBDrawingViewController::clipImage() {
    const QRectF container = layerContainerView->frame();
    const int W = int(std::lround(container.width())), H = int(std::lround(container.height()));
    if (W <= 0 || H <= 0)
        return;
    QImage border(W, H, QImage::Format_ARGB32_Premultiplied);
    border.fill(Qt::black);
    QPainter p(&border);
    const QImage decoration = Resources::imageNamed(kEffectsBackgroundImage).qimage();
    if (!decoration.isNull()) {
        QImage d = decoration;
        d.setDevicePixelRatio(1);
        p.drawImage(QPointF(0, H - d.height()), d);
    }
    const QRectF band = touchView->frame();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(-container.x(), -(container.y() - band.y()), band.width(), band.height()),
               Qt::transparent);
    p.end();
    writePng(Image(std::move(border)), kBorderFile);
}

void WBDrawingViewController::ensureEffectsBorder() {
    const QSize expected(int(std::lround(layerContainerView->frame().width())),
                         int(std::lround(layerContainerView->frame().height())));
    QImageReader reader(documentsFile(kBorderFile));
    if (reader.size() != expected)
        clipImage();
}

// --- The buttons -----------------------------------------------------------------

void WBDrawingViewController::efxButtonPushed() {
    if (preparingSimpleMode_ || refuseWhileFilling())
        return;
    UserDefaults& d = UserDefaults::standard();
    d.setBool(kTxtToolBarAction, false);
    d.synchronize();
    openEffectsEditor(EffectsOpening::Full);
}

void WBDrawingViewController::iconsAction() {
    if (preparingSimpleMode_ || refuseWhileFilling())
        return;
    UserDefaults& d = UserDefaults::standard();
    d.setBool(kTxtToolBarAction, true);
    d.setBool(kOpenSimpleScreen, true);
    d.synchronize();
    Scheduler::shared().after(kSimpleModeDelay, whileAlive([this] { simpleIconsAction(); }));
    showBusyIndicator();
}

void WBDrawingViewController::simpleIconsAction() {
    prepareSimpleMode(EffectsOpening::SimpleIcons);
}

void WBDrawingViewController::txtAction() {
    if (preparingSimpleMode_ || refuseWhileFilling())
        return;
    UserDefaults& d = UserDefaults::standard();
    d.setBool(kOpenSimpleScreen, true);
    d.setBool(kTxtToolBarAction, true);
    d.setBool(kOpenTxtScreen, true);
    d.synchronize();
    Scheduler::shared().after(kSimpleModeDelay, whileAlive([this] { txtFontAction(); }));
    // the target switch goes back to the whole image for later uses of the effects button
    d.setBool(kLayerEfx, false);
    d.synchronize();
}

void WBDrawingViewController::abandonSimpleMode() {
    UserDefaults& d = UserDefaults::standard();
    d.setBool(kOpenSimpleScreen, false);
    d.synchronize();
    hideBusyIndicator();
}

void WBDrawingViewController::txtFontAction() {
    prepareSimpleMode(EffectsOpening::SimpleText);
}

// Flattening a large design and writing and reading its PNG take long enough to freeze the
// window: that runs in the background on a copy-on-write capture of the design, with the busy
// indicator up, and the editor opens when it is done, with both pictures already decoded.
void WBDrawingViewController::prepareSimpleMode(EffectsOpening entry) {
    if (preparingSimpleMode_)
        return;
    preparingSimpleMode_ = true;
    hideBusyIndicator();
    showBusyIndicator(); // a fresh one while the editor opens
    ensureEffectsBorder();
    const FlattenGeometry g = wholeLayerArea(flattenGeometry());
    auto open = whileAliveWith<std::shared_ptr<SimpleBackdrop>>([this, entry](std::shared_ptr<SimpleBackdrop> b) {
        preparingSimpleMode_ = false;
        simpleModeDesign_ = std::move(b->design);
        simpleModeFrame_ = std::move(b->frame);
        openEffectsEditor(entry);
    });
    BackgroundQueue::post([design = snapshotOfDrawing(), g, flatPath = documentsFile(kFlatImageFile),
                           borderPath = documentsFile(kBorderFile), open = std::move(open)] {
        auto made = std::make_shared<SimpleBackdrop>();
        made->design = flattenDrawing(design, g);
        writePngTo(made->design, flatPath);
        QImage frame(borderPath);
        if (!frame.isNull())
            made->frame = Image(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        MainQueue::post([open, made] { open(made); });
    });
}

// --- What the editor opens on --------------------------------------------------------

Image WBDrawingViewController::effectsEditorImage(EffectsOpening entry) const {
    const QSizeF area = layerContainerView->bounds().size();
    // Simple mode and an empty layer start on a fresh transparent picture of the layer
    // area as it is now (the first-run "savedImage.png" may show another design or size).
    const Image blank = Image::blank(area, Screen::mainScale());
    if (entry != EffectsOpening::Full)
        return blank;
    if (UserDefaults::standard().boolForKey(kLayerEfx)) {
        auto view = activeImageView();
        const Image image = view ? view->image() : Image();
        return image.isNull() ? blank : image;
    }
    return getFlattenedEFXImageOfDrawing();
}

// --- The finish ------------------------------------------------------------------

Image WBDrawingViewController::effectsResultForLayerArea(const Image& image) const {
    const double scale = Screen::mainScale();
    const QSizeF area = layerContainerView->bounds().size();
    const QSize target = pixelSizeFor(area, scale);
    if (image.isNull())
        return {};
    if (image.pixelSize() == target) {
        QImage pixels = image.qimage();
        pixels.setDevicePixelRatio(scale); // layer images carry the screen's scale
        return Image(std::move(pixels));
    }
    // Another size: fitted into the layer area with its proportions, centred, never stretched.
    ImageContext ctx(area, false, scale);
    if (!ctx.isValid())
        return {};
    const QSizeF source = image.pixelSize();
    const QSizeF fit = source.scaled(area, Qt::KeepAspectRatio);
    QPainter& p = ctx.painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QImage src = image.qimage();
    src.setDevicePixelRatio(1);
    p.drawImage(QRectF(QPointF((area.width() - fit.width()) / 2, (area.height() - fit.height()) / 2), fit),
                src, QRectF(QPointF(0, 0), source));
    return ctx.end();
}

WBDrawingViewController::EffectsFinish
WBDrawingViewController::imageEditorDidFinishEdittingWithImage(const Image& image) {
    UserDefaults& d = UserDefaults::standard();
    if (d.boolForKey(kChangeSwitchValue)) {
        // the editor closed itself on its target switch: a fresh one opens on the other target
        d.setBool(kChangeSwitchValue, false);
        d.synchronize();
        return EffectsFinish::Reopen;
    }
    const Image result = effectsResultForLayerArea(image);
    if (result.isNull()) {
        if (d.boolForKey(kOpenSimpleScreen)) {
            d.setBool(kOpenSimpleScreen, false);
            d.synchronize();
            hideBusyIndicator();
        }
        return EffectsFinish::Nothing;
    }
    if (!d.boolForKey(kLayerEfx))
        addNewLayer();
    if (d.boolForKey(kOpenSimpleScreen)) {
        addNewLayer();
        d.setBool(kOpenSimpleScreen, false);
        d.synchronize();
        hideBusyIndicator();
    }
    if (auto view = activeImageView())
        view->setImage(result);
    addDrawingToUndoStack();
    return EffectsFinish::Placed;
}
