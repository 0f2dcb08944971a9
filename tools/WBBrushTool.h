#pragma once
#include "tools/WBDrawingTool.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class WBBrushSettingsViewController; // the pattern picker, a panel built above the tools

// Stamps a pattern image, lineWidth points square, evenly along
// the path between reported touch positions (every kStampSpacingKey of the
// stamp's width, a quarter unless set, so a fast drag still draws a
// continuous stroke) and at the end. The pattern is either drawn in its own colours or,
// for the colourable set, as a silhouette in the primary colour. Stamps
// collect in the scratch view and reach the layer once, at the stroke's
// opacity.
class WBBrushTool : public WBDrawingTool {
public:
    static inline const QString kPatternNameKey = QStringLiteral("BRUSH_PATTERN_IMAGE_NAME");
    static inline const QString kColorBrushKey = QStringLiteral("ColorBrushBool");
    static inline const QString kDefaultPatternName = QStringLiteral("brush1.png");
    static constexpr int kPlainPatternCount = 213;
    static constexpr int kColourablePatternCount = 166;
    // Distance between stamps as a fraction of the stamp's width (0.05 to 4); 0 stamps only at
    // each reported position.
    static inline const QString kStampSpacingKey = QStringLiteral("BrushStampSpacing");
    static constexpr double kDefaultStampSpacing = 0.25;
    static double stampSpacingFromUserDefaults();

    using SettingsControllerFactory = std::function<std::shared_ptr<WBBrushSettingsViewController>()>;

    using WBDrawingTool::WBDrawingTool;

    // The pattern picker, made on first request by the factory the panels
    // install and kept; none while no factory is installed.
    std::shared_ptr<WBBrushSettingsViewController> settingsViewController();
    static void setSettingsControllerFactory(SettingsControllerFactory factory);

    void touchBeganInImageViewWithSettings(const Touch& touch, const std::shared_ptr<ImageView>& imageView,
                                           WBToolSettings* settings) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

    // Stamps the prepared pattern centred on the point.
    void drawTemplateAtPoint(QPointF point);

    // The stored pattern name when it names a bundled pattern, otherwise the
    // default. The name reaches a file lookup, so anything else stored under
    // the key (a path, a foreign file) is refused.
    static QString patternNameFromUserDefaults();
    static bool isBundledPatternName(const QString& name);
    // The pattern prepared for a stroke: recoloured to colour (colourable) or
    // in its own colours, resized to width x width pixels at scale 1.
    static Image preparedTemplate(const Image& pattern, bool colourable, const QColor& colour, int width);

    // The prepared stamp of the current stroke ("template" in the design
    // notes; that word is taken in C++).
    Image templateImage;
    std::shared_ptr<WBBrushSettingsViewController> settingsController;

private:
    // Stamps from the last stamp towards `to`, every spacing along the way.
    void stampAlongTo(QPointF to);
    QPointF lastStamp_;
    double stampShare_ = 1;  // of the set width, from the pen's pressure
    bool pressure_ = true;
    void takePressure(const Touch& touch);
    double spacing_ = 0;
};
