/*
 * Renders the first-run guide pictures. For each listed screen it asks CanvasLayout for the
 * toolbar and button frames, paints the bars, each button's icon, a label per button and a welcome
 * card, and saves the result as JPEG. Icons are read from the same folder the guides are written
 * to, so those images must already be there; a button whose icon does not load is left blank.
 * drawLabels lays out each bar's labels separately, spreading them over rows so they do not
 * collide.
 */
#include "resources/generator/InfoGuides.h"

#include "canvas/CanvasLayout.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cstdio>

namespace InfoGuides {
namespace {
// Points to pixels: a 320 by 568 screen becomes a 640 by 1136 image.
constexpr double kScale = 2; // pixels per point of the guide

struct Screen {
    QSizeF size;
    // Selects the tablet layout, the file base name and the larger card fonts.
    bool pad;
};
const Screen kScreens[] = {
    {{1024, 768}, true}, {{768, 1024}, true}, {{1366, 1024}, true}, {{1024, 1366}, true},
    {{320, 568}, false}, {{375, 667}, false}, {{375, 812}, false},  {{414, 736}, false},
};

const QColor kInk(242, 244, 247);
const QColor kAccent(61, 139, 253);

QString iconFor(const QString& outlet, const QString& folder) {
    static const QHash<QString, QString> icons = {
        {"cancelButton", "icon-close.png"},
        {"saveButton", "icon-save.png"},
        {"trashButton", "icon-trash.png"},
        {"importButton", "icon-import.png"},
        {"designButton", "icon-designs.png"},
        {"shareButton", "icon-export.png"},
        {"undoButton", "icon-undo.png"},
        {"redoButton", "icon-redo.png"},
        {"layerButton", "icon-layers.png"},
        {"resizeButton", "resize-mini@3x.png"},
        {"drawingToolButton", "paint-brush-mini.png"},
        {"brushToolButton", "paint-brush-mini.png"},
        {"newbrushButton", "icon-patterns.png"},
        {"coloredBrushButton", "icon-color-patterns.png"},
        {"eraserToolButton", "eraser-mini-inactive.png"},
        {"textToolButton", "text-capital-mini.png"},
        {"textToolSettingsButton", "icon-font.png"},
        {"iconsButton", "icon-stickers.png"},
        {"TxtButton", "icon-caption.png"},
        {"efxButton", "icon-effects.png"},
        {"SwapColorButton", "icon-swap.png"},
        {"ToolSizeButton", "icon-width.png"},
        {"TransparencyButton", "icon-opacity.png"},
        {"moreButton", "icon-more.png"},
    };
    // An outlet missing from the table yields an empty name, so the path ends at the folder
    // itself.
    return folder + "/" + icons.value(outlet);
}

void drawBar(QPainter& p, const QRectF& bar) {
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, QColor(62, 67, 76));
    g.setColorAt(1, QColor(34, 37, 43));
    p.fillRect(bar, g);
}

void drawButton(QPainter& p, const CanvasLayout::Item& item, const QRectF& r, const QString& folder) {
    // The two colour buttons have no icon file. They are drawn as fixed-colour discs 62% of the
    // button's smaller side.
    if (item.name == "color1Button" || item.name == "color2Button") {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(item.name == "color1Button" ? QColor(52, 152, 219) : QColor(231, 76, 60));
        const double d = std::min(r.width(), r.height()) * 0.62;
        p.drawEllipse(r.center(), d / 2, d / 2);
        return;
    }
    const QImage icon(iconFor(item.name, folder));
    if (icon.isNull())
        return;
    // Icons are drawn square at 66% of the button's smaller side, centred in it.
    const double s = std::min(r.width(), r.height()) * 0.66;
    p.drawImage(QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), icon);
}

// Labels stacked in rows below (top bar) or above (bottom bar) the bar, each
// joined to its button by a thin line, alternating rows so neighbours never
// collide.
void drawLabels(QPainter& p, const std::vector<std::pair<QRectF, QString>>& buttons, bool below, double edge,
                double width) {
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    const QFontMetricsF m(f);
    // Holds the right edge of the last label in each of six rows; -1e9 marks a row as empty.
    std::vector<double> rowEnd(6, -1e9);
    for (const auto& [r, text] : buttons) {
        const double w = m.horizontalAdvance(text) + 14;
        double x = std::clamp(r.center().x() - w / 2, 4.0, width - w - 4);
        int row = 0;
        // Takes the first row whose last label ends at least 4 px left of this one. For example, a
        // label at x 100 after one ending at 102 moves to the next row. When rows 0 to 4 are all
        // taken, row 5 is used regardless.
        while (row < 5 && rowEnd[row] > x - 4)
            ++row;
        rowEnd[row] = x + w;
        // Below a top bar the box starts 18 px under the bar's edge; above a bottom bar its bottom
        // ends 18 px over it. Each further row adds 26.
        const double y = below ? edge + 18 + row * 26 : edge - 18 - 20 - row * 26;
        const QRectF box(x, y, w, 20);
        p.setPen(QPen(QColor(255, 255, 255, 120), 1));
        // The leader runs from 4 px inside the button's far edge to the near edge of its box.
        p.drawLine(QPointF(r.center().x(), below ? r.bottom() - 4 : r.top() + 4),
                   QPointF(r.center().x(), below ? box.top() : box.bottom()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 22, 26, 235));
        p.drawRoundedRect(box, 10, 10);
        p.setPen(QPen(kAccent, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 10, 10);
        p.setPen(kInk);
        p.drawText(box, Qt::AlignCenter, text);
    }
}

QImage guide(const Screen& s, const QString& folder) {
    const CanvasLayout l = CanvasLayout::forScreen(s.size, s.pad);
    QImage img((s.size * kScale).toSize(), QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(kScale, kScale);
    // A calm backdrop with the drawing area hinted at.
    QLinearGradient bg(0, 0, 0, s.size.height());
    bg.setColorAt(0, QColor(30, 33, 40));
    bg.setColorAt(1, QColor(16, 18, 22));
    p.fillRect(QRectF(QPointF(0, 0), s.size), bg);
    drawBar(p, l.topToolbar);
    drawBar(p, l.bottomToolbar);
    std::vector<std::pair<QRectF, QString>> top, bottom;
    for (const CanvasLayout::Item& item : l.items) {
        const QRectF bar = item.bar == CanvasLayout::Bar::Top ? l.topToolbar : l.bottomToolbar;
        // Item frames are relative to their bar, so each is moved by that bar's top-left.
        const QRectF r = item.frame.translated(bar.topLeft());
        drawButton(p, item, r, folder);
        (item.bar == CanvasLayout::Bar::Top ? top : bottom).push_back({r, item.label});
    }
    // The title, as the bar shows it.
    QFont tf("DejaVu Sans");
    tf.setWeight(QFont::DemiBold);
    const QRectF titleRect = l.titleButton.translated(l.topToolbar.topLeft());
    const QString title = "Tap to add title";
    // as the bar does: smaller on narrow phones rather than cut
    for (int px = 14; px >= 9; --px) {
        tf.setPixelSize(px);
        if (QFontMetricsF(tf).horizontalAdvance(title) <= titleRect.width() - 4)
            break;
    }
    p.setFont(tf);
    p.setPen(QColor(230, 232, 236));
    p.drawText(titleRect, Qt::AlignCenter,
               QFontMetricsF(tf).elidedText(title, Qt::ElideRight, titleRect.width() - 4));
    drawLabels(p, top, true, l.topToolbar.bottom(), s.size.width());
    drawLabels(p, bottom, false, l.bottomToolbar.top(), s.size.width());
    // The middle: what to do first.
    const QRectF card(s.size.width() * 0.1, s.size.height() * 0.36, s.size.width() * 0.8,
                      s.size.height() * 0.26);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawRoundedRect(card, 16, 16);
    // The heading on one line (smaller on narrow phones), the text under it, the two centred
    // together in the card.
    const QString heading = "Welcome to your canvas";
    const QString text =
        "Draw in the middle. Pick tools, colours and layers from the bars.\nTap anywhere to start.";
    QFont h("DejaVu Sans");
    h.setWeight(QFont::Bold);
    int px = s.pad ? 26 : 20;
    // Shrinks from 26 (tablet) or 20 (phone), but not below 14, until the heading fits 28 px
    // narrower than the card. On a 320-point phone the card is 256 wide, so the limit is 228.
    for (h.setPixelSize(px); px > 14 && QFontMetricsF(h).horizontalAdvance(heading) > card.width() - 28;)
        h.setPixelSize(--px);
    QFont b("DejaVu Sans");
    b.setPixelSize(s.pad ? 15 : 13);
    const QRectF textBox = card.adjusted(18, 0, -18, 0);
    const double headingHeight = QFontMetricsF(h).height();
    const double gap = s.pad ? 14 : 10;
    // Measured with word wrap in the inset box, so the heading, the gap and the text can be
    // centred on the card as one block.
    const double textHeight =
        QFontMetricsF(b).boundingRect(textBox, Qt::AlignHCenter | Qt::TextWordWrap, text).height();
    const double blockTop = card.center().y() - (headingHeight + gap + textHeight) / 2;
    p.setFont(h);
    p.setPen(kInk);
    p.drawText(QRectF(card.left(), blockTop, card.width(), headingHeight), Qt::AlignCenter,
               QFontMetricsF(h).elidedText(heading, Qt::ElideRight, card.width() - 20));
    p.setFont(b);
    p.setPen(QColor(190, 196, 206));
    // The rect is 4 px taller than the measured text height.
    p.drawText(QRectF(textBox.left(), blockTop + headingHeight + gap, textBox.width(), textHeight + 4),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    return img;
}
} // namespace

bool generate(const QString& folder) {
    bool ok = true;
    for (const Screen& s : kScreens) {
        const QImage img = guide(s, folder);
        const QString base = s.pad ? "iPad-info" : "iPhone5-info";
        QStringList names = {
            QString("%1-%2x%3.jpg").arg(base).arg(int(s.size.width())).arg(int(s.size.height()))};
        // The 1024 by 768 tablet guide and the 320 by 568 phone guide are also saved without a
        // size suffix, e.g. iPad-info-1024x768.jpg and iPad-info.jpg.
        if ((s.pad && s.size == QSizeF(1024, 768)) || (!s.pad && s.size == QSizeF(320, 568)))
            names << base + ".jpg";
        for (const QString& n : names) {
            // A failed write is reported and makes the result false, but the remaining names and
            // screens are still written.
            if (!img.save(folder + "/" + n, "JPG", 90)) {
                std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(n));
                ok = false;
            }
        }
    }
    return ok;
}
} // namespace InfoGuides
