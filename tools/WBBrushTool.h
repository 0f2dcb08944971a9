#pragma once
#include "tools/WBDrawingTool.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class WBBrushSettingsViewController; // the pattern picker, a panel built above the tools

// Stamps a pattern image, lineWidth points square, at every reported touch
// position and at the end. The pattern is either drawn in its own colours or,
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
};
