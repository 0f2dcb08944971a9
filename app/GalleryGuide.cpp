#include "app/GalleryGuide.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {
const QColor kBacking(0x28, 0x28, 0x28);
constexpr double kTallPhoneTop = 30;
constexpr double kTallPhoneTrim = 50;
} // namespace

GalleryGuide::GalleryGuide(QWidget* gallery) : QWidget(gallery) {
    setObjectName("workspaceGuide");
    setAccessibleName("Workspace Guide");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip("Click to close the guide");
    hide();
}

void GalleryGuide::setScreen(QRectF screenRect, double pointScale, bool tallPhone) {
    screen_ = screenRect;
    scale_ = pointScale;
    tallPhone_ = tallPhone;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    update();
}

void GalleryGuide::showPicture(const QImage& picture) {
    picture_ = picture;
    pressed_ = false;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise(); // above the cards and the buttons, whatever was added after it
    setFocus();
    update();
}

void GalleryGuide::close() {
    if (!isVisible())
        return;
    hide();
    picture_ = QImage();
    pressed_ = false;
    if (onClosed)
        onClosed();
}

void GalleryGuide::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The letterbox around the device screen stays as the gallery paints it.
    if (tallPhone_)
        p.fillRect(screen_, kBacking);
    const QRectF target =
        tallPhone_ ? screen_.adjusted(0, kTallPhoneTop * scale_, 0, (kTallPhoneTop - kTallPhoneTrim) * scale_)
                   : screen_;
    if (!picture_.isNull())
        p.drawImage(target, picture_);
    else
        p.fillRect(target, kBacking);
}

// The press is taken here and the guide closes on its release, so neither half of the click
// reaches what lies under the guide.
void GalleryGuide::mousePressEvent(QMouseEvent* e) {
    e->accept();
    pressed_ = e->button() == Qt::LeftButton;
}

void GalleryGuide::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && pressed_)
        close();
}

void GalleryGuide::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
}

void GalleryGuide::wheelEvent(QWheelEvent* e) {
    e->accept();
}

void GalleryGuide::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
        e->key() == Qt::Key_Space)
        close();
}
