#pragma once
#include "app/shell/FlowdeckModel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>
#include <memory>
#include <vector>

class Flowdeck;

// One item's content (the item view): the picture shown, and whether it
// carries the white frame of a design thumbnail.
struct FlowdeckItem {
    QImage image;
    bool bordered = true;
    QPixmap card; // the picture framed and shadowed, made when first drawn
};

class FlowdeckDataSource {
public:
    virtual ~FlowdeckDataSource() = default;
    virtual int numberOfItemsInCarousel(Flowdeck& carousel) = 0;
    // Fills `item` (reused from an item that scrolled away, or new) for `index`.
    virtual void carouselPopulateItem(Flowdeck& carousel, int index, FlowdeckItem& item) = 0;
};

class FlowdeckDelegate {
public:
    virtual ~FlowdeckDelegate() = default;
    virtual void carouselDidSelectItemAtIndex(Flowdeck&, int) {}
    virtual void carouselCurrentItemIndexDidChange(Flowdeck&) {}
    virtual bool carouselShouldSelectItemAtIndex(Flowdeck&, int) { return true; }
    virtual void carouselDidScroll(Flowdeck&) {}
    virtual void carouselDidEndScrollingAnimation(Flowdeck&) {}
    // A touch began on the carousel (the gallery closes its guide then).
    virtual void carouselTouchBegan(Flowdeck&) {}
};

// The cover flow on screen: the items of FlowdeckModel drawn in perspective,
// the front-most on top; dragged with the mouse or a trackpad, scrolled with
// the wheel and the arrow keys; a click or Enter opens the centred item.
// Only the visible items hold content; items that scroll away are pooled.
// Positions are in points; `pointScale` maps them to the widget's pixels.
class Flowdeck : public QWidget {
    Q_OBJECT
public:
    explicit Flowdeck(bool pad, QWidget* parent = nullptr);
    ~Flowdeck() override;

    FlowdeckModel& model() { return model_; }
    void setDataSource(FlowdeckDataSource* source);
    void setDelegate(FlowdeckDelegate* delegate) { delegate_ = delegate; }
    void setPointScale(double scale);
    double pointScale() const { return scale_; }

    void reloadData();
    // Asks the data source again for one loaded item (a thumbnail arrived).
    void reloadItemAtIndex(int index);
    int numberOfItems() const { return model_.numberOfItems(); }
    int currentItemIndex() const { return model_.currentItemIndex(); }
    void scrollToItemAtIndex(int index, bool animated);
    std::vector<int> indexesForVisibleItems() const;
    const FlowdeckItem* itemAtIndex(int index) const;
    // The item under a point of this widget (front-most first), or -1.
    int indexOfItemAtPoint(QPointF widgetPoint) const;
    // Where an item's picture is drawn, in widget pixels.
    QPolygonF quadForItem(int index) const;
    bool timerRunning() const { return timer_.isActive(); }
    // The clock the motion runs on, in seconds.
    double now() const;

    // Thumbnail frame inside the 300-point item view: phones and tablets.
    static QRectF thumbnailFrame(bool pad);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void placeItems();
    // Marks the cards as changed and asks for a paint.
    void redraw();
    void paintCards(QPainter& p);
    void select(int index);
    void timerWanted(bool on);
    QRectF pictureRect(const FlowdeckItem& item) const; // in points, around the container centre
    const QPixmap& cardFor(FlowdeckItem& item) const;
    void settleWheel();

    FlowdeckModel model_;
    FlowdeckDataSource* source_ = nullptr;
    FlowdeckDelegate* delegate_ = nullptr;
    double scale_ = 1.0;
    std::map<int, std::unique_ptr<FlowdeckItem>> items_;
    std::vector<std::unique_ptr<FlowdeckItem>> pool_;
    QImage layer_; // the cards as last drawn, shown again while nothing of theirs changed
    bool layerDirty_ = true;
    QTimer timer_;
    QTimer wheelSettle_;
    QElapsedTimer clock_;
    // Mouse tracking for drags and clicks.
    bool pressed_ = false;
    bool dragStarted_ = false;
    QPointF pressPos_;
    std::vector<std::pair<double, double>> recent_; // (time, x) of the last moves
    double wheelPixels_ = 0;
};
