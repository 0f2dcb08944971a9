#pragma once
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <functional>

// The workspace guide over the gallery: the picture of the editor's controls with their labels,
// above the cards and the gallery's own buttons, so none of them shows through it. The click (or
// key) that closes it does nothing else: a card under the pointer is not opened by it.
class GalleryGuide : public QWidget {
    Q_OBJECT
public:
    explicit GalleryGuide(QWidget* gallery);

    // Where the device screen is drawn in the gallery (widget pixels) and how large a point is.
    // On tall phones the picture sits 30 points below the top over a "#282828" backing.
    void setScreen(QRectF screenRect, double pointScale, bool tallPhone);
    void showPicture(const QImage& picture);
    void close();
    bool isShown() const { return isVisible(); }
    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QImage picture_;
    QRectF screen_;
    double scale_ = 1;
    bool tallPhone_ = false;
    bool pressed_ = false; // the press that the closing release belongs to came here
};
