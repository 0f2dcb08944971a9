/*
 * Process-wide screen values kept in globals. Scale defaults to 1, size to 1024 by 768 points, the
 * idiom to pad and the inset to 0. A non-positive scale becomes 1, and a non-positive inset
 * becomes 0.
 */
#include "platform/Screen.h"

namespace {
double g_scale = 1.0;
QSizeF g_size(1024, 768);
Screen::Idiom g_idiom = Screen::Idiom::Pad;
double g_bottomInset = 0;
} // namespace

double Screen::mainScale() {
    return g_scale;
}
void Screen::setMainScale(double scale) {
    g_scale = scale > 0 ? scale : 1.0;
}
QSizeF Screen::size() {
    return g_size;
}
void Screen::setSize(QSizeF points) {
    g_size = points;
}
Screen::Idiom Screen::idiom() {
    return g_idiom;
}
void Screen::setIdiom(Idiom idiom) {
    g_idiom = idiom;
}
double Screen::bottomSafeAreaInset() {
    return g_bottomInset;
}
void Screen::setBottomSafeAreaInset(double points) {
    g_bottomInset = points > 0 ? points : 0;
}
