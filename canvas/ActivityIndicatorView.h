#pragma once
#include "platform/View.h"

// The large grey busy spinner (37 points square before any transform).
// It turns by moving the bright spoke round (`advance`), which redraws only
// the spinner's own square: turning the view itself would mark the whole
// screen, and every layer under it, as changed on every step.
class ActivityIndicatorView : public View {
public:
    static constexpr double kSide = 37;
    static constexpr int kSpokes = 12;
    ActivityIndicatorView();
    void drawContent(QPainter& painter) const override;

    // The next step of the turn: the bright spoke moves one place clockwise.
    void advance();
    int phase() const { return phase_; }

private:
    int phase_ = 0;
};
