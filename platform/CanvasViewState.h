#pragma once
#include <QtCore/QPointF>
#include <QtGui/QTransform>

// How the canvas shows the design: a zoom, a turn and a pan about the centre
// of the drawing band. Display only; the layers never see it. Points given to
// it are in the coordinates of the view that holds the layers (the screen),
// before and after the transform alike.
//
// Zoom is kept relative to the fit (1 = the whole band, as the screen shows
// it by default); the percentage a person reads is design pixels per screen
// pixel, so it needs the fit's own percentage (setFitPercent) to convert.
// The turn is kept as dragged and shown snapped: within kSnapDegrees of a
// right angle it shows the right angle, so a slow drag sticks there briefly.
class CanvasViewState {
public:
    static constexpr double kMinPercent = 10;
    static constexpr double kMaxPercent = 3200;
    static constexpr double kSnapDegrees = 5;
    // From here up pixels show as squares rather than smoothed.
    static constexpr double kNearestNeighbourPercent = 200;
    // Ctrl+= / Ctrl+- move through these.
    static constexpr double kSteps[] = {10,  12.5, 16.7, 25,  33.3, 50,   66.7, 100,  150,  200,
                                        300, 400,  600,  800, 1200, 1600, 2400, 3200};

    void setCentre(QPointF centre) { centre_ = centre; }
    QPointF centre() const { return centre_; }
    void setFitPercent(double percent);
    double fitPercent() const { return fitPercent_; }

    double zoom() const { return zoom_; }
    double percent() const { return zoom_ * fitPercent_; }
    // Degrees clockwise in [0, 360), snapped.
    double angle() const;
    QPointF pan() const { return pan_; }
    bool isFit() const;
    bool nearestNeighbour() const { return percent() >= kNearestNeighbourPercent - 1e-6; }

    // Zooms keeping what lies under `anchor` there; clamped to the percent range.
    void zoomBy(double factor, QPointF anchor);
    void setPercent(double percent, QPointF anchor);
    void stepIn(QPointF anchor);
    void stepOut(QPointF anchor);
    void rotateBy(double degrees, QPointF anchor);
    void panBy(QPointF delta) { pan_ += delta; }
    // The default view: zoom to fit, no turn, no pan.
    void fit();
    void resetRotation();

    // Untransformed screen points -> where they are shown.
    QTransform transform() const;

private:
    void setZoomAndAngle(double zoom, double rawAngle, QPointF anchor);
    QPointF centre_;
    double fitPercent_ = 100;
    double zoom_ = 1;
    double rawAngle_ = 0;
    QPointF pan_;
};
