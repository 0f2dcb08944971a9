#pragma once
#include "platform/Color.h"

#include <QtCore/QString>

// The current tool and its parameters, shared by the canvas, its panels and
// every tool. Loaded from and saved to the user defaults.
class WBToolSettings {
public:
    // Stored values beyond these are treated as damage and brought into range.
    static constexpr int kMaxLineWidth = 2000;
    static constexpr int kMaxFontSize = 2000;
    static constexpr int kDefaultFontStyle = 0;

    int lineWidth = 150;
    int transparency = 0;
    int fontStyle = kDefaultFontStyle;
    int fontSize = 44;
    QString drawingTool = "Pen";
    Color primaryColor = getUIColorObjectFromHexStringAlpha("#3498DB", 1.0);
    Color secondaryColor = getUIColorObjectFromHexStringAlpha("#E74C3C", 1.0);

    void loadFromUserDefaults();
    void saveToUserDefaults() const;

    // Opacity the tools draw at: 1 - transparency/100, kept within 0..1.
    double strokeOpacity() const;

    static Color getUIColorObjectFromHexStringAlpha(const QString& hex, double alpha);
    static quint32 intFromHexString(const QString& hex);
};

namespace ToolSettingsKeys {
inline const QString kColor1Red = "DRAWING_COLOR1_RED";
inline const QString kColor1Green = "DRAWING_COLOR1_GREEN";
inline const QString kColor1Blue = "DRAWING_COLOR1_BLUE";
inline const QString kColor1Alpha = "DRAWING_COLOR1_ALPHA";
inline const QString kColor2Red = "DRAWING_COLOR2_RED";
inline const QString kColor2Green = "DRAWING_COLOR2_GREEN";
inline const QString kColor2Blue = "DRAWING_COLOR2_BLUE";
inline const QString kColor2Alpha = "DRAWING_COLOR2_ALPHA";
inline const QString kLineWidth = "DRAWING_LINE_WIDTH";
inline const QString kTransparency = "DRAWING_TRANSPARENCY";
inline const QString kTool = "DRAWING_TOOL";
inline const QString kFontSize = "DRAWING_FONT_SIZE";
inline const QString kFontStyle = "DRAWING_FONT_STYLE";
} // namespace ToolSettingsKeys
