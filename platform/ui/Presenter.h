#pragma once
#include <QtCore/QMargins>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <functional>

class QWidget;
#include "platform/ui/NavigationContainer.h"

// Shows one panel at a time over the editor screen. On tablet screens a panel
// opens as a popover: a card with an arrow pointing at the control it came
// from, closed by a click outside it. On phone screens it covers the whole
// screen under a bar with a "Done" button. Presenting a panel first closes
// the one shown.
//
// The host is the widget that shows the device screen (letterboxed, scaled);
// screenRect and pointScale say where the screen is and how large a point is.
class Presenter : public QObject {
    Q_OBJECT
public:
    enum class Style { Automatic, Popover, FullScreen };
    struct Options {
        Style style = Style::Automatic;
        QWidget* anchor = nullptr; // the control the popover points at (a descendant of the host)
        QRectF anchorRect;         // or a rectangle in host coordinates
        QSizeF preferredSize = QSizeF(320, 480); // for popovers: the panel's own size, unzoomed
        bool navigationBar = true;               // inside a NavigationContainer (panels can push more panels)
    };

    explicit Presenter(QWidget* host);
    ~Presenter() override;

    void setScreenGeometry(QRectF screenRectInHost, double pointScale);
    // The screen's edges that full-screen panels keep clear (points): the status bar above, the
    // home indicator below. The band stays in the panel's colours.
    void setSafeArea(QMarginsF points);
    // A press on this widget outside a popover closes the popover and reaches the widget too (the
    // canvas: the stroke that closes a popover still draws).
    void setClickThrough(QWidget* widget) { clickThrough_ = widget; }
    QRectF screenRect() const { return screenRect_; }
    double pointScale() const { return pointScale_; }

    // Takes ownership of the panel.
    void present(QWidget* panel, const Options& options);
    void present(QWidget* panel) { present(panel, Options()); }
    void dismiss();
    bool isPresenting() const;
    bool isPopover() const { return isPresenting() && popover_; }
    QWidget* panel() const; // the root panel shown, or null
    NavigationContainer* navigation() const { return nav_; }
    // The frame around the panel (popover card or full-screen frame).
    QWidget* frame() const { return frame_; }

    // Called after every dismissal (also when a new panel replaces the shown one).
    std::function<void()> onDismissed;

    // The presenter showing a panel (or any widget inside it), or null.
    static Presenter* of(const QWidget* widget);
    // Closes the panel's presentation, as a panel's own "Done" does.
    static void dismissPanel(const QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutFrame();
    QRectF anchorInHost() const;

    QWidget* host_;
    QRectF screenRect_;
    double pointScale_ = 1;
    QMarginsF safeArea_;
    QPointer<QWidget> frame_;
    QPointer<QWidget> backdrop_;
    QPointer<QWidget> root_;
    QPointer<NavigationContainer> nav_;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> clickThrough_;
    QRectF anchorRect_;
    QSizeF preferred_;
    bool popover_ = false;
};
