#include "platform/Screen.h"

namespace {
double g_scale = 1.0;
QSizeF g_size(1024, 768);
Screen::Idiom g_idiom = Screen::Idiom::Pad;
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
