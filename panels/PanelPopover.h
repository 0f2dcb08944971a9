#pragma once
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>
#include <functional>

// Shows one panel (or a stack of panels) over a window: on tablets as a
// popover of the panel's preferred size next to the control it came from,
// on phones over the whole screen area. A click outside the popover or
// Escape closes it. Closing runs the panel's disappearance (its reports),
// then `onClosed`.
class PanelPopover : public QWidget {
public:
    // host: the widget to cover; anchor: the control's rectangle in host
    // coordinates (empty: centred); screenArea: the device screen's
    // rectangle in host coordinates (phones fill it).
    PanelPopover(QWidget* presented, QWidget* host, QRect anchor, bool pad, QRect screenArea);
    ~PanelPopover() override;

    QWidget* presented() const { return presented_; }
    QRect panelFrame() const;
    // Closes the popover (reports first); safe to call more than once.
    void dismiss();
    bool isClosing() const { return closing_; }
    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> presented_;
    QWidget* frame_;
    QRect anchor_;
    bool pad_;
    QRect screenArea_;
    bool closing_ = false;
};
