/*
 * Draws the effects editor's resources with QPainter and writes them into the editor bundle and
 * the output folder. Small pictures are drawing functions on a 64-unit grid, which icon() scales
 * to 96 px by default. Slider thumbs wrap a sign drawer in a white knob, and effect icons share
 * one landscape tile with an overlay chosen by kind. generate is the only entry point: a table
 * pairs each tool folder with its icon function, the remaining images are named one by one, and
 * every save result is folded into the returned flag, so one failed write does not stop the rest.
 */
#include "resources/generator/EffectsArt.h"

#include "resources/generator/Output.h"
#include "resources/generator/SamplePhoto.h"

#include <QtCore/QDir>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <cmath>
#include <functional>

namespace EffectsArt {
namespace {

const QColor kInk(246, 246, 250);
constexpr int kIcon = 96; // drawn on a 64-unit grid, scaled

QPen ink(double w = 3.2, const QColor& c = kInk) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The scale is size/64, so at 96 px a 3.2-unit pen draws 4.8 px wide, and thumb's 64 px images
// draw at scale 1.
QImage icon(const std::function<void(QPainter&)>& draw, int size = kIcon) {
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    draw(p);
    return img;
}

void toneCurve(QPainter& p) {
    p.setPen(ink(2, QColor(246, 246, 250, 110)));
    // Three faint grid lines at 21, 32 and 43 split the 10..54 frame into quarters.
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(10 + 11 * i, 10), QPointF(10 + 11 * i, 54));
        p.drawLine(QPointF(10, 10 + 11 * i), QPointF(54, 10 + 11 * i));
    }
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10, 10, 44, 44), 4, 4);
    QPainterPath s;
    s.moveTo(10, 54);
    s.cubicTo(30, 54, 34, 10, 54, 10);
    p.drawPath(s);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(32, 32), 3.5, 3.5);
}

void blurFocus(QPainter& p) {
    // Four rings of radius 10, 16.5, 23 and 29.5 fade from alpha 220 down to 70, so the solid
    // centre dot reads as the point in focus.
    for (int i = 0; i < 4; ++i) {
        p.setPen(ink(2.4, QColor(246, 246, 250, 220 - 50 * i)));
        p.drawEllipse(QPointF(32, 32), 10.0 + 6.5 * i, 10.0 + 6.5 * i);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(32, 32), 6, 6);
}

void filter(QPainter& p) {
    p.setPen(ink());
    const QColor fills[3] = {QColor(255, 120, 120, 150), QColor(120, 220, 140, 150),
                             QColor(120, 160, 255, 150)};
    const QPointF c[3] = {{32, 24}, {24, 38}, {40, 38}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(fills[i]);
        p.drawEllipse(c[i], 13, 13);
    }
}

void effect(QPainter& p) {
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(14, 52), QPointF(40, 26)); // wand
    p.setBrush(kInk);
    // A star with eight points that alternate between the full radius and 0.38 of it, at 45°
    // steps. Angles are measured from straight up (x uses sin, y uses minus cos), so the first
    // point sits directly above the centre. With r 10 the inner points are at 3.8.
    auto star = [&](QPointF c, double r) {
        QPainterPath s;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4, rr = i % 2 ? r * 0.38 : r;
            const QPointF q(c.x() + rr * std::sin(a), c.y() - rr * std::cos(a));
            i ? s.lineTo(q) : s.moveTo(q);
        }
        s.closeSubpath();
        p.drawPath(s);
    };
    // With no pen the stars are filled only; the wand line above was drawn while the pen was still
    // set.
    p.setPen(Qt::NoPen);
    star({46, 18}, 10);
    star({26, 14}, 5);
    star({52, 38}, 5);
}

void size(QPainter& p) {
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10, 24, 30, 30));
    p.drawLine(QPointF(30, 34), QPointF(54, 10));
    p.drawLine(QPointF(40, 10), QPointF(54, 10));
    p.drawLine(QPointF(54, 10), QPointF(54, 24));
}

void adjustment(QPainter& p) {
    p.setPen(ink());
    // The knobs sit at different heights on the three tracks and are filled dark, so the track
    // line does not show through them.
    const double xs[3] = {18, 32, 46}, knobs[3] = {40, 22, 33};
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(xs[i], 10), QPointF(xs[i], 54));
        p.setBrush(QColor(40, 44, 60));
        p.drawEllipse(QPointF(xs[i], knobs[i]), 5.5, 5.5);
    }
}

void stickers(QPainter& p) {
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    QPainterPath heart;
    heart.moveTo(32, 52);
    heart.cubicTo(8, 36, 10, 12, 32, 22);
    heart.cubicTo(54, 12, 56, 36, 32, 52);
    p.drawPath(heart);
}

void text(QPainter& p) {
    p.setPen(ink(4));
    p.drawLine(QPointF(16, 14), QPointF(48, 14));
    p.drawLine(QPointF(32, 14), QPointF(32, 52));
    p.drawLine(QPointF(24, 52), QPointF(40, 52));
}

// The three focus modes.
void modeNormal(QPainter& p) {
    p.setPen(ink());
    p.setBrush(QColor(246, 246, 250, 60));
    p.drawRoundedRect(QRectF(12, 12, 40, 40), 6, 6);
}
void modeCircle(QPainter& p) {
    p.setPen(ink(2.2, QColor(246, 246, 250, 140)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10, 10, 44, 44), 6, 6);
    p.setPen(ink());
    p.setBrush(QColor(246, 246, 250, 60));
    p.drawEllipse(QPointF(32, 32), 13, 13);
}
void modeBand(QPainter& p) {
    p.setPen(ink(2.2, QColor(246, 246, 250, 140)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10, 10, 44, 44), 6, 6);
    p.setPen(ink());
    p.setBrush(QColor(246, 246, 250, 60));
    p.drawRect(QRectF(10, 25, 44, 14));
}

// Slider thumbs: a round knob with a sign of what it sets.
QImage thumb(const std::function<void(QPainter&)>& sign) {
    return icon(
        [&](QPainter& p) {
            p.setPen(QPen(QColor(0, 0, 0, 60), 2));
            p.setBrush(QColor(250, 250, 252));
            p.drawEllipse(QPointF(32, 32), 28, 28);
            sign(p);
        },
        64);
}

void arrow(QPainter& p) {
    p.setPen(ink(5, QColor(60, 64, 80)));
    p.drawLine(QPointF(18, 24), QPointF(32, 40));
    p.drawLine(QPointF(32, 40), QPointF(46, 24));
}

void reset(QPainter& p) {
    p.setPen(ink(5, QColor(60, 64, 80)));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting at
    // 100° and sweeping 290° leaves a 70° gap near the top, where the triangle head is drawn.
    p.drawArc(QRectF(14, 14, 36, 36), 100 * 16, 290 * 16);
    p.setBrush(QColor(60, 64, 80));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(24, 8), QPointF(36, 15), QPointF(24, 22)}));
}

// Masks: black lets the sharp picture through, white shows the blur.
QImage circleMask() {
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    // The black core spans 30% of the 128 radius (about 38 px) and turns fully white at 62% (about
    // 79 px). Beyond the radius the last colour pads outward, so the corners stay white.
    QRadialGradient g(QPointF(128, 128), 128);
    g.setColorAt(0, Qt::black);
    g.setColorAt(0.3, Qt::black);
    g.setColorAt(0.62, Qt::white);
    p.fillRect(img.rect(), g);
    return img;
}

QImage bandMask() {
    // Only the vertical gradient matters in this 8 px strip. It is white down to 8% and from 92%
    // on, black between 30% and 70% (y about 77 to 179), with soft ramps between.
    QImage img(8, 256, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0.08, Qt::white);
    g.setColorAt(0.3, Qt::black);
    g.setColorAt(0.7, Qt::black);
    g.setColorAt(0.92, Qt::white);
    p.fillRect(img.rect(), g);
    return img;
}

// Effect icons: a small landscape tile showing the effect's idea.
QImage effectIcon(int kind) {
    // Kind 0, or any kind outside 1 to 7, is the bare landscape; kinds 1 to 7 add the overlay for
    // the effect name that generate pairs with that index.
    return icon([kind](QPainter& p) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(6, 6, 52, 52), 9, 9);
        // Clipping to the rounded tile keeps the overlays inside its corners. Clipping is switched
        // off again before the border is stroked, so the outline is not cut in half.
        p.setClipPath(clip);
        QLinearGradient sky(0, 6, 0, 58);
        sky.setColorAt(0, QColor(80, 110, 190));
        sky.setColorAt(1, QColor(250, 180, 130));
        p.fillRect(QRectF(6, 6, 52, 52), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 200));
        p.drawEllipse(QPointF(40, 26), 7, 7);
        QPainterPath hill;
        hill.moveTo(6, 58);
        hill.cubicTo(20, 34, 36, 50, 58, 38);
        hill.lineTo(58, 58);
        p.setBrush(QColor(50, 60, 90));
        p.drawPath(hill);
        switch (kind) {
        case 1: { // spot
            QRadialGradient v(QPointF(32, 32), 30);
            v.setColorAt(0.45, QColor(0, 0, 0, 0));
            v.setColorAt(1, QColor(0, 0, 0, 220));
            p.fillRect(QRectF(6, 6, 52, 52), v);
            break;
        }
        case 2: { // hue
            QLinearGradient h(6, 0, 58, 0);
            // Seven stops 60° apart; the last hue is 360 % 360 = 0, so the strip starts and ends
            // red.
            for (int i = 0; i <= 6; ++i)
                h.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 200, 255, 110));
            p.fillRect(QRectF(6, 6, 52, 52), h);
            break;
        }
        case 3: // highlight
            p.fillRect(QRectF(6, 32, 52, 26), QColor(255, 255, 255, 90));
            break;
        case 4: { // bloom
            QRadialGradient b(QPointF(40, 26), 26);
            b.setColorAt(0, QColor(255, 255, 240, 230));
            b.setColorAt(1, QColor(255, 255, 240, 0));
            p.fillRect(QRectF(6, 6, 52, 52), b);
            break;
        }
        case 5: // gloom
            p.fillRect(QRectF(6, 6, 52, 52), QColor(20, 20, 40, 120));
            break;
        case 6: // posterize: hard bands
            // Four 13-unit bands fill the 52-unit tile exactly.
            for (int i = 0; i < 4; ++i)
                p.fillRect(QRectF(6, 6 + 13 * i, 52, 13),
                           QColor(40 + 60 * i, 60 + 40 * i, 120 + 30 * i, 150));
            break;
        case 7: // pixelate
            // A 4 by 4 grid of 13-unit cells; for example, x 1 and y 2 give the colour (130, 150,
            // 170).
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    p.fillRect(QRectF(6 + 13 * x, 6 + 13 * y, 13, 13),
                               QColor((x * 70 + y * 30) % 255, 90 + y * 30, 200 - x * 30, 120));
            break;
        default:
            break;
        }
        p.setClipping(false);
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 6, 52, 52), 9, 9);
    });
}

// The editor's backdrop: deep charcoal with a faint diagonal sheen.
QImage tab(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(34, 36, 44));
    g.setColorAt(1, QColor(22, 23, 29));
    p.fillRect(img.rect(), g);
    return img;
}

// The target switch: two halves, the active one lit.
QImage switchButton(bool layerActive) {
    const int W = 410, H = 110;
    QImage img = transparentImage(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    // Radius 41 is half the pill's 82-unit height, so its ends are full semicircles; the lit half
    // likewise uses 37, half of its 74.
    outer.addRoundedRect(QRectF(4, 14, W - 8, H - 28), 41, 41);
    p.fillPath(outer, QColor(20, 22, 28, 200));
    // The lit half is the right one (x 205 to 402) when the layer is active, and the left one (x 8
    // to 205) otherwise.
    const QRectF half =
        layerActive ? QRectF(W / 2.0, 18, W / 2.0 - 8, H - 36) : QRectF(8, 18, W / 2.0 - 8, H - 36);
    QPainterPath lit;
    lit.addRoundedRect(half, 37, 37);
    QLinearGradient g(0, 18, 0, H - 18);
    g.setColorAt(0, QColor(255, 150, 90));
    g.setColorAt(1, QColor(236, 92, 110));
    p.fillPath(lit, g);
    QFont f("DejaVu Sans");
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    // The label on the active side is white and the other grey.
    p.setPen(layerActive ? QColor(200, 200, 210) : Qt::white);
    p.drawText(QRectF(8, 14, W / 2.0 - 8, H - 28), Qt::AlignCenter, "Image");
    p.setPen(layerActive ? Qt::white : QColor(200, 200, 210));
    p.drawText(QRectF(W / 2.0, 14, W / 2.0 - 8, H - 28), Qt::AlignCenter, "Layer");
    return img;
}

} // namespace

bool generate(const QString& out) {
    const QString bundle = out + "/PXImageEditor.bundle";
    bool ok = true;
    auto put = [&](const QImage& img, const QString& sub, const QString& name) {
        QDir().mkpath(bundle + "/" + sub);
        ok &= savePng(img, bundle + "/" + sub, name);
    };
    const struct {
        const char* type;
        void (*draw)(QPainter&);
    } tools[] = {{"PXToneCurveTool", toneCurve}, {"PXBlurTool", blurFocus}, {"PXFilterTool", filter},
                 {"PXEffectTool", effect},       {"PXResizeTool", size},    {"PXAdjustmentTool", adjustment},
                 {"PXStickerTool", stickers},    {"PXTextTool", text}};
    // Each tool's icon is written to <type>/white/icon.png.
    for (const auto& t : tools)
        put(icon(t.draw), QString(t.type) + "/white", "icon.png");
    put(icon(modeNormal), "PXBlurTool/white", "btn_normal.png");
    put(icon(modeCircle), "PXBlurTool/white", "btn_circle.png");
    put(icon(modeBand), "PXBlurTool/white", "btn_band.png");
    put(circleMask(), "PXBlurTool/white", "circle.png");
    put(bandMask(), "PXBlurTool/white", "band.png");
    const QColor signColour(60, 64, 80);
    put(thumb([&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 90, 90));
            // Three 120° slices starting at 90°, 210° and 330° together fill the disc.
            p.drawPie(QRectF(16, 16, 32, 32), 90 * 16, 120 * 16);
            p.setBrush(QColor(90, 200, 110));
            p.drawPie(QRectF(16, 16, 32, 32), 210 * 16, 120 * 16);
            p.setBrush(QColor(90, 130, 240));
            p.drawPie(QRectF(16, 16, 32, 32), 330 * 16, 120 * 16);
        }),
        "PXAdjustmentTool/white", "saturation.png");
    put(thumb([&](QPainter& p) {
            p.setPen(QPen(signColour, 3, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                // Eight rays every 45°, from radius 12 to 17, around a sun disc of radius 7.
                p.drawLine(QPointF(32 + 12 * std::cos(a), 32 + 12 * std::sin(a)),
                           QPointF(32 + 17 * std::cos(a), 32 + 17 * std::sin(a)));
            }
            p.setBrush(signColour);
            p.drawEllipse(QPointF(32, 32), 7, 7);
        }),
        "PXAdjustmentTool/white", "brightness.png");
    put(thumb([&](QPainter& p) {
            p.setPen(QPen(signColour, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(32, 32), 15, 15);
            p.setBrush(signColour);
            // The 30-unit rect gives radius 15, matching the ring. The 180° pie running
            // counter-clockwise from the top fills the ring's left half.
            p.drawPie(QRectF(17, 17, 30, 30), 90 * 16, 180 * 16);
        }),
        "PXAdjustmentTool/white", "contrast.png");
    put(icon(arrow, 60), "PXToneCurveTool/white", "btn_arrow.png");
    put(icon(reset, 60), "PXToneCurveTool/white", "btn_reset.png");
    const char* effects[] = {"PXEffectBase",  "PXSpotEffect",  "PXHueEffect",       "PXHighlightShadowEffect",
                             "PXBloomEffect", "PXGloomEffect", "PXPosterizeEffect", "PXPixellateEffect"};
    // The index is both the effectIcon kind and the position in effects, so reordering either list
    // changes which picture each file gets.
    for (int i = 0; i < 8; ++i) {
        QDir().mkpath(bundle + "/PXEffectTool");
        ok &= savePng(effectIcon(i), bundle + "/PXEffectTool", QString(effects[i]) + ".png");
    }
    // The same 64 px backdrop is saved under both names.
    ok &= savePng(tab(64, 64), out, "tab.png");
    ok &= savePng(tab(64, 64), out, "tabPRO.png");
    ok &= savePng(switchButton(true), out, "layer-active-button.png");
    ok &= savePng(switchButton(false), out, "image-active-button.png");
    const QImage photo = SamplePhoto::draw(1200, 900);
    // The photo is made opaque before it is saved as JPEG at quality 90.
    ok &= photo.convertToFormat(QImage::Format_RGB32).save(out + "/sample-photo.jpg", "jpg", 90);
    return ok;
}

} // namespace EffectsArt
