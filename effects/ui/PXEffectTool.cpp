/*
 * Runs the effect tool inside the image editor: setup takes the editor's image, makes a copy
 * scaled to the image view's pixel size for previews, and fills a strip of effect cells whose
 * first cell is selected at once. Selecting a cell resets params_ for that effect and builds its
 * controls over the image area. The controls are either a PXSpotView that writes the spot's
 * position and radius into params_ directly, or one or two slider strips whose onChange writes a
 * field of params_. Each committed change reruns the effect on the preview copy through preview_,
 * while executeWithCompletionBlock runs it on the full image through execute_.
 */
#include "effects/ui/PXEffectTool.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageEditor.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <cmath>

PXSpotView::PXSpotView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
    // on a touch screen: one finger moves the spot, two fingers pinch its size
    touch_.onDrag = [this](QPointF p) { moveTo(p); };
    // The radius at a pinch's start is saved, and each later step scales that saved radius rather
    // than the current one, so the scale passed in is taken as the total change since the pinch
    // began.
    touch_.onPinch = [this](double scale, bool began) {
        if (!params)
            return;
        if (began) {
            pinchStart_ = params->r;
            return;
        }
        params->r = PXEffectCatalogue::spotRadiusForPinch(pinchStart_, scale);
        showCircle();
    };
    // A touch commits once when it ends, not on every drag or pinch step.
    touch_.onEnd = [this] {
        if (onCommit)
            onCommit();
    };
}

// Each call shows the circle at full opacity and starts a new 1200 ms animation owned by this
// widget: 0.167 × 1200 ≈ 200 ms held at 1.0, then a fade to 0 over the last 1000 ms. The animation
// deletes itself when it stops. Earlier animations are not stopped, so overlapping calls each
// write opacity_ while they run.
void PXSpotView::showCircle() {
    opacity_ = 1;
    update();
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(1.0);
    anim->setKeyValueAt(0.167, 1.0); // 0.2 s held, then 1 s fade
    anim->setEndValue(0.0);
    anim->setDuration(1200);
    QObject::connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        update();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void PXSpotView::paintEvent(QPaintEvent*) {
    // Nothing is drawn without parameters or once the fade has reached 0.
    if (!params || opacity_ <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    // The side grows with the radius plus 0.1, times 1.2, times the view's shorter edge: in a
    // 400×300 view with r = 0.4 the side is 300 × 0.5 × 1.2 = 180 px, centred at the spot's
    // fractional x and y.
    const double side = std::min(width(), height()) * (params->r + 0.1) * 1.2;
    const QPointF c(width() * params->x, height() * params->y);
    const QRectF r(c.x() - side / 2, c.y() - side / 2, side, side);
    // A wide translucent white ring is drawn under a thin black one, so the outline shows against
    // both light and dark pixels.
    p.setPen(QPen(QColor(255, 255, 255, 160), 3));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

// Stores the position as fractions of the view size, clamped to 0..1, so a drag past the edge pins
// the spot there; a view with no size is skipped, which avoids dividing by zero. For example, a
// press at (250, 75) in a 500×300 view gives x = 0.5 and y = 0.25.
void PXSpotView::moveTo(QPointF pos) {
    if (!params || width() <= 0 || height() <= 0)
        return;
    params->x = std::clamp(pos.x() / width(), 0.0, 1.0);
    params->y = std::clamp(pos.y() / height(), 0.0, 1.0);
    showCircle();
}

void PXSpotView::mousePressEvent(QMouseEvent* e) {
    moveTo(e->position());
}

void PXSpotView::mouseMoveEvent(QMouseEvent* e) {
    moveTo(e->position());
}

void PXSpotView::mouseReleaseEvent(QMouseEvent* e) {
    // Only the release commits; press and move just update params and the circle.
    moveTo(e->position());
    if (onCommit)
        onCommit();
}

// The mouse wheel stands in for a pinch: each notch scales by 10 %.
void PXSpotView::wheelEvent(QWheelEvent* e) {
    if (!params)
        return;
    // angleDelta is in eighths of a degree, 120 per usual notch, so one notch up gives steps = 1
    // and a factor of 1.1, and one notch down gives 1/1.1. Finer touchpad deltas give fractional
    // steps. Each wheel event commits at once.
    const double steps = e->angleDelta().y() / 120.0;
    params->r = PXEffectCatalogue::spotRadiusForPinch(params->r, std::pow(1.1, steps));
    showCircle();
    if (onCommit)
        onCommit();
}

// Touch events go to the gesture helper first. A native touchpad zoom reports a relative change
// per event, so each one scales the current radius by 1 + value. Native gestures are consumed
// whatever their type; without params they fall through to QWidget.
bool PXSpotView::event(QEvent* e) {
    if (touch_.handle(e))
        return true;
    if (e->type() == QEvent::NativeGesture && params) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::BeginNativeGesture)
            pinchStart_ = params->r;
        else if (g->gestureType() == Qt::ZoomNativeGesture) {
            params->r = PXEffectCatalogue::spotRadiusForPinch(params->r, 1 + g->value());
            showCircle();
        } else if (g->gestureType() == Qt::EndNativeGesture && onCommit)
            onCommit();
        return true;
    }
    return QWidget::event(e);
}

void PXEffectTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    // The preview source is the original scaled to the image view's size in device pixels. If the
    // view has no size yet, the original's own pixel size is used.
    const QSize shown = ed->imageView()->size() * ed->devicePixelRatioF();
    thumbnailImage_ =
        ImageUtility::resize(originalImage_, shown.isEmpty() ? originalImage_.pixelSize() : shown);
    menuScroll_ = makeCatalogueStrip(EditorLayout::effectStrip(EditorDevice::current()),
                                     [this](PXToolbarMenuItem* c) { tappedMenu(c); });
    // the first entry ("None") is selected at once, without the flash of a tap
    const auto entries = menuScroll_->cells();
    if (!entries.empty())
        setSelectedMenu(entries.front());
}

// Returns an empty list before setup, or after the strip is deleted, because the QPointer then
// reads null.
std::vector<PXToolbarMenuItem*> PXEffectTool::cells() const {
    return menuScroll_ ? menuScroll_->cells() : std::vector<PXToolbarMenuItem*>{};
}

void PXEffectTool::tappedMenu(PXToolbarMenuItem* cell) {
    if (!cell)
        return;
    // Only a user tap flashes the cell; setup selects the first entry through setSelectedMenu
    // alone.
    cell->flash();
    setSelectedMenu(cell);
}

// Picking the selected cell again does nothing and keeps its parameters. Otherwise params_
// restarts from the effect's start values (a cell without tool info gets those for an empty name),
// and only then are controls built, because the spot and sliders read and bind params_. A preview
// is then requested.
void PXEffectTool::setSelectedMenu(PXToolbarMenuItem* cell) {
    if (!cell || cell == selectedMenu_)
        return;
    if (selectedMenu_)
        selectedMenu_->setSelected(false);
    cell->setSelected(true);
    selectedMenu_ = cell;
    params_ = PXEffectParams::startFor(cell->toolInfo() ? cell->toolInfo()->toolName : QString());
    buildControls();
    buildThumbnailImage();
}

// The controls go at the next turn of the event loop, possibly after the tool: until then they
// are hidden and no longer reach the tool's parameters (a fading spot still repaints).
void PXEffectTool::retireControls() {
    if (!container_)
        return;
    if (auto* spot = dynamic_cast<PXSpotView*>(container_.data())) {
        spot->params = nullptr;
        spot->onCommit = nullptr;
    }
    removeToolView(container_);
    container_ = nullptr;
    // Null slider pointers leave placeControls nothing to position until buildControls sets new
    // ones.
    slider_ = radiusSlider_ = intensitySlider_ = nullptr;
}

// Retires the previous controls first, so only one set lies over the image. A spot effect gets a
// PXSpotView bound to params_; any other effect gets a transparent box with one strength slider,
// two bloom sliders, or none when the catalogue lists neither.
void PXEffectTool::buildControls() {
    retireControls();
    PXImageEditorViewController* ed = editor();
    QWidget* area = ed->imageArea();
    const EditorDevice device = EditorDevice::current();
    const QString& type = params_.type;
    if (type == QLatin1String("PXSpotEffect")) {
        auto* spot = new PXSpotView(area);
        spot->params = &params_;
        spot->onCommit = [this] { effectParameterDidChange(); };
        container_ = spot;
        placeControls();
        spot->show();
        spot->showCircle();
        return;
    }
    auto* box = new QWidget(area);
    box->setAttribute(Qt::WA_TranslucentBackground);
    container_ = box;
    const auto shape = EditorLayout::effectSliderStrip(device);
    if (PXEffectCatalogue::hasOneSlider(type)) {
        const auto range = PXEffectCatalogue::sliderFor(type);
        auto* s = new PXSliderStrip(box, shape.slider, shape.strip, shape.radius, false);
        s->setRange(range.minimum, range.maximum);
        s->setValue(range.start);
        s->slider()->setAccessibleName("Strength");
        s->continuous = range.continuous;
        s->onChange = [this](double v) {
            params_.value = v;
            effectParameterDidChange();
        };
        slider_ = s;
    } else if (PXEffectCatalogue::hasBloomSliders(type)) {
        // No range is set on the two bloom sliders; they start from the values already in params_.
        auto* radius = new PXSliderStrip(box, shape.slider, shape.strip, shape.radius, false);
        radius->setValue(params_.radius);
        radius->slider()->setAccessibleName("Radius");
        radius->onChange = [this](double v) {
            params_.radius = v;
            effectParameterDidChange();
        };
        radiusSlider_ = radius;
        auto* intensity = new PXSliderStrip(box, shape.slider, shape.strip, shape.radius, true);
        intensity->setValue(params_.intensity);
        intensity->slider()->setAccessibleName("Intensity");
        intensity->onChange = [this](double v) {
            params_.intensity = v;
            effectParameterDidChange();
        };
        intensitySlider_ = intensity;
    }
    placeControls();
    box->show();
}

void PXEffectTool::placeControls() {
    PXImageEditorViewController* ed = editor();
    if (!ed || !container_)
        return;
    QWidget* area = ed->imageArea();
    // The spot covers exactly the image view's rectangle, so its fractional x and y are fractions
    // of the shown picture. Both widgets are children of the image area, so the geometry needs no
    // mapping.
    if (dynamic_cast<PXSpotView*>(container_.data())) {
        container_->setGeometry(ed->imageView()->geometry());
        return;
    }
    QWidget* box = container_;
    // The slider box fills the whole image area, and its sliders are centred from the layout
    // tables.
    box->setGeometry(area->rect());
    const EditorDevice device = EditorDevice::current();
    const QSizeF cs = box->size();
    if (slider_)
        slider_->centreOn(EditorLayout::oneSliderCentre(device, cs));
    if (radiusSlider_ && intensitySlider_) {
        radiusSlider_->centreOn(EditorLayout::bloomRadiusCentre(device, cs));
        // the screen-based centres of the table are in the editor's coordinates
        QPointF c = EditorLayout::bloomIntensityCentre(device, cs, radiusSlider_->y());
        if (device.pad || device.height() >= 736)
            c = box->mapFrom(ed, c.toPoint());
        // The intensity slider is then kept inside the box with an 8 px margin: in a 400 px wide
        // box, a 100 px slider's centre x is at most 400 − 50 − 8 = 342. Its y stays between half
        // its height plus 8 and the box height minus that.
        c.setX(std::min(c.x(), cs.width() - intensitySlider_->width() / 2.0 - 8));
        c.setY(std::clamp(c.y(), intensitySlider_->height() / 2.0 + 8,
                          cs.height() - intensitySlider_->height() / 2.0 - 8));
        intensitySlider_->centreOn(c);
    }
}

// Runs after an editor resize, so the controls follow the image view's new geometry.
void PXEffectTool::layoutToolViews() {
    settleStrip(menuScroll_);
    placeControls();
}

void PXEffectTool::effectParameterDidChange() {
    buildThumbnailImage();
}

// params and the preview image are captured by value, so the job holds nothing of the tool. The
// editor is held through a QPointer, so a result arriving after the editor is gone, or a null
// result, is not shown.
void PXEffectTool::buildThumbnailImage() {
    const PXEffectParams params = params_;
    const Image source = thumbnailImage_;
    QPointer<PXImageEditorViewController> ed(editor());
    preview_.request([params, source] { return PXEffectCatalogue::applyEffect(params, source); },
                     [ed](const Image& result) {
                         if (ed && !result.isNull())
                             ed->showImage(result);
                     });
}

// Runs the same effect on originalImage_ with the busy indicator up. The completion always gets an
// empty error string, and the editor's completion hides the indicator.
void PXEffectTool::executeWithCompletionBlock(Completion completion) {
    const PXEffectParams params = params_;
    const Image source = originalImage_;
    editor()->showBusyIndicator(true);
    execute_.request([params, source] { return PXEffectCatalogue::applyEffect(params, source); },
                     [completion](const Image& result) { completion(result, QString()); });
}

void PXEffectTool::cleanup() {
    // Closes both runners, then detaches the controls and slides the strip out.
    preview_.close();
    execute_.close();
    retireControls();
    if (menuScroll_)
        menuScroll_->slideOutAndDelete();
}
