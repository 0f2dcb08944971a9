#pragma once
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <functional>

// One row of the layers panel: the layer's thumbnail over checks, its name
// (elided; an empty name reads "Untitled layer" in grey), an eye that shows
// whether it is visible, and the settings button. In edit mode a red delete
// control sits on the left (a first click arms it, the "Delete" button then
// removes the row) and a grip on the right drags the row to a new place.
class LayerRow : public QWidget {
public:
    explicit LayerRow(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return name_; }
    QString shownName() const; // the elided text the row paints
    void setThumbnail(const QImage& picture);
    QImage thumbnail() const { return thumb_; }
    void setLayerVisible(bool visible);
    void setLayerTransparency(int percent);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setEditing(bool editing, bool canDelete);
    bool isDeleteArmed() const { return armed_; }

    std::function<void()> onTap;
    std::function<void()> onAccessoryTap;
    std::function<void()> onVisibilityTap;
    std::function<void()> onDelete;
    // Drag of the grip: the pointer's y in the row's parent, and the release.
    std::function<void(double parentY)> onDragMove;
    std::function<void(double parentY)> onDragEnd;

    // The regions a user clicks, in row coordinates.
    QRectF accessoryRect() const;
    QRectF eyeRect() const;
    QRectF deleteControlRect() const;
    QRectF deleteButtonRect() const;
    QRectF gripRect() const;

    static constexpr int kHeight = 64;
    QSize sizeHint() const override { return {320, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Says what the row shows to screen readers: the name, and its state.
    void describe();
    QRectF thumbRect() const;
    QRectF textRect() const;

    QString name_;
    QImage thumb_;
    bool visible_ = true;
    int transparency_ = 0;
    bool selected_ = false;
    bool editing_ = false;
    bool canDelete_ = false;
    bool armed_ = false;
    bool hover_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
};
