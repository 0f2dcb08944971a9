/*
 * Applies a screen-space view transform to the drawing and reads back the colour shown at a point.
 * setCanvasView conjugates one transform about each layer container's own centre, creates a dark
 * backdrop view the first time the transform is not the identity, hides that backdrop whenever it
 * is the identity, and gives a LayerStackView the design page to outline. colourShownAt renders
 * every layer into a single pixel to find what the screen shows under a point. pickColourAt passes
 * that colour to the first or second colour setter.
 */
#include "canvas/LayerNaming.h"
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/LayerStackView.h"
#include "platform/Screen.h"

#include <QtGui/QPainter>
#include <cmath>

namespace {
const QRgb kBackdrop = qRgb(48, 50, 56);
}

// The touch view's centre when there is one, otherwise the centre of the screen view.
QPointF WBDrawingViewController::drawingBandCentre() const {
    return touchView ? touchView->frame().center() : screenView->bounds().center();
}

void WBDrawingViewController::setCanvasView(const QTransform& shown) {
    canvasView_ = shown;
    // A view turns about its own centre; `shown` works in the screen's points.
    for (View* v : {layerContainerView.get(), layerContainerView2.get()}) {
        const QPointF c = v->center();
        // Qt applies the factors left to right: the centre-relative point is moved into screen
        // points, `shown` is applied, and the result is made centre-relative again.
        v->setTransform(QTransform::fromTranslate(c.x(), c.y()) * shown * QTransform::fromTranslate(-c.x(), -c.y()));
    }
    const bool plain = shown.isIdentity();
    if (!canvasBackdrop_ && !plain) {
        // Created only once a non-identity transform is first set, filled with a 1x1 tile of
        // kBackdrop and inserted at index 0 so the layer containers lie above it.
        canvasBackdrop_ = std::make_shared<View>(screenView->bounds());
        QImage tile(1, 1, QImage::Format_RGB32);
        tile.fill(kBackdrop);
        canvasBackdrop_->setBackgroundPattern(tile);
        // Touches pass through the backdrop to the views under it.
        canvasBackdrop_->setUserInteractionEnabled(false);
        screenView->insertSubview(canvasBackdrop_, 0);
    }
    if (canvasBackdrop_)
        canvasBackdrop_->setHidden(plain);
    if (auto* stack = dynamic_cast<LayerStackView*>(layerContainerView.get())) {
        using namespace VisibleDrawingRect;
        // An empty rect when the view is plain, otherwise the design's visible rectangle.
        stack->setPage(plain ? QRectF() : QRectF(saveViewOriginX, saveViewOriginY, saveViewWidth, saveViewHeight));
    }
}

std::optional<Color> WBDrawingViewController::colourShownAt(QPointF rootPoint) const {
    const QPointF at = layerContainerView->convertFromRoot(rootPoint);
    using namespace VisibleDrawingRect;
    const QRectF design(saveViewOriginX, saveViewOriginY, saveViewWidth, saveViewHeight);
    // An empty design rect does not restrict the point.
    if (!design.isEmpty() && !design.contains(at))
        return std::nullopt;
    // The layers drawn as the screen draws them, into the one design pixel under the point.
    const double scale = Screen::mainScale() > 0 ? Screen::mainScale() : 1;
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    {
        QPainter p(&pixel);
        p.scale(scale, scale);
        // Snaps to the device pixel holding the point: at scale 2 and x = 10.3, floor(20.6) = 20,
        // so the shift is -10 and device pixel 20 lands on the image's single pixel.
        p.translate(-std::floor(at.x() * scale) / scale, -std::floor(at.y() * scale) / scale);
        for (const auto& layer : layerContainerView->subviews())
            layer->renderTree(p);
    }
    const QColor shown = QColor::fromRgba(pixel.pixel(0, 0)); // unpremultiplied
    // Nothing visible under the point gives no colour.
    if (shown.alpha() == 0)
        return std::nullopt;
    Color c = Color::fromQColor(shown);
    c.alpha = 1; // the colour itself; how see-through a stroke is stays the transparency setting
    return c;
}

bool WBDrawingViewController::pickColourAt(QPointF rootPoint, bool fill) {
    const std::optional<Color> c = colourShownAt(rootPoint);
    // Fails when nothing is shown there or when there are no tool settings.
    if (!c || !toolSettings)
        return false;
    // A fill pick goes to the second colour setter, a stroke pick to the first; neither gets a
    // sender.
    if (fill)
        settingsViewController2DidPickColor2(nullptr, *c);
    else
        settingsViewControllerDidPickColor1(nullptr, *c);
    return true;
}
