#pragma once
#include "effects/PXImageToolInfo.h"
#include "platform/Image.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QWidget>
#include <functional>
#include <vector>

// The small widgets the editor and its tools share.

// Shows an image stretched to its own rectangle (the editor keeps it at the
// image's aspect-fit size), with an optional overlay on top.
class PXImageView : public QWidget {
public:
    explicit PXImageView(QWidget* parent = nullptr);
    void setImage(const Image& image);
    const Image& image() const { return image_; }
    void setOverlay(const Image& overlay, double alpha);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Image image_;
    Image overlay_;
    double overlayAlpha_ = 0;
};

// One menu cell: an icon with a title under it. A click calls `onTap`.
class PXToolbarMenuItem : public QWidget {
    Q_OBJECT
public:
    PXToolbarMenuItem(const QRect& frame, QWidget* parent);
    void setToolInfo(const PXImageToolInfoPtr& info); // title and icon from the info
    const PXImageToolInfoPtr& toolInfo() const { return info_; }
    void setTitle(const QString& title);
    void setIconImage(const Image& icon);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setUserEnabled(bool enabled); // dimmed to 0.3 when off
    // Alpha 0.2, animated back to 1 over 0.3 s.
    void flash();
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    std::function<void(PXToolbarMenuItem*)> onTap;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    void nameForReaders();

    PXImageToolInfoPtr info_;
    QString title_;
    Image icon_;
    bool selected_ = false;
    double alpha_ = 1;
};

// A view that outlives its tool (for a slide, or until the next turn of the
// loop) is cut off from it: the view and everything in it take no input, and
// none of its cells, sliders or buttons calls back into the tool.
void cutOffFromTool(QWidget* view);
// Slides a tool's panel down out of the editor, cut off from its tool, and deletes it.
void slideOutAndDelete(QWidget* panel);
// Hides a tool's view at once, cuts it off and deletes it at the next turn of the loop.
void removeToolView(QWidget* view);

// A horizontal strip of cells over the editor's menu; scrolls sideways.
class PXMenuStrip : public QScrollArea {
public:
    explicit PXMenuStrip(QWidget* parent);
    QWidget* content() const { return content_; }
    // The strip's cells, left to right.
    std::vector<PXToolbarMenuItem*> cells() const;
    void setContentWidth(double width);
    // Slides in from below the editor's bottom edge to `frame`, or out and deletes itself.
    void slideIn(const QRect& frame);
    void slideOutAndDelete();
    // Stops a slide and stands at `frame` (the editor laid itself out again).
    void settle(const QRect& frame);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override; // an upright wheel scrolls the strip sideways

private:
    QWidget* content_;
};

// A slider on a rounded, dark, see-through backing strip; turned upright
// when vertical.
class PXSliderStrip : public QWidget {
public:
    PXSliderStrip(QWidget* parent, const QRectF& sliderFrame, const QSizeF& stripSize, double radius,
                  bool vertical);
    QSlider* slider() const { return slider_; }
    // The value in [min, max] with 1000 steps.
    void setRange(double min, double max);
    void setValue(double v);
    double value() const;
    void setThumbImage(const Image& image);
    void centreOn(QPointF centre);
    std::function<void(double)> onChange; // while it moves (continuous) or on release
    bool continuous = false;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSlider* slider_;
    double min_ = 0, max_ = 1;
    double radius_;
};

// The busy indicator: a large grey spinner on the editor.
class PXBusyIndicator : public QWidget {
public:
    explicit PXBusyIndicator(QWidget* parent);
    static constexpr int kTag = 1;

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    int step_ = 0;
};

// A flat text button of the navigation bar.
class PXBarButton : public QAbstractButton {
public:
    PXBarButton(const QString& text, bool bold, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool bold_;
};
