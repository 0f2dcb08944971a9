#pragma once
#include "platform/View.h"

// The large grey busy spinner (37 points square before any transform).
class ActivityIndicatorView : public View {
public:
    static constexpr double kSide = 37;
    ActivityIndicatorView();
    void drawContent(QPainter& painter) const override;
};
