/*
 * Drives a focus blur, where the picture is mixed with a Gaussian-blurred copy of itself around a
 * circle or a band that the user places. Setup resizes the original to a display-sized thumbnail
 * and puts a handler view over the image. Each slider release blurs the whole thumbnail once
 * through blur_. Focus gestures from the handler only change params_ and ask preview_ to combine
 * the thumbnail with that stored blur. OK blurs the full original through execute_ with the same
 * params. The handler reaches the tool only through a guarded pointer, and cleanup closes all
 * three runners before the views are removed.
 */
#include "effects/ui/PXBlurTool.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/PXImageEditorTheme.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageEditor.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <cmath>

// Touch gestures go to the same tool methods as the mouse and wheel. Each lambda checks the
// guarded tool, which can be gone while this view still waits for deletion.
PXBlurHandlerView::PXBlurHandlerView(QWidget* parent, PXBlurTool* tool) : QWidget(parent), tool_(tool) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
    touch_.onDrag = [this](QPointF p) {
        if (tool_)
            tool_->tapHandlerView(p);
    };
    touch_.onPinch = [this](double scale, bool began) {
        if (tool_)
            tool_->pinchHandlerView(scale, began);
    };
    touch_.onRotate = [this](double radians, bool began) {
        if (tool_)
            tool_->rotateHandlerView(radians, began);
    };
}

// Shows the guide at full opacity and then fades it. It holds at 1 for the first 0.167 of 1200 ms,
// about 200 ms, then falls to 0 over the rest. Each call starts its own animation.
void PXBlurHandlerView::showGuide() {
    opacity_ = 1;
    update();
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(1.0);
    anim->setKeyValueAt(0.167, 1.0);
    anim->setEndValue(0.0);
    anim->setDuration(1200);
    QObject::connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        update();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void PXBlurHandlerView::paintEvent(QPaintEvent*) {
    if (!tool_)
        return;
    const PXBlurParams& p = tool_->params();
    // Nothing is drawn once the guide has faded out, or in Normal mode, which has no focus to
    // show.
    if (opacity_ <= 0 || p.type == PXBlurParams::Normal)
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setOpacity(opacity_);
    // Each shape is drawn twice, a wide translucent white pen under a thin black one, so it stays
    // visible on both light and dark pictures.
    auto stroke = [&](const std::function<void()>& draw) {
        g.setPen(QPen(QColor(255, 255, 255, 170), 3));
        draw();
        g.setPen(QPen(Qt::black, 1));
        draw();
    };
    if (p.type == PXBlurParams::Circle) {
        const QRectF f = p.circleFrame;
        // The ring is the middle 30% of circleFrame. For a 200×200 frame at (0,0) it is the 60×60
        // square at (70,70).
        const QRectF ring(f.x() + 0.35 * f.width(), f.y() + 0.35 * f.height(), 0.3 * f.width(),
                          0.3 * f.height());
        stroke([&] { g.drawEllipse(ring); });
    } else {
        // The band's lines are drawn in a frame placed like the band. The origin is the view's
        // centre, moved bandOffset along the band's normal, turned by bandRotation and stretched
        // vertically by bandScale. The lines span the diagonal so they cross the whole view at any
        // angle.
        const double W = width(), H = height(), diag = std::sqrt(W * W + H * H);
        g.translate(W / 2, H / 2);
        g.translate(-p.bandOffset * std::sin(p.bandRotation), p.bandOffset * std::cos(p.bandRotation));
        g.rotate(p.bandRotation * 180 / M_PI);
        g.scale(1, p.bandScale);
        // The lines sit at ±0.2 of the view height before scaling. With H = 500 and bandScale 1.5
        // they end up 150 px above and below the band's centre.
        const double top = -0.2 * H, bottom = 0.2 * H;
        // Pen widths are divided by bandScale so the vertical stretch does not thicken the lines.
        QPen white(QColor(255, 255, 255, 170), 3 / p.bandScale), black(Qt::black, 1 / p.bandScale);
        for (const QPen& pen : {white, black}) {
            g.setPen(pen);
            g.drawLine(QPointF(-diag / 2, top), QPointF(diag / 2, top));
            g.drawLine(QPointF(-diag / 2, bottom), QPointF(diag / 2, bottom));
        }
    }
}

// Press and drag both move the focus to the pointer; tapHandlerView ignores them in Normal mode.
void PXBlurHandlerView::mousePressEvent(QMouseEvent* e) {
    if (tool_)
        tool_->tapHandlerView(e->position());
}

void PXBlurHandlerView::mouseMoveEvent(QMouseEvent* e) {
    if (tool_)
        tool_->tapHandlerView(e->position());
}

void PXBlurHandlerView::wheelEvent(QWheelEvent* e) {
    if (!tool_)
        return;
    // One wheel notch is 120 units, and x and y are summed so sideways scrolling counts too. Each
    // wheel event is a whole gesture: a began call records the current size or angle, then one
    // change relative to it follows.
    const double steps = (e->angleDelta().y() + e->angleDelta().x()) / 120.0;
    if (e->modifiers() & Qt::ShiftModifier) {
        tool_->rotateHandlerView(0, true);
        tool_->rotateHandlerView(steps * M_PI / 36, false); // 5 degrees a notch
    } else {
        tool_->pinchHandlerView(1, true);
        // Each notch scales by 1.1. Two notches up give 1.21, and two down give about 0.826.
        tool_->pinchHandlerView(std::pow(1.1, steps), false);
    }
}

// Touch events go to the gesture helper first; any event it takes is seen by nothing else.
bool PXBlurHandlerView::event(QEvent* e) {
    if (touch_.handle(e))
        return true;
    // Trackpad zoom and rotate are each applied as a one-step gesture, like the wheel. The zoom
    // value is added to 1, and the rotate degrees are negated and turned into radians. Every
    // native gesture is reported as handled, including other kinds.
    if (e->type() == QEvent::NativeGesture && tool_) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            tool_->pinchHandlerView(1, true);
            tool_->pinchHandlerView(1 + g->value(), false);
        } else if (g->gestureType() == Qt::RotateNativeGesture) {
            tool_->rotateHandlerView(0, true);
            tool_->rotateHandlerView(-g->value() * M_PI / 180, false);
        }
        return true;
    }
    return QWidget::event(e);
}

void PXBlurTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    // The thumbnail is the original resized to the image view's size in device pixels, so previews
    // work on only as many pixels as are shown. Before the view has a size, it falls back to the
    // full pixel size.
    const QSize shown = ed->imageView()->size() * ed->devicePixelRatioF();
    thumbnailImage_ =
        ImageUtility::resize(originalImage_, shown.isEmpty() ? originalImage_.pixelSize() : shown);
    const EditorDevice device = EditorDevice::current();

    // the slider
    const auto shape = EditorLayout::effectSliderStrip(device);
    slider_ = new PXSliderStrip(ed, shape.slider, shape.strip, shape.radius, false);
    slider_->setRange(0, 1);
    slider_->setValue(0.2);
    slider_->slider()->setAccessibleName("Blur");
    // The slider reports only when released, because each report starts a new blur of the whole
    // thumbnail.
    slider_->continuous = false;
    slider_->onChange = [this](double) { sliderDidChange(); };

    // the handler over the image
    handler_ = new PXBlurHandlerView(ed->imageArea(), this);
    // The handler covers exactly the image view, so gesture points are in shown-image coordinates.
    // The default params are built from that size and the original's width.
    handler_->setGeometry(ed->imageView()->geometry());
    handler_->show();
    params_ = PXBlurParams::defaults(QSizeF(handler_->size()), originalImage_.size().width());

    // the modes strip
    menuScroll_ = new PXMenuStrip(ed);
    const QRect frame = ed->menuFrame();
    const struct {
        const char* titleKey;
        const char* title;
        const char* iconKey;
        const char* icon;
    } modes[] = {{"PXBlurEffect_MenuItemNormal", "Normal", "nonrmalIconAssetsName", "btn_normal.png"},
                 {"PXBlurEffect_MenuItemCircle", "Cirlcle", "circleIconAssetsName", "btn_circle.png"},
                 {"PXBlurEffect_MenuItemBand", "Band", "bandIconAssetsName", "btn_band.png"}};
    // Each cell's tag is its mode index and becomes params_.type when tapped, so the order of
    // modes[] matters. Tag 0, Normal, starts selected.
    for (int tag = 0; tag < 3; ++tag) {
        auto* cell = new PXToolbarMenuItem(QRect(), menuScroll_->content());
        cell->setProperty("tag", tag);
        cell->setTitle(PXImageEditorTheme::localizedStringWithDefault(modes[tag].titleKey, modes[tag].title));
        cell->setIconImage(imageForKeyDefaultImageName(modes[tag].iconKey, modes[tag].icon));
        cell->setSelected(tag == 0);
        cell->onTap = [this](PXToolbarMenuItem* c) { tappedBlurMenu(c); };
    }
    placeSliderAndModes();
    menuScroll_->slideIn(frame);
    slider_->show();
    slider_->raise();
    // Makes the first blur so a preview appears without any user input.
    sliderDidChange();
}

void PXBlurTool::placeSliderAndModes() {
    PXImageEditorViewController* ed = editor();
    if (!ed)
        return;
    const EditorDevice device = EditorDevice::current();
    const QRect frame = ed->menuFrame();
    if (slider_) {
        // The slider's centre comes from the layout table. It is then clamped so the strip stays 4
        // px inside the editor's sides and ends at least 4 px above the menu.
        QPointF c = EditorLayout::blurSliderCentre(device, ed->width(), frame.top());
        c.setX(std::clamp(c.x(), slider_->width() / 2.0 + 4, ed->width() - slider_->width() / 2.0 - 4));
        c.setY(std::min(c.y(), frame.top() - slider_->height() / 2.0 - 4));
        slider_->centreOn(c);
    }
    if (!menuScroll_)
        return;
    const auto strip = EditorLayout::blurModeStrip(device);
    // the strip's cells are centred when the editor is wider than the device's table expects
    double x = strip.startX, step = strip.step;
    const double used = strip.startX + 2 * strip.step + strip.cellWidth;
    // Centring applies only to a table that starts at x 0 with 70 px steps. For example, a cell
    // width of 60 gives used = 200, so in a 320 px menu the first cell starts at 60.
    if (used < frame.width() && strip.startX == 0 && strip.step == 70)
        x = (frame.width() - used) / 2;
    else if (used > frame.width()) // keep the third mode on screen in narrow windows
        step = std::max(strip.cellWidth, (frame.width() - strip.startX - strip.cellWidth) / 2);
    // Cells are ordered by tag rather than by cells(), which sorts by current x. New cells all
    // start at x 0, so that order would be arbitrary.
    std::vector<PXToolbarMenuItem*> byMode = menuScroll_->cells();
    std::sort(byMode.begin(), byMode.end(),
              [](auto* a, auto* b) { return a->property("tag").toInt() < b->property("tag").toInt(); });
    for (PXToolbarMenuItem* cell : byMode) {
        cell->setGeometry(QRect(int(x), 0, int(strip.cellWidth), int(EditorLayout::kMenuHeight)));
        x += step;
    }
    menuScroll_->setContentWidth(EditorLayout::contentWidth(x, frame.width()));
}

void PXBlurTool::layoutToolViews() {
    PXImageEditorViewController* ed = editor();
    if (!ed)
        return;
    if (menuScroll_)
        menuScroll_->settle(ed->menuFrame());
    placeSliderAndModes();
    if (!handler_)
        return;
    // the focus keeps its place on the picture
    const QRect shown = ed->imageView()->geometry();
    // k is the new shown width over the old handler width. Focus positions and sizes are scaled by
    // it so the focus stays on the same part of the picture: from 400 to 600 px wide, k = 1.5, and
    // a circle at (100,100) of size 80 becomes (150,150) of size 120. Before the handler has a
    // width, k is 1.
    const double k = params_.handler.width() > 0 ? shown.width() / params_.handler.width() : 1;
    handler_->setGeometry(shown);
    params_.handler = QSizeF(shown.size());
    params_.circleFrame = QRectF(params_.circleFrame.topLeft() * k, params_.circleFrame.size() * k);
    params_.bandOffset *= k;
    buildThumbnailImage();
}

std::vector<PXToolbarMenuItem*> PXBlurTool::cells() const {
    return menuScroll_ ? menuScroll_->cells() : std::vector<PXToolbarMenuItem*>{};
}

void PXBlurTool::tappedBlurMenu(PXToolbarMenuItem* cell) {
    if (!cell)
        return;
    // Every tap flashes and selects the cell. Only a change of mode shows the guide and rebuilds
    // the preview.
    cell->flash();
    const int tag = cell->property("tag").toInt();
    for (auto* c : cells())
        c->setSelected(c == cell);
    if (tag == params_.type)
        return;
    params_.type = tag;
    if (handler_)
        handler_->showGuide();
    buildThumbnailImage();
}

void PXBlurTool::sliderDidChange() {
    // the blur of the thumbnail is made once per slider change, then reused by every focus gesture
    params_.level = slider_ ? slider_->value() : params_.level;
    const double level = params_.level;
    const Image source = thumbnailImage_;
    blur_.request([source, level] { return ImageUtility::gaussBlur(source, level); },
                  [this](const Image& blurred) {
                      blurImage_ = blurred;
                      buildThumbnailImage();
                  });
}

void PXBlurTool::buildThumbnailImage() {
    // Until the first blur has arrived there is nothing to combine, so earlier gestures only
    // change params_.
    if (blurImage_.isNull())
        return;
    const PXBlurParams params = params_;
    const Image source = thumbnailImage_, blurred = blurImage_;
    // The editor is held by a guarded pointer, so a result that arrives after the editor is gone
    // is dropped.
    QPointer<PXImageEditorViewController> ed(editor());
    preview_.request(
        [params, source, blurred] { return PXBlurModel::buildResultImage(source, blurred, params); },
        [ed](const Image& result) {
            if (ed && !result.isNull())
                ed->showImage(result);
        });
}

void PXBlurTool::tapHandlerView(QPointF p) {
    // Circle mode centres the circle on the point. Band mode turns the point into an offset across
    // the band at its current rotation. Normal mode returns with no guide and no preview.
    if (params_.type == PXBlurParams::Circle) {
        params_.circleFrame.moveCenter(p);
    } else if (params_.type == PXBlurParams::Band) {
        params_.bandOffset = PXBlurModel::bandOffsetForPoint(p, params_.handler, params_.bandRotation);
    } else {
        return;
    }
    if (handler_)
        handler_->showGuide();
    buildThumbnailImage();
}

void PXBlurTool::pinchHandlerView(double scale, bool began) {
    // A pinch starts with a began call that stores the circle frame and band scale. Later calls
    // give a scale relative to that start, so successive updates do not compound.
    if (began) {
        pinchStartFrame_ = params_.circleFrame;
        pinchStartScale_ = params_.bandScale;
        return;
    }
    if (params_.type == PXBlurParams::Circle)
        params_.circleFrame = PXBlurModel::circleFrameForPinch(pinchStartFrame_, scale, params_.handler);
    else if (params_.type == PXBlurParams::Band)
        params_.bandScale = PXBlurModel::bandScaleForPinch(pinchStartScale_, scale);
    else
        return;
    if (handler_)
        handler_->showGuide();
    buildThumbnailImage();
}

void PXBlurTool::rotateHandlerView(double radians, bool began) {
    // Only bands rotate. In other modes both the start and the updates are ignored, so
    // rotateStart_ keeps its last value.
    if (params_.type != PXBlurParams::Band)
        return;
    if (began) {
        rotateStart_ = params_.bandRotation;
        return;
    }
    params_.bandRotation = PXBlurModel::bandRotationFor(rotateStart_, radians);
    if (handler_)
        handler_->showGuide();
    buildThumbnailImage();
}

void PXBlurTool::executeWithCompletionBlock(Completion completion) {
    PXBlurParams params = params_;
    // OK reads the slider again and blurs the full original rather than the thumbnail. The result
    // goes to completion with an empty message.
    params.level = slider_ ? slider_->value() : params.level;
    const Image source = originalImage_;
    editor()->showBusyIndicator(true);
    execute_.request(
        [params, source] {
            const Image blurred = ImageUtility::gaussBlur(source, params.level);
            return PXBlurModel::buildResultImage(source, blurred, params);
        },
        [completion](const Image& result) { completion(result, QString()); });
}

void PXBlurTool::cleanup() {
    // The runners are closed before the views go. The slider and handler are cut off and deleted
    // later, and the menu strip slides out first.
    blur_.close();
    preview_.close();
    execute_.close();
    removeToolView(slider_);
    removeToolView(handler_);
    if (menuScroll_)
        menuScroll_->slideOutAndDelete();
}
