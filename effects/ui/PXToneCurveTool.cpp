/*
 * Edits a tone curve through five draggable points and shows its effect live on a downscaled copy
 * of the picture. Each point is a separate widget beside the curve view in the panel; a drag turns
 * the pointer's movement into fractions of the view, stores them in the model and fires onChange.
 * The tool answers onChange by filtering the thumbnail through preview_; execute filters the full
 * original through execute_. The panel slides up on setup, the arrow button slides it down and
 * back, and reset returns the points to their starting place with a spin.
 */
#include "effects/ui/PXToneCurveTool.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageEditor.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>

namespace {

// A round picture button that can be turned (the arrow flips, reset spins).
class RoundButton : public QAbstractButton {
public:
    // The picture is drawn turned by angle_ about the button's centre.
    RoundButton(QWidget* parent, const Image& picture) : QAbstractButton(parent), picture_(picture) {
        setCursor(Qt::PointingHandCursor);
    }
    void setAngle(double degrees) {
        angle_ = degrees;
        update();
    }
    double angle() const { return angle_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(angle_);
        p.translate(-width() / 2.0, -height() / 2.0);
        if (!picture_.isNull()) {
            QImage img = picture_.qimage();
            // A device-pixel ratio of 1 makes the image stretch over the whole button rect,
            // whatever its own ratio.
            img.setDevicePixelRatio(1);
            p.drawImage(QRectF(rect()), img);
        }
    }

private:
    Image picture_;
    double angle_ = 0;
};

} // namespace

// The point is a sibling of the curve view, not its child, and index picks which model point it
// moves.
PXControlPoint::PXControlPoint(QWidget* parent, PXToneCurveView* curve, int index)
    : QWidget(parent), curve_(curve), index_(index) {
    resize(30, 30);
    setCursor(Qt::OpenHandCursor);
}

// Converts a model point, with y counted upward, into the parent's coordinates using the curve's
// frame, then centres the widget on it. Example: frame (10, 20, 200, 240) and p (0.25, 0.75) give
// (60, 80), so the widget moves to (45, 65).
void PXControlPoint::setControlPoint(QPointF p) {
    const QPointF c(p.x() * layoutFrame_.width() + layoutFrame_.x(),
                    (1 - p.y()) * layoutFrame_.height() + layoutFrame_.y());
    move(int(std::lround(c.x() - width() / 2.0)), int(std::lround(c.y() - height() / 2.0)));
}

void PXControlPoint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // For a 30-pixel widget the dot's radius is 6; it is drawn lighter while disabled.
    const double r = width() / 6.0;
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(isEnabled() ? bgColor : bgColor.lighter(130));
    p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), r + 1, r + 1);
}

void PXControlPoint::mousePressEvent(QMouseEvent* e) {
    // The pointer is kept in parent coordinates and the point's start in view coordinates. Moves
    // add only the pointer's offset, so the point does not jump under the cursor.
    pressAt_ = mapToParent(e->position());
    start_ = curve_->convertControlPointToViewPoint(curve_->model().point(index_));
}

void PXControlPoint::mouseMoveEvent(QMouseEvent* e) {
    // Moves report ended = false and the release true; this decides when a non-continuous view
    // fires onChange.
    curve_->panControlPoint(index_, start_, mapToParent(e->position()) - pressAt_, false);
}

void PXControlPoint::mouseReleaseEvent(QMouseEvent* e) {
    curve_->panControlPoint(index_, start_, mapToParent(e->position()) - pressAt_, true);
}

PXToneCurveView::PXToneCurveView(QWidget* parent, const QRect& frame) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    // onChange is still empty here, so resetPoints fires nothing during construction.
    for (int i = 0; i < 5; ++i)
        points.push_back(new PXControlPoint(parent, this, i));
    resetPoints();
}

QPointF PXToneCurveView::convertControlPointToViewPoint(QPointF p) const {
    return QPointF(p.x() * width(), (1 - p.y()) * height());
}

void PXToneCurveView::layoutPoints() {
    for (int i = 0; i < 5; ++i) {
        // geometry() is in the parent's coordinates, which the sibling points share. This is also
        // why moveEvent has to lay them out again.
        points[size_t(i)]->setLayoutFrame(QRectF(geometry()));
        points[size_t(i)]->bgColor = pointColor;
        points[size_t(i)]->setControlPoint(model_.point(i));
        // The points are raised so they stay above the curve view and its siblings.
        points[size_t(i)]->raise();
    }
}

void PXToneCurveView::resetPoints() {
    model_.resetPoints();
    layoutPoints();
    update();
    if (onChange)
        onChange();
}

void PXToneCurveView::setControlPointAtIndex(QPointF p, int index) {
    model_.setControlPointAtIndex(p, index);
    layoutPoints();
    update();
}

void PXToneCurveView::panControlPoint(int index, QPointF start, QPointF translation, bool ended) {
    // A zero-sized view would make the division below fail, so the drag is ignored.
    if (width() <= 0 || height() <= 0)
        return;
    setControlPointAtIndex(
        QPointF((start.x() + translation.x()) / width(), (start.y() + translation.y()) / height()), index);
    // With continuous set, every move reports a change; otherwise only the release does.
    if ((continuous || ended) && onChange)
        onChange();
}

void PXToneCurveView::setUserInteractionEnabled(bool enabled) {
    setEnabled(enabled);
    for (auto* p : points)
        p->setEnabled(enabled);
}

void PXToneCurveView::moveEvent(QMoveEvent*) {
    layoutPoints();
}

void PXToneCurveView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 4×4 grid, five lines each way, inset one pixel; the model's curve is then drawn as a
    // polyline in view coordinates.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(gridColor, 1));
    for (int i = 0; i <= 4; ++i) {
        const double x = r.left() + r.width() * i / 4, y = r.top() + r.height() * i / 4;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    const auto curve = model_.curveInView(size());
    QPainterPath path;
    path.moveTo(curve.front());
    for (size_t i = 1; i < curve.size(); ++i)
        path.lineTo(curve[i]);
    p.setPen(QPen(lineColor, 1.5));
    p.drawPath(path);
}

void PXToneCurveTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    // The thumbnail matches the image view's size in device pixels, so previews filter only what
    // is shown. When that size is empty, the original's size is used.
    const QSize shown = ed->imageView()->size() * ed->devicePixelRatioF();
    thumbnailImage_ =
        ImageUtility::resize(originalImage_, shown.isEmpty() ? originalImage_.pixelSize() : shown);
    ed->showImage(thumbnailImage_);

    const EditorDevice device = EditorDevice::current();
    const QRect panelFrame = EditorLayout::toneCurvePanel(device, ed->size()).toRect();
    panelTop_ = panelFrame.top();
    auto* panel = new QWidget(ed);
    panel->setObjectName("toneCurvePanel");
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet("#toneCurvePanel { background: rgba(255, 255, 255, 153); }");
    // The panel starts pushed down to the editor's bottom edge and slides up to its frame over 300
    // ms.
    panel->setGeometry(panelFrame.translated(0, ed->height() - panelFrame.top()));
    menuContainer_ = panel;
    // The curve is 80 narrower than the panel, leaving room on the right for the two buttons.
    curve_ = new PXToneCurveView(panel, QRect(10, 20, panelFrame.width() - 80, 240));
    curve_->onChange = [this] { toneCurveDidChange(); };
    auto* hide = new RoundButton(panel, imageForKeyDefaultImageName("arrowIconAssetsName", "btn_arrow.png"));
    QObject::connect(hide, &QAbstractButton::clicked, panel, [this] { pushedHideBtn(); });
    hideButton_ = hide;
    auto* reset = new RoundButton(panel, imageForKeyDefaultImageName("resetIconAssetsName", "btn_reset.png"));
    resetButton_ = reset;
    placePanelContents(panelFrame.width());
    QObject::connect(reset, &QAbstractButton::clicked, panel, [this, reset] {
        pushedResetBtn();
        // Parented to the reset button, not the panel, so layoutToolViews' stop of the panel's
        // animations leaves the spin running.
        auto* spin = new QVariantAnimation(reset);
        spin->setStartValue(0.0);
        spin->setEndValue(-360.0);
        spin->setDuration(300);
        spin->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(spin, &QVariantAnimation::valueChanged, reset,
                         [reset](const QVariant& v) { reset->setAngle(v.toDouble()); });
        spin->start(QAbstractAnimation::DeleteWhenStopped);
    });
    panel->show();
    panel->raise();
    auto* anim = new QPropertyAnimation(panel, "pos", panel);
    anim->setDuration(300);
    anim->setEndValue(panelFrame.topLeft());
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Both buttons sit 20 to the right of the curve. The arrow is at y 15; the reset button starts at
// bottom() − 30, which is 229 with 240-high curves starting at y 20.
void PXToneCurveTool::placePanelContents(int width) {
    const QRect curveFrame(10, 20, width - 80, 240);
    if (curve_) {
        curve_->setGeometry(curveFrame);
        curve_->layoutPoints();
    }
    if (hideButton_)
        hideButton_->setGeometry(curveFrame.right() + 20, 15, 30, 30);
    if (resetButton_)
        resetButton_->setGeometry(curveFrame.right() + 20, curveFrame.bottom() - 30, 30, 30);
}

void PXToneCurveTool::layoutToolViews() {
    PXImageEditorViewController* ed = editor();
    if (!ed || !menuContainer_)
        return;
    // Any slide still running is stopped so it cannot overwrite the geometry set below.
    for (auto* a : menuContainer_->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        a->stop();
    const QRect panelFrame = EditorLayout::toneCurvePanel(EditorDevice::current(), ed->size()).toRect();
    panelTop_ = panelFrame.top();
    // The offset that leaves the panel's top at the menu's top. Example: editor 800 high,
    // panelTop_ 500, menu 60 gives 240, so a hidden panel's top sits at 740.
    const int down = ed->height() - panelTop_ - ed->menuFrame().height();
    menuContainer_->setGeometry(panelFrame.translated(0, hidden_ ? down : 0));
    placePanelContents(panelFrame.width());
}

void PXToneCurveTool::toneCurveDidChange() {
    if (!curve_)
        return;
    const auto points = curve_->model().points();
    const Image source = thumbnailImage_;
    // The editor is watched through a QPointer, so a result that arrives after it is gone is
    // dropped; null results are never shown.
    QPointer<PXImageEditorViewController> ed(editor());
    preview_.request([points, source] { return PXToneCurveModel::filteredImage(source, points); },
                     [ed](const Image& result) {
                         if (ed && !result.isNull())
                             ed->showImage(result);
                     });
}

void PXToneCurveTool::pushedHideBtn() {
    if (!menuContainer_ || !curve_)
        return;
    PXImageEditorViewController* ed = editor();
    // Toggles hidden_, slides the panel to match, turns the arrow 180° and blocks the curve while
    // it is down.
    hidden_ = !hidden_;
    const int down = ed->height() - panelTop_ - ed->menuFrame().height();
    auto* anim = new QPropertyAnimation(menuContainer_, "pos", menuContainer_);
    anim->setDuration(300);
    anim->setEndValue(QPoint(0, hidden_ ? panelTop_ + down : panelTop_));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    if (auto* b = static_cast<RoundButton*>(hideButton_.data()))
        b->setAngle(hidden_ ? 180 : 0);
    curve_->setUserInteractionEnabled(!hidden_);
}

void PXToneCurveTool::pushedResetBtn() {
    if (curve_)
        curve_->resetPoints();
}

void PXToneCurveTool::executeWithCompletionBlock(Completion completion) {
    // With no curve view, a fresh model's points are used.
    const auto points = curve_ ? curve_->model().points() : PXToneCurveModel().points();
    const Image source = originalImage_;
    editor()->showBusyIndicator(true);
    execute_.request([points, source] { return PXToneCurveModel::filteredImage(source, points); },
                     [completion](const Image& result) { completion(result, QString()); });
}

void PXToneCurveTool::cleanup() {
    // Both runners are closed and onChange is cleared before the panel slides out, so no further
    // preview starts from it.
    preview_.close();
    execute_.close();
    if (!menuContainer_)
        return;
    if (curve_)
        curve_->onChange = nullptr;
    slideOutAndDelete(menuContainer_);
}
