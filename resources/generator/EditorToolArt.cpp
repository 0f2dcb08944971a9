/*
 * Paints the resize and text tool pictures, a red delete button and a large effects backdrop with
 * QPainter, and writes them into the output folder. Each small icon is a function that draws on a
 * 64-unit grid, and icon() scales that grid to the pixel size it is asked for, so one drawing
 * serves any size. The helpers ink, arrowHead and letter only set pen, brush or font on the
 * painter they are given. generate is the only entry point: it renders every image in turn, keeps
 * going after a failed write, and returns false if any write failed.
 */
#include "resources/generator/EditorToolArt.h"

#include "resources/generator/Output.h"

#include <QtCore/QDir>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <functional>

namespace EditorToolArt {
namespace {

const QColor kInk(246, 246, 250);
const QColor kAccent(255, 160, 100);

QPen ink(double w = 3.2, const QColor& c = kInk) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Drawn on a 64-unit grid.
QImage icon(const std::function<void(QPainter&)>& draw, int size = 96) {
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 64-unit grid onto the image. At 96 px the factor is 1.5 and at 70 px about 1.094,
    // so a point at 32 lands at 48 or 35 px.
    p.scale(size / 64.0, size / 64.0);
    draw(p);
    return img;
}

// Fills a triangle with its point at tip and its base 7 units back along dir, reaching 6 units to
// either side. dir is expected to be a unit vector: tip (6,40) with dir (-1,0) gives base corners
// (13,34) and (13,46). Leaves the painter with no pen and an ink brush.
void arrowHead(QPainter& p, QPointF tip, QPointF dir) {
    const QPointF n(-dir.y(), dir.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - dir * 7 + n * 6);
    head.lineTo(tip - dir * 7 - n * 6);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(head);
}

void letter(QPainter& p, const QRectF& r, const QString& s) {
    QFont f;
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(kAccent);
    p.drawText(r, Qt::AlignCenter, s);
}

// The shaft stops at 10 and 54, so the arrow heads with tips at 6 and 58 cover its ends.
void widthIcon(QPainter& p) {
    p.setPen(ink(3));
    p.drawLine(QPointF(10, 40), QPointF(54, 40));
    arrowHead(p, {6, 40}, {-1, 0});
    arrowHead(p, {58, 40}, {1, 0});
    p.setPen(ink(2, QColor(246, 246, 250, 120)));
    p.drawLine(QPointF(6, 30), QPointF(6, 50));
    p.drawLine(QPointF(58, 30), QPointF(58, 50));
    letter(p, QRectF(0, 6, 64, 24), "W");
}

void heightIcon(QPainter& p) {
    p.setPen(ink(3));
    p.drawLine(QPointF(40, 10), QPointF(40, 54));
    arrowHead(p, {40, 6}, {0, -1});
    arrowHead(p, {40, 58}, {0, 1});
    p.setPen(ink(2, QColor(246, 246, 250, 120)));
    p.drawLine(QPointF(30, 6), QPointF(50, 6));
    p.drawLine(QPointF(30, 58), QPointF(50, 58));
    letter(p, QRectF(4, 20, 24, 24), "H");
}

// Two rounded links drawn in a frame moved to the centre and turned 45°. When on they overlap by 8
// units (x -26..4 and -4..26). When off they stand 8 units apart (x -30..-4 and 4..30).
void chain(QPainter& p, bool on) {
    const QColor c = on ? kAccent : QColor(150, 152, 162);
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.translate(32, 32);
    p.rotate(-45);
    if (on) {
        p.drawRoundedRect(QRectF(-26, -9, 30, 18), 9, 9);
        p.drawRoundedRect(QRectF(-4, -9, 30, 18), 9, 9);
    } else {
        p.drawRoundedRect(QRectF(-30, -9, 26, 18), 9, 9);
        p.drawRoundedRect(QRectF(4, -9, 26, 18), 9, 9);
    }
}

void addIcon(QPainter& p) {
    p.setPen(ink(3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 10, 10);
    p.setPen(ink(4));
    p.drawLine(QPointF(32, 20), QPointF(32, 44));
    p.drawLine(QPointF(20, 32), QPointF(44, 32));
}

void textIcon(QPainter& p) {
    p.setPen(ink(3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 12, 52, 40), 6, 6);
    p.drawLine(QPointF(16, 24), QPointF(48, 24));
    p.drawLine(QPointF(16, 32), QPointF(44, 32));
    p.drawLine(QPointF(16, 40), QPointF(36, 40));
    p.setPen(ink(3, kAccent));
    p.drawLine(QPointF(40, 36), QPointF(40, 46));
}

void fontIcon(QPainter& p) {
    QFont f("DejaVu Serif");
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(0, 4, 40, 56), Qt::AlignCenter, "A");
    QFont g;
    g.setPixelSize(26);
    g.setBold(true);
    p.setFont(g);
    p.setPen(kAccent);
    p.drawText(QRectF(32, 20, 30, 40), Qt::AlignCenter, "a");
}

// Four lines of fixed lengths. Mode 0, and any unknown mode, starts them at 10; mode 1 centres
// them on 32; mode 2 ends them at 54. For example, a 30-unit line starts at 10, 17 or 24.
void alignIcon(QPainter& p, int mode) {
    p.setPen(ink(3.4));
    const double lengths[4] = {44, 30, 40, 24};
    for (int i = 0; i < 4; ++i) {
        const double len = lengths[i];
        const double y = 16 + i * 10.7;
        double x0 = 10;
        if (mode == 1)
            x0 = 32 - len / 2;
        else if (mode == 2)
            x0 = 54 - len;
        p.drawLine(QPointF(x0, y), QPointF(x0 + len, y));
    }
}

// A round red button with a white cross, with a light rim so it reads on any picture.
QImage deleteButton(int size) {
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    // This dark disc sits 1.5 units lower than the others, so it peeks out under the rim as a drop
    // shadow; the red disc of radius 25 inside the white 29 leaves a 4-unit rim.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(32, 33.5), 29, 29);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 32), 29, 29);
    p.setBrush(QColor(226, 62, 70));
    p.drawEllipse(QPointF(32, 32), 25, 25);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 22), QPointF(42, 42));
    p.drawLine(QPointF(42, 22), QPointF(22, 42));
    return img;
}

// The decoration of the frame around the drawing area in the effects editor:
// a deep blue-violet gradient with soft out-of-focus lights. Large enough for
// the largest layer area.
QImage effectsBackground(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(22, 24, 44));
    g.setColorAt(0.55, QColor(38, 26, 58));
    g.setColorAt(1, QColor(16, 34, 52));
    p.fillRect(img.rect(), g);
    // A fixed seed with a linear congruential step places the lights identically on every run. rnd
    // takes 16 bits of the state and maps them to the range 0 to 1.
    unsigned seed = 1234567u;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xffff) / 65535.0;
    };
    const QColor lights[] = {QColor(255, 170, 110), QColor(120, 170, 255), QColor(220, 120, 255),
                             QColor(110, 230, 210)};
    for (int i = 0; i < 70; ++i) {
        const QPointF c(rnd() * w, rnd() * h);
        const double r = 20 + rnd() * 90;
        QColor col = lights[i % 4];
        QRadialGradient rg(c, r);
        // Each light starts at an alpha of 40 to 90, keeps 60% of it at 0.8 of the radius, and
        // fades to 0 at the edge. For example, 70 becomes 42 and then 0.
        col.setAlpha(int(40 + rnd() * 50));
        rg.setColorAt(0, col);
        col.setAlpha(int(col.alpha() * 0.6));
        rg.setColorAt(0.8, col);
        col.setAlpha(0);
        rg.setColorAt(1, col);
        p.setPen(Qt::NoPen);
        p.setBrush(rg);
        p.drawEllipse(c, r, r);
    }
    return img;
}

} // namespace

bool generate(const QString& out) {
    const QString bundle = out + "/PXImageEditor.bundle";
    bool ok = true;
    // Creates the sub-folder under the bundle before saving. Using &= lets the remaining images
    // still be written after a failure, while the result still turns false.
    auto put = [&](const QImage& img, const QString& sub, const QString& name) {
        QDir().mkpath(bundle + "/" + sub);
        ok &= savePng(img, bundle + "/" + sub, name);
    };
    put(icon(widthIcon), "PXResizeTool/white", "btn_width.png");
    put(icon(heightIcon), "PXResizeTool/white", "btn_height.png");
    put(icon([](QPainter& p) { chain(p, true); }, 70), "PXResizeTool", "btn_chain_on.png");
    put(icon([](QPainter& p) { chain(p, false); }, 70), "PXResizeTool", "btn_chain_off.png");
    put(icon(addIcon), "PXTextTool/white", "btn_add.png");
    put(icon(textIcon), "PXTextTool/white", "icon.png");
    put(icon(fontIcon), "PXTextTool/white", "btn_font.png");
    put(icon([](QPainter& p) { alignIcon(p, 0); }), "PXTextTool/white", "btn_align_left.png");
    put(icon([](QPainter& p) { alignIcon(p, 1); }), "PXTextTool/white", "btn_align_center.png");
    put(icon([](QPainter& p) { alignIcon(p, 2); }), "PXTextTool/white", "btn_align_right.png");
    put(deleteButton(64), "PXTextTool", "btn_delete.png");
    // The same delete button is written a second time, at the top of the output folder.
    ok &= savePng(deleteButton(64), out, "btn_delete.png");
    ok &= effectsBackground(1900, 1800).save(out + "/effectsBackground.jpg", "jpg", 88);
    return ok;
}

} // namespace EditorToolArt
