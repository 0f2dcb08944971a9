#pragma once
#include <QtCore/QSizeF>

// The main screen as the drawing code sees it: its scale (pixels per point),
// size in points and interface idiom. Process-wide; the window or a test sets it.
namespace Screen {
enum class Idiom { Phone, Pad };

double mainScale();
void setMainScale(double scale);
QSizeF size();
void setSize(QSizeF points);
Idiom idiom();
void setIdiom(Idiom idiom);
// The window's bottom safe-area inset in points (0 on screens without one).
double bottomSafeAreaInset();
void setBottomSafeAreaInset(double points);
inline bool isPad() {
    return idiom() == Idiom::Pad;
}
} // namespace Screen
