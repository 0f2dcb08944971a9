#pragma once
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QFont>

class QPainter;
class QWidget;

// The panels' look, in one place: a dark, quiet surface that lets the
// colours being picked stand out.
namespace PanelStyle {

inline const QColor kSurface{28, 31, 36};
inline const QColor kBar{38, 42, 49};
inline const QColor kRow{40, 44, 52};
inline const QColor kRowPressed{52, 58, 68};
inline const QColor kSeparator{58, 63, 72};
inline const QColor kText{240, 242, 245};
inline const QColor kSecondaryText{152, 160, 172};
inline const QColor kAccent{61, 139, 253};
inline const QColor kTrack{70, 76, 86};

QFont titleFont();
QFont bodyFont();
QFont captionFont();

// The panel background: "Background1-iPad.jpg" on tablets, "Background1.jpg"
// on phones, tiled; a plain surface when the image is missing.
void paintBackground(QPainter& p, const QRectF& rect);
// A table row: "row.png" stretched (top 5 points kept), or a plain row.
void paintRow(QPainter& p, const QRectF& rect, bool pressed);
// "transparent-checkerboard.png" tiled over the rectangle.
void paintCheckerboard(QPainter& p, const QRectF& rect);
// A round-cornered card outline used by slider rows and patches.
void paintCard(QPainter& p, const QRectF& rect);

} // namespace PanelStyle
