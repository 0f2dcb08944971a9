/*
 * Renders a tutorial film as numbered PNG frames: a title card, five timed steps played in a mock
 * of the editor, then an end card. For each frame, writeFrames() builds a Frame for that frame's
 * time. The Frame paints the editor, poster, panels, captions, pointer and cards back to front,
 * and each part works out its visibility from ramp() windows measured from stepStart(). The
 * pointer follows keyframes from pointerKeys(), interpolated by pointerAt(). Icons are loaded once
 * by file name and shared with every Frame.
 */
#include "resources/generator/TutorialFilm.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace TutorialFilm {
namespace {
// Times are in seconds. The title card runs until 2.4 and five steps of 3.2 each follow, so the
// end card starts at 18.4 and the film lasts 20.6.
constexpr int kWidth = 960, kHeight = 540;
constexpr double kTitleEnd = 2.4, kStepLength = 3.2, kSteps = 5;
constexpr double kEndCard = kTitleEnd + kSteps * kStepLength; // 18.4 s
constexpr double kLength = kEndCard + 2.2;

const QColor kInk(242, 244, 247);
const QColor kAccent(61, 139, 253);
const QColor kPink(255, 79, 122);
const QColor kSun(255, 177, 59);
// The poster page is centred horizontally, since 236 + 488 + 236 = 960, and spans y 56 to 422.
const QRectF kPage(236, 56, 488, 366);
// kBottomBar is the top edge of the 48-pixel bottom bar; kIconSide is the size at which every icon
// is drawn.
constexpr double kBottomBar = 492, kIconSide = 26;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
// Smoothstep, 3v^2 - 2v^3, on the clamped input: 0.5 maps to 0.5 and 0.25 to 0.15625.
double smooth(double v) {
    v = clamp01(v);
    return v * v * (3 - 2 * v);
}
// 0 before `from`, 1 after `to`, eased in between.
double ramp(double t, double from, double to) {
    // For example, ramp(t, 3.4, 3.6) at t = 3.5 gives 0.5.
    return smooth((t - from) / (to - from));
}
double stepStart(int step) {
    // Steps are numbered from 1: step 1 starts at 2.4 and step 3 at 8.8.
    return kTitleEnd + (step - 1) * kStepLength;
}

// Where the editor mock's buttons sit.
QPointF bottomIcon(int i) {
    // Bottom-bar buttons sit on a 44-pixel pitch from x 30, centred vertically in the bar at y
    // 516; for example, bottomIcon(1) is (74, 516).
    return {30.0 + 44 * i, kBottomBar + 24};
}
QPointF bottomRight(int i) { // counted from the right edge
    // bottomRight(4) is at x 960 - 30 - 176 = 754.
    return {kWidth - 30.0 - 44 * i, kBottomBar + 24};
}
QPointF topIcon(int i) {
    // Top-bar buttons are centred in the 44-pixel top bar at y 22, on a 42-pixel pitch; topIcon(5)
    // is at x 236.
    return {26.0 + 42 * i, 22};
}
QPointF topRight(int i) {
    return {kWidth - 26.0 - 42 * i, 22};
}
// These positions are used both by drawEditor() to place icons and by pointerKeys() to move the
// pointer, so every click lands on the matching drawn button.
const QPointF kBrushButton = bottomIcon(1), kStickerButton = bottomIcon(7), kTextButton = bottomIcon(5);
const QPointF kColourButton = bottomRight(4), kSaveButton = topIcon(1), kExportButton = topIcon(5);
const QPointF kLayersButton = topRight(1);

QPainterPath swoosh() {
    // The stroke is defined relative to the page. drawPoster() and pointerKeys() both call this,
    // so the painted line and the pointer share one curve.
    QPainterPath p(QPointF(kPage.left() + 70, kPage.bottom() - 90));
    p.cubicTo(kPage.left() + 170, kPage.top() + 120, kPage.left() + 260, kPage.bottom() - 40,
              kPage.left() + 340, kPage.top() + 210);
    p.cubicTo(kPage.left() + 390, kPage.top() + 150, kPage.left() + 430, kPage.top() + 190,
              kPage.right() - 60, kPage.top() + 150);
    return p;
}

// A pointer keyframe: its absolute time, its position, and whether a click ring starts there.
struct Key {
    double t;
    QPointF at;
    bool click;
};

// The pointer's walk through the film; the drawing step follows the stroke.
std::vector<Key> pointerKeys() {
    // The keys must stay in ascending time order, because pointerAt() scans them in sequence. The
    // first key at 0 and the last at kLength pin the pointer at both ends of the film.
    std::vector<Key> k;
    const QPointF rest(kWidth / 2.0, kHeight / 2.0 + 40);
    // add() turns an offset within a step into an absolute time; add(1, 1.0, ...) lands at 3.4 s.
    auto add = [&](int step, double u, QPointF at, bool click = false) {
        k.push_back({stepStart(step) + u, at, click});
    };
    k.push_back({0, rest, false});
    add(1, 0.2, rest);
    add(1, 1.0, kBrushButton, true);
    add(1, 1.9, kColourButton, true);
    add(1, 3.0, kColourButton + QPointF(-60, -60));
    const QPainterPath s = swoosh();
    // The pointer reaches the curve's start at 0.4 s into step 2. It then passes 21 samples
    // between 0.5 and 2.2 s, the same window drawPoster() uses to grow the stroke, so the pointer
    // stays near the stroke's growing end.
    add(2, 0.4, s.pointAtPercent(0));
    for (int i = 0; i <= 20; ++i)
        add(2, 0.5 + 1.7 * i / 20.0, s.pointAtPercent(i / 20.0));
    add(2, 2.6, kPage.center() + QPointF(120, -80));
    add(3, 0.8, kLayersButton, true);
    // The pointer holds this spot for 0.4 s before clicking at 1.9 s into step 3, which is the
    // moment drawLayersPanel() adds the third row.
    add(3, 1.5, QPointF(kWidth - 150, 268));
    add(3, 1.9, QPointF(kWidth - 150, 268), true);
    add(3, 2.9, QPointF(kWidth - 330, 300));
    add(4, 0.7, kStickerButton, true);
    add(4, 1.8, kTextButton, true);
    add(4, 2.9, kPage.center() + QPointF(40, 60));
    add(5, 0.8, kSaveButton, true);
    add(5, 2.2, kExportButton, true);
    add(5, 3.2, kExportButton + QPointF(80, 120));
    // A closing key that holds the last position until the film ends.
    k.push_back({kLength, kExportButton + QPointF(80, 120), false});
    return k;
}

struct PointerState {
    QPointF at;
    double clickAge = -1; // seconds since the last click, -1 when none is fresh
};

PointerState pointerAt(const std::vector<Key>& keys, double t) {
    // The position starts at the first key, so keys must not be empty. The loop eases between the
    // first key at or after t and the key before it. Each passed key sets s.at, so any t past the
    // last key holds the last position. Two keys with the same time give a zero span, and the
    // pointer jumps straight to the later key.
    PointerState s{keys.front().at};
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const double span = keys[i].t - keys[i - 1].t;
            const double f = span > 0 ? smooth((t - keys[i - 1].t) / span) : 1;
            s.at = keys[i - 1].at + (keys[i].at - keys[i - 1].at) * f;
            break;
        }
        s.at = keys[i].at;
    }
    // Any click less than 0.5 s old counts. Keys are in time order, so a later click overwrites an
    // earlier one and the newest wins: at t = 3.6, the click at 3.4 gives clickAge 0.2.
    for (const Key& k : keys)
        if (k.click && t >= k.t && t - k.t < 0.5)
            s.clickAge = t - k.t;
    return s;
}

// Paints one frame at time t_ onto a borrowed painter, using a borrowed icon map; both must
// outlive the Frame. writeFrames() uses it only as a temporary.
class Frame {
public:
    Frame(QPainter& p, const QHash<QString, QImage>& icons, double t) : p_(p), icons_(icons), t_(t) {}

    // Each call paints over the ones before it, so the pointer lies above the panels, and the
    // title cards cover everything, the pointer included.
    void draw(const std::vector<Key>& keys) {
        drawEditor();
        drawPoster();
        drawLayersPanel();
        drawSavedNotice();
        drawExportSheet();
        drawCaption();
        const PointerState pointer = pointerAt(keys, t_);
        drawPointer(pointer);
        drawTitleCards();
    }

private:
    // An unknown name gives a null image from QHash::value and is skipped, so the film still
    // renders when icons are absent. Opacity is put back to 1 because later drawing shares the
    // painter.
    void icon(const QString& name, QPointF centre, double opacity = 1) {
        const QImage img = icons_.value(name);
        if (img.isNull())
            return;
        p_.setOpacity(opacity);
        p_.drawImage(QRectF(centre.x() - kIconSide / 2, centre.y() - kIconSide / 2, kIconSide, kIconSide),
                     img);
        p_.setOpacity(1);
    }

    // strength from 0 to 1 scales the alpha up to 0.35 on a 38-pixel rounded square around the
    // button.
    void highlight(QPointF centre, double strength) {
        if (strength <= 0)
            return;
        QColor c = kAccent;
        c.setAlphaF(0.35 * strength);
        p_.setPen(Qt::NoPen);
        p_.setBrush(c);
        p_.drawRoundedRect(QRectF(centre.x() - 19, centre.y() - 19, 38, 38), 9, 9);
    }

    void drawEditor() {
        QLinearGradient stage(0, 0, 0, kHeight);
        stage.setColorAt(0, QColor(28, 30, 36));
        stage.setColorAt(1, QColor(17, 18, 22));
        p_.fillRect(QRectF(0, 0, kWidth, kHeight), stage);
        // The gradient's stops are in frame coordinates 0 to 44, so the bottom bar, far below y
        // 44, takes the end colour under Qt's default pad spread.
        QLinearGradient bar(0, 0, 0, 44);
        bar.setColorAt(0, QColor(60, 63, 71));
        bar.setColorAt(1, QColor(42, 45, 52));
        p_.fillRect(QRectF(0, 0, kWidth, 44), bar);
        p_.fillRect(QRectF(0, kBottomBar, kWidth, kHeight - kBottomBar), bar);
        const QString top[] = {"icon-close.png",  "icon-save.png",    "icon-trash.png",
                               "icon-import.png", "icon-designs.png", "icon-export.png"};
        const QString topEnd[] = {"resize-mini@3x.png", "icon-layers.png", "icon-redo.png", "icon-undo.png"};
        const QString tools[] = {
            "paint-brush-mini.png",    "paint-brush-mini.png",     "icon-patterns.png",
            "icon-color-patterns.png", "eraser-mini-inactive.png", "text-capital-mini.png",
            "icon-font.png",           "icon-stickers.png",        "icon-caption.png",
            "icon-effects.png"};
        // The brush button lights up between 3.4 and 3.6 s and stays lit for the rest of the film.
        highlight(kBrushButton, ramp(t_, stepStart(1) + 1.0, stepStart(1) + 1.2));
        for (int i = 0; i < 6; ++i)
            icon(top[i], topIcon(i));
        for (int i = 0; i < 4; ++i)
            icon(topEnd[i], topRight(i));
        for (int i = 0; i < 10; ++i)
            icon(tools[i], bottomIcon(i));
        icon("icon-opacity.png", bottomRight(0));
        icon("icon-width.png", bottomRight(1));
        icon("icon-swap.png", bottomRight(3));
        // The two colour wells: stroke colour (turns pink when picked) and fill colour.
        const double picked = ramp(t_, stepStart(1) + 1.9, stepStart(1) + 2.2);
        const QColor blue(52, 152, 219);
        const QColor stroke = QColor::fromRgbF(blue.redF() + (kPink.redF() - blue.redF()) * picked,
                                               blue.greenF() + (kPink.greenF() - blue.greenF()) * picked,
                                               blue.blueF() + (kPink.blueF() - blue.blueF()) * picked);
        p_.setPen(QPen(Qt::white, 2));
        p_.setBrush(stroke);
        p_.drawEllipse(kColourButton, 12, 12);
        p_.setBrush(QColor(231, 76, 60));
        p_.drawEllipse(bottomRight(2), 12, 12);
        p_.setPen(kInk);
        QFont f("DejaVu Sans", 12, QFont::DemiBold);
        p_.setFont(f);
        p_.drawText(QRectF(0, 0, kWidth, 44), Qt::AlignCenter, "Summer Fair");
    }

    void drawPoster() {
        // Drop shadow, then the page.
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0, 0, 0, 90));
        p_.drawRoundedRect(kPage.translated(0, 4), 4, 4);
        QLinearGradient page(kPage.topLeft(), kPage.bottomLeft());
        page.setColorAt(0, QColor(255, 250, 240));
        page.setColorAt(1, QColor(255, 236, 214));
        p_.setBrush(page);
        p_.drawRect(kPage);
        p_.save();
        // Everything on the poster is clipped to the page until restore().
        p_.setClipRect(kPage);
        // The sun pops in after the stroke.
        const double sun = ramp(t_, stepStart(2) + 2.3, stepStart(2) + 2.7);
        if (sun > 0) {
            p_.setBrush(kSun);
            p_.drawEllipse(QPointF(kPage.right() - 120, kPage.top() + 95), 52 * sun, 52 * sun);
        }
        // The stroke, drawn up to where the pointer is.
        const double drawn = clamp01((t_ - stepStart(2) - 0.5) / 1.7);
        if (drawn > 0) {
            const QPainterPath s = swoosh();
            QPainterPath part(s.pointAtPercent(0));
            // A polyline runs through up to 120 even samples and ends at the exact point for
            // drawn, so the tip moves smoothly between samples; with drawn 0.5 it covers samples 1
            // to 60, then the point at 0.5.
            for (int i = 1; i <= 120 && i / 120.0 <= drawn; ++i)
                part.lineTo(s.pointAtPercent(i / 120.0));
            part.lineTo(s.pointAtPercent(drawn));
            p_.setBrush(Qt::NoBrush);
            p_.setPen(QPen(kPink, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p_.drawPath(part);
        }
        // A sticker, then the title text.
        const double star = ramp(t_, stepStart(4) + 0.8, stepStart(4) + 1.2);
        if (star > 0) {
            // While still easing, the radii are scaled by star * 1.15, which overshoots past full
            // size, up to 15% larger just before the end, then snaps back to 1; at star 0.9 the
            // scale is 1.035.
            const double bounce = star < 1 ? star * 1.15 : 1.0;
            QPainterPath shape;
            const QPointF c(kPage.left() + 95, kPage.top() + 90);
            for (int i = 0; i < 10; ++i) {
                // Ten vertices, 36 degrees apart and starting straight up, alternate between
                // radius 46 and radius 20 to form a five-pointed star.
                const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 20.0 : 46.0) * bounce;
                const QPointF v(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                i == 0 ? shape.moveTo(v) : shape.lineTo(v);
            }
            shape.closeSubpath();
            p_.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p_.setBrush(QColor(124, 92, 255));
            p_.drawPath(shape);
        }
        // The poster title fades in between 14.0 and 14.5 s, after the text-button click at 13.8
        // s.
        const double text = ramp(t_, stepStart(4) + 2.0, stepStart(4) + 2.5);
        if (text > 0) {
            p_.setOpacity(text);
            QFont f("DejaVu Sans", 40, QFont::Black);
            p_.setFont(f);
            p_.setPen(QColor(40, 36, 64));
            p_.drawText(QRectF(kPage.left(), kPage.bottom() - 92, kPage.width(), 60), Qt::AlignCenter,
                        "SUMMER FAIR");
            p_.setOpacity(1);
        }
        p_.restore();
    }

    void drawLayersPanel() {
        // The panel slides in between 9.7 and 10.1 s and out between 11.7 and 12.0 s; multiplying
        // the two gives one value that rises, holds at 1, then falls.
        const double in = ramp(t_, stepStart(3) + 0.9, stepStart(3) + 1.3);
        const double out = ramp(t_, stepStart(3) + 2.9, stepStart(3) + 3.2);
        const double shown = in * (1 - out);
        if (shown <= 0)
            return;
        // shown moves the left edge from 950 to 700; with the panel 240 wide, its right edge rests
        // at 940 when fully shown.
        const QRectF panel(kWidth - 10 - 250 * shown, 52, 240, 250);
        p_.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p_.setBrush(QColor(36, 38, 44, 245));
        p_.drawRoundedRect(panel, 12, 12);
        QFont f("DejaVu Sans", 11);
        p_.setFont(f);
        // From 10.7 s, the click moment, a third layer is put at the top of the list; the top row
        // always gets the highlight, so the new layer appears selected.
        const bool third = t_ >= stepStart(3) + 1.9;
        QStringList rows{"Swoosh", "Background"};
        if (third)
            rows.prepend("Layer 3");
        double y = panel.top() + 14;
        for (int i = 0; i < rows.size(); ++i) {
            const QRectF row(panel.left() + 10, y, panel.width() - 20, 44);
            if (i == 0) {
                p_.setPen(Qt::NoPen);
                p_.setBrush(QColor(61, 139, 253, 70));
                p_.drawRoundedRect(row, 8, 8);
            }
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(255, 250, 240));
            p_.drawRect(QRectF(row.left() + 6, row.top() + 6, 42, 32));
            p_.setPen(kInk);
            p_.drawText(row.adjusted(60, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, rows[i]);
            y += 50;
        }
        // The add button.
        const QRectF add(panel.left() + 10, panel.bottom() - 54, panel.width() - 20, 40);
        p_.setPen(QPen(kAccent, 1.5));
        p_.setBrush(Qt::NoBrush);
        p_.drawRoundedRect(add, 10, 10);
        p_.setPen(kAccent);
        p_.drawText(add, Qt::AlignCenter, "+  New layer");
    }

    void drawSavedNotice() {
        // The notice fades in between 16.2 and 16.4 s, right after the save click at 16.0, and
        // fades out between 17.2 and 17.4 s.
        const double in = ramp(t_, stepStart(5) + 1.0, stepStart(5) + 1.2);
        const double out = ramp(t_, stepStart(5) + 2.0, stepStart(5) + 2.2);
        if (in * (1 - out) <= 0)
            return;
        p_.setOpacity(in * (1 - out));
        const QRectF card(kWidth / 2.0 - 80, kHeight / 2.0 - 110, 160, 120);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(13, 13, 13, 204));
        p_.drawRoundedRect(card, 14, 14);
        p_.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = card.center() + QPointF(0, -14);
        p_.drawPolyline(QPolygonF{c + QPointF(-20, 0), c + QPointF(-6, 14), c + QPointF(22, -16)});
        QFont f("DejaVu Sans", 12, QFont::DemiBold);
        p_.setFont(f);
        p_.setPen(Qt::white);
        p_.drawText(card.adjusted(0, 70, 0, -10), Qt::AlignCenter, "Design saved");
        p_.setOpacity(1);
    }

    void drawExportSheet() {
        // The sheet fades in between 17.5 and 17.8 s, after the export click at 17.4, and fades
        // out over the 0.2 s before the end card at 18.4.
        const double in = ramp(t_, stepStart(5) + 2.3, stepStart(5) + 2.6);
        const double gone = ramp(t_, kEndCard - 0.2, kEndCard);
        if (in * (1 - gone) <= 0)
            return;
        p_.setOpacity(in * (1 - gone));
        // The sheet hangs below the export button, starting 40 pixels to the left of its centre.
        const QRectF sheet(kExportButton.x() - 40, 48, 200, 210);
        p_.setPen(QPen(QColor(0, 0, 0, 30), 1));
        p_.setBrush(QColor(242, 242, 244));
        p_.drawRoundedRect(sheet, 12, 12);
        QFont f("DejaVu Sans", 11);
        p_.setFont(f);
        const QString choices[] = {"JPG", "PNG", "PDF", "Print"};
        for (int i = 0; i < 4; ++i) {
            const QRectF b(sheet.left() + 12, sheet.top() + 12 + 48 * i, sheet.width() - 24, 40);
            p_.setPen(QPen(QColor(214, 214, 218), 1));
            p_.setBrush(Qt::white);
            p_.drawRoundedRect(b, 10, 10);
            p_.setPen(QColor(31, 111, 214));
            p_.drawText(b, Qt::AlignCenter, choices[i]);
        }
        p_.setOpacity(1);
    }

    void drawCaption() {
        static const QString captions[] = {"Pick a tool and a colour", "Draw on the canvas",
                                           "Keep parts apart on layers", "Add stickers, text and effects",
                                           "Save, then export or share"};
        // Each caption fades in over the first 0.3 s of its step and out over the last 0.25 s, so
        // at most one caption is fully visible at a time.
        for (int step = 1; step <= kSteps; ++step) {
            const double s = stepStart(step);
            const double a = ramp(t_, s, s + 0.3) * (1 - ramp(t_, s + kStepLength - 0.25, s + kStepLength));
            if (a <= 0)
                continue;
            p_.setOpacity(a);
            QFont f("DejaVu Sans", 15, QFont::DemiBold);
            p_.setFont(f);
            const QString text = captions[step - 1];
            // The pill is the text width plus 84 pixels, leaving room for the number badge on the
            // left and padding on the right.
            const double w = QFontMetricsF(f).horizontalAdvance(text) + 84;
            const QRectF pill(kWidth / 2.0 - w / 2, kBottomBar - 56, w, 44);
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(16, 17, 21, 225));
            p_.drawRoundedRect(pill, 22, 22);
            p_.setBrush(kAccent);
            const QPointF badge(pill.left() + 24, pill.center().y());
            p_.drawEllipse(badge, 14, 14);
            p_.setPen(Qt::white);
            QFont n("DejaVu Sans", 12, QFont::Bold);
            p_.setFont(n);
            p_.drawText(QRectF(badge.x() - 14, badge.y() - 14, 28, 28), Qt::AlignCenter,
                        QString::number(step));
            p_.setFont(f);
            p_.drawText(pill.adjusted(48, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            p_.setOpacity(1);
        }
    }

    void drawPointer(const PointerState& s) {
        if (s.clickAge >= 0) {
            // Over its 0.5 s life, the ring grows from radius 10 toward 25 while its alpha falls
            // from 200 to 0; at age 0.25 it has radius 17.5 and alpha 100.
            const double r = 10 + 30 * s.clickAge;
            p_.setBrush(Qt::NoBrush);
            p_.setPen(QPen(QColor(255, 255, 255, int(200 * (1 - s.clickAge / 0.5))), 3));
            p_.drawEllipse(s.at, r, r);
        }
        // An arrow cursor outline whose tip is exactly at the pointer position.
        QPainterPath arrow(s.at);
        arrow.lineTo(s.at + QPointF(0, 24));
        arrow.lineTo(s.at + QPointF(6, 18));
        arrow.lineTo(s.at + QPointF(11, 28));
        arrow.lineTo(s.at + QPointF(15, 26));
        arrow.lineTo(s.at + QPointF(10, 16.5));
        arrow.lineTo(s.at + QPointF(18, 16.5));
        arrow.closeSubpath();
        p_.setPen(QPen(QColor(20, 20, 24), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.setBrush(Qt::white);
        p_.drawPath(arrow);
    }

    // A full-frame card laid over everything at the given opacity; at 0 or below, nothing is
    // drawn.
    void card(double opacity, const QString& title, const QString& line) {
        if (opacity <= 0)
            return;
        p_.setOpacity(opacity);
        QLinearGradient g(0, 0, kWidth, kHeight);
        g.setColorAt(0, QColor(34, 30, 58));
        g.setColorAt(1, QColor(14, 16, 24));
        p_.fillRect(QRectF(0, 0, kWidth, kHeight), g);
        p_.setPen(Qt::NoPen);
        p_.setBrush(kAccent);
        p_.drawEllipse(QPointF(kWidth / 2.0, 170), 34, 34);
        p_.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(QPointF(kWidth / 2.0 - 14, 170), QPointF(kWidth / 2.0 + 14, 170));
        p_.drawLine(QPointF(kWidth / 2.0, 156), QPointF(kWidth / 2.0, 184));
        p_.setPen(kInk);
        p_.setFont(QFont("DejaVu Sans", 30, QFont::Bold));
        p_.drawText(QRectF(0, 230, kWidth, 60), Qt::AlignCenter, title);
        p_.setPen(QColor(180, 186, 198));
        p_.setFont(QFont("DejaVu Sans", 16));
        p_.drawText(QRectF(0, 292, kWidth, 40), Qt::AlignCenter, line);
        p_.setOpacity(1);
    }

    void drawTitleCards() {
        // The title card is fully opaque until 1.9 s and gone by 2.4. The end card fades in
        // between 18.4 and 18.9 s and then stays until the last frame.
        card(1 - ramp(t_, kTitleEnd - 0.5, kTitleEnd), "Make your first poster",
             "Five steps, about a minute");
        card(ramp(t_, kEndCard, kEndCard + 0.5), "You're ready",
             "Press \u201cNew Design\u201d in the gallery to start");
    }

    QPainter& p_;
    const QHash<QString, QImage>& icons_;
    double t_;
};
} // namespace

bool writeFrames(const QString& folder, const QString& iconFolder) {
    // mkpath also creates missing parent folders; if it fails, no frame is written.
    if (!QDir().mkpath(folder))
        return false;
    QHash<QString, QImage> icons;
    for (const QString& name : QDir(iconFolder).entryList({"icon-*.png", "*-mini*.png"}, QDir::Files))
        icons.insert(name, QImage(iconFolder + '/' + name));
    const std::vector<Key> keys = pointerKeys();
    // The frame count is the film length times the frame rate, truncated toward zero.
    const int frames = int(kLength * kFramesPerSecond);
    for (int i = 0; i < frames; ++i) {
        // An opaque format is enough because drawEditor() fills the whole frame first.
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            Frame(p, icons, double(i) / kFramesPerSecond).draw(keys);
        }
        // Frame numbers are padded with zeros to three digits, as in frame007.png.
        const QString name = QString("%1/frame%2.png").arg(folder).arg(i, 3, 10, QChar('0'));
        // The first frame that cannot be written stops the run with false; frames written before
        // it stay on disk.
        if (!img.save(name, "PNG", 90)) {
            std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}
} // namespace TutorialFilm
