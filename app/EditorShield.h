#pragma once
#include <QtWidgets/QWidget>

class WBDrawingViewController;
class CanvasWidget;

// Lies over the whole editor while the screen takes no touches (the first
// canvas, until its guide is ready) and while the first-run guide is shown:
// it paints the guide above the toolbar controls and hands the touch that
// removes it to the canvas, so that touch does nothing else.
class EditorShield : public QWidget {
    Q_OBJECT
public:
    EditorShield(CanvasWidget* canvas, QWidget* parent);
    void setController(WBDrawingViewController* controller) { controller_ = controller; }
    // Shows or hides the shield as the canvas's state asks.
    void sync();
    bool wanted() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool showingGuide() const;
    void tapped(QPointF widgetPos, bool began);

    CanvasWidget* canvas_;
    WBDrawingViewController* controller_ = nullptr;
};
