#pragma once
#include "effects/PXOverlayItem.h"
#include "effects/ui/PXTouchGestures.h"
#include "platform/Image.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <vector>

// The working area of the text and sticker tools, laid exactly over the
// picture: it shows the items (bottom first), and the active one with a thin
// frame, a delete button on its top-left corner and a round handle on its
// bottom-right corner. Drag an item to move it, drag the handle to turn and
// size it, click the delete button (or press Delete) to remove it; the wheel
// sizes the active item (Shift+wheel turns it). On a touch screen one finger
// does what the mouse does and two fingers pinch and turn the active item.
// Clicks beside every item pass to the tool.
class PXOverlayView : public QWidget {
public:
    explicit PXOverlayView(QWidget* parent);

    std::vector<PXOverlayItem>& items() { return items_; }
    const std::vector<PXOverlayItem>& items() const { return items_; }
    int activeIndex() const { return active_; }
    PXOverlayItem* activeItem() { return active_ >= 0 ? &items_[std::size_t(active_)] : nullptr; }
    // Adds an item on top and makes it active.
    void addItem(const PXOverlayItem& item);
    // -1 for none; the active item moves to the top of the others.
    void setActive(int index);
    void deleteActive();
    // The smallest scale the handle allows (0.075 for text, 0.2 for stickers).
    double minScale = 0.075;
    // Background behind the items (the flattened design in simple mode), drawn
    // under them and left out of the committed picture.
    void setBackdrop(const Image& backdrop, double alpha);
    const Image& backdrop() const { return backdrop_; }

    // Gestures, in working-area points (the mouse handlers call these).
    void tapAt(QPointF p);
    void beginDrag(QPointF p);
    void dragTo(QPointF p);
    void endDrag();
    // The handle's and the delete button's centres of the active item.
    QPointF handleCenter() const;
    QPointF deleteCenter() const;

    // Keeps the working area laid exactly over `imageView` (in `editor`'s coordinates) when the
    // editor lays itself out again; the items keep their places on the picture.
    void followImageView(QWidget* editor, QWidget* imageView);
    std::function<void()> onGeometryChanged;

    std::function<void(int)> onActiveChanged; // the index, -1 for none
    std::function<void()> onActiveTapped;     // a click on the item that was already active
    std::function<void()> onChanged;          // an item moved, turned, sized or went
    // Forgets every callback above: a view that outlives its tool must not call into it.
    void dropCallbacks();

    static constexpr double kControlSide = 32;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag { None, Move, Handle };
    // The mouse's and one finger's press, move and release; false when the press hit nothing.
    bool pressAt(QPointF p);
    void moveAt(QPointF p);
    void releaseAt();
    int itemAt(QPointF p) const;
    std::vector<QPointF> corners(int index) const;
    std::vector<PXOverlayItem> items_;
    int active_ = -1;
    Drag drag_ = Drag::None;
    QPointF dragStart_, startCenter_;
    double startArg_ = 0, startScale_ = 1;
    bool pressedActive_ = false, moved_ = false;
    QWidget* editor_ = nullptr;
    QWidget* imageView_ = nullptr;
    Image backdrop_;
    double backdropAlpha_ = 1;
    PXTouchGestures touch_{this};
    bool pinched_ = false;
};
