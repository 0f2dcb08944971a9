/*
 * Provides the text tool's settings panel and its colour picker. The picker holds hue, saturation,
 * brightness and alpha. A wheel sets hue by angle and brightness by distance from the centre, and
 * two vertical sliders set saturation and alpha. Every change is reported through colorDidChange.
 * The panel stacks three pages: text at index 0, colours at 1 and fonts at 2. The colour page
 * edits either the fill or the outline colour, depending on the selected mode circle. Edits go out
 * through the didChange callbacks. quiet_ mutes those callbacks whenever values are set from code,
 * so loading an item does not echo back as a user change.
 */
#include "effects/ui/PXTextSettingView.h"

#include "effects/PXImageEditorTheme.h"
#include "effects/ui/PXEditorWidgets.h"

#include <QtGui/QConicalGradient>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
const QColor kPanel(30, 31, 38, 235);

// One of the two mode circles: the fill colour as a disc, the outline colour as a ring.
class ModeCircle : public QWidget {
public:
    ModeCircle(QWidget* parent, bool outline, std::function<void()> tapped)
        : QWidget(parent), outline_(outline), tapped_(std::move(tapped)) {
        resize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setToolTip(outline ? QStringLiteral("Outline colour") : QStringLiteral("Fill colour"));
    }
    QColor colour;
    bool selected = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(PXImageEditorTheme::theme().toolbarSelectedButtonColor);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QPointF c = QRectF(rect()).center();
        const double r = width() * 0.6 / 2;
        if (outline_) {
            p.setPen(QPen(colour, 5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r - 2, r - 2);
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 90), 1));
            p.setBrush(colour);
            p.drawEllipse(c, r, r);
        }
    }
    void mousePressEvent(QMouseEvent*) override {
        if (tapped_)
            tapped_();
    }

private:
    bool outline_;
    std::function<void()> tapped_;
};

QColor hsba(double h, double s, double b, double a) {
    // A hue of 1 or more becomes 0, the same red, and the other components are clamped to 0..1.
    return QColor::fromHsvF(float(std::clamp(h, 0.0, 1.0) == 1.0 ? 0.0 : h), float(std::clamp(s, 0.0, 1.0)),
                            float(std::clamp(b, 0.0, 1.0)), float(std::clamp(a, 0.0, 1.0)));
}
} // namespace

// --- Colour picker -----------------------------------------------------------------

PXColorPickerView::PXColorPickerView(QWidget* parent, double height) : QWidget(parent) {
    resize(int(height + 20 + 40 + 30), int(height));
    setCursor(Qt::CrossCursor);
}

QColor PXColorPickerView::color() const {
    return hsba(hue_, saturation_, brightness_, alpha_);
}

void PXColorPickerView::setColor(const QColor& c) {
    const QColor hsv = c.toHsv();
    alpha_ = c.alphaF();
    // Qt gives greys a hue of -1. They get hue 0 and saturation 0, so the handle sits on the
    // grey's brightness. Black gets saturation 1 so the wheel stays coloured.
    if (hsv.hsvHueF() < 0) { // a grey of white level w
        const double w = hsv.valueF();
        saturation_ = w == 0 ? 1 : 0;
        hue_ = 0;
        brightness_ = w;
    } else {
        hue_ = hsv.hsvHueF();
        brightness_ = hsv.valueF();
        // Black gives no saturation, so 1 is kept, as for grey black above.
        saturation_ = brightness_ == 0 ? 1 : hsv.hsvSaturationF();
    }
    update();
    report();
}

void PXColorPickerView::setSaturation(double s) {
    saturation_ = std::clamp(s, 0.0, 1.0);
    update();
    report();
}

void PXColorPickerView::setAlpha(double a) {
    alpha_ = std::clamp(a, 0.0, 1.0);
    update();
    report();
}

void PXColorPickerView::moveHandleTo(QPointF p) {
    const QPointF c(ringSide() / 2, ringSide() / 2);
    const QPointF d = p - c;
    const double dist = std::hypot(d.x(), d.y());
    // y grows downwards: turn it so the hue runs counter-clockwise as on screen
    double a = std::atan2(-d.y(), d.x());
    if (a <= 0)
        a += kTwoPi;
    hue_ = a / kTwoPi;
    // Distance from the centre is brightness, capped at 1 outside the ring.
    brightness_ = std::min(dist / ringRadius(), 1.0);
    update();
    report();
}

void PXColorPickerView::report() {
    if (colorDidChange)
        colorDidChange(color());
}

QRectF PXColorPickerView::sliderTrack(int which) const {
    const double len = ringSide() * 0.9;
    return QRectF(sliderX(which) - 5, (height() - len) / 2, 10, len);
}

PXColorPickerView::Part PXColorPickerView::partAt(QPointF p) const {
    // Everything left of the wheel's square belongs to the ring, even corners outside the circle.
    if (p.x() < ringSide())
        return Part::Ring;
    // A slider is hit within 15 points either side of its centre line.
    if (std::abs(p.x() - sliderX(0)) <= 15)
        return Part::Saturation;
    if (std::abs(p.x() - sliderX(1)) <= 15)
        return Part::Alpha;
    return Part::None;
}

void PXColorPickerView::dragPart(Part part, QPointF p) {
    if (part == Part::Ring) {
        moveHandleTo(p);
        return;
    }
    const QRectF track = sliderTrack(part == Part::Saturation ? 0 : 1);
    // Value runs from 0 at the bottom of the track to 1 at the top. For a track 100 high with its
    // bottom at 120, a y of 70 gives 0.5.
    const double t = std::clamp((track.bottom() - p.y()) / track.height(), 0.0, 1.0);
    part == Part::Saturation ? setSaturation(t) : setAlpha(t);
}

void PXColorPickerView::mousePressEvent(QMouseEvent* e) {
    // The part hit on press is kept for the whole drag, so moving off a slider keeps dragging it.
    dragging_ = partAt(e->position());
    if (dragging_ != Part::None)
        dragPart(dragging_, e->position());
}

void PXColorPickerView::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ != Part::None)
        dragPart(dragging_, e->position());
}

void PXColorPickerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(ringSide() / 2, ringSide() / 2);
    const double R = ringRadius();
    // 320 arcs of width 0.1 R at the current saturation
    for (int i = 0; i < 320; ++i) {
        // Each arc spans 1.5 slots so neighbours overlap without seams. drawArc counts in
        // sixteenths of a degree, counter-clockwise from three o'clock, which matches
        // moveHandleTo's angles.
        p.setPen(QPen(hsba(i / 320.0, saturation_, 1, 1), R * 0.1, Qt::SolidLine, Qt::FlatCap));
        const double start = 360.0 * i / 320.0, span = 360.0 * 1.5 / 320.0;
        p.drawArc(QRectF(c.x() - R, c.y() - R, 2 * R, 2 * R), int(start * 16), int(span * 16));
    }
    // inside: the colours of this saturation fading to black at the centre
    QConicalGradient wheel(c, 0);
    for (int i = 0; i <= 12; ++i)
        wheel.setColorAt(i / 12.0, hsba(i / 12.0 == 1 ? 0.999 : i / 12.0, saturation_, 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(wheel);
    p.drawEllipse(c, R * 0.92, R * 0.92);
    // Fades from black at the centre to clear at the rim, matching brightness as distance from the
    // centre.
    QRadialGradient dark(c, R * 0.92);
    dark.setColorAt(0, QColor(0, 0, 0, 255));
    dark.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(dark);
    p.drawEllipse(c, R * 0.92, R * 0.92);
    // the handle
    const double a = hue_ * kTwoPi;
    // The y term is subtracted because screen y grows downwards, mirroring moveHandleTo.
    const QPointF h(c.x() + R * brightness_ * std::cos(a), c.y() - R * brightness_ * std::sin(a));
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.setBrush(color());
    p.drawEllipse(h, 12, 12);
    // the two sliders
    for (int which = 0; which < 2; ++which) {
        const QRectF track = sliderTrack(which);
        QPainterPath bar;
        bar.addRoundedRect(track, 5, 5);
        if (which == 1) { // a chequer under the alpha gradient
            p.save();
            p.setClipPath(bar);
            for (int y = 0; y * 5 < track.height(); ++y)
                for (int x = 0; x < 2; ++x)
                    p.fillRect(QRectF(track.left() + x * 5, track.top() + y * 5, 5, 5),
                               (x + y) % 2 ? QColor(200, 200, 200) : Qt::white);
            p.restore();
        }
        QLinearGradient g(track.bottomLeft(), track.topLeft());
        // The saturation slider runs from white up to the full-saturation colour at the current
        // hue and brightness.
        const QColor full = hsba(hue_, 1, brightness_, 1);
        if (which == 0) {
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, full);
        } else {
            QColor clear = color();
            clear.setAlphaF(0);
            QColor opaque = color();
            opaque.setAlphaF(1);
            g.setColorAt(0, clear);
            g.setColorAt(1, opaque);
        }
        p.setPen(QPen(QColor(255, 255, 255, 80), 1));
        p.setBrush(g);
        p.drawPath(bar);
        const double v = which == 0 ? saturation_ : alpha_;
        // The knob sits at the value's height, measured up from the bottom, as dragPart reads it.
        const QPointF knob(track.center().x(), track.bottom() - v * track.height());
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(knob, 8, 8);
    }
}

// --- The settings panel ---------------------------------------------------------------

PXTextSettingView::PXTextSettingView(QWidget* parent) : QWidget(parent) {
    pages_ = new QStackedWidget(this);
    const QString textColour = PXImageEditorTheme::theme().toolbarTextColor.name();

    textView_ = new QPlainTextEdit;
    textView_->setPlaceholderText(QStringLiteral("Type your text"));
    textView_->setAccessibleName(QStringLiteral("Type your text"));
    textView_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(44,45,52); color: %1; border: none; "
                       "border-radius: 8px; padding: 6px; font-size: 19px; "
                       "selection-background-color: rgb(255,160,100); }")
            .arg(textColour));
    textView_->installEventFilter(this);
    QObject::connect(textView_, &QPlainTextEdit::textChanged, this, [this] {
        if (!quiet_ && didChangeText)
            didChangeText(textView_->toPlainText());
    });
    // Page 0 is the text, page 1 the colours and page 2 the fonts; showSettingMenuWithIndex uses
    // these indices.
    pages_->addWidget(textView_);

    auto* colours = new QWidget;
    picker_ = new PXColorPickerView(colours, 150);
    picker_->colorDidChange = [this](const QColor& c) {
        // Colours set from code, for example by selectMode or setSelected, are not reported.
        if (quiet_)
            return;
        if (mode_ == 0) {
            fill_ = c;
            if (didChangeFillColor)
                didChangeFillColor(c);
        } else {
            border_ = c;
            if (didChangeBorderColor)
                didChangeBorderColor(c);
        }
        fillCircle_->update();
        pathCircle_->update();
        static_cast<ModeCircle*>(fillCircle_)->colour = fill_;
        static_cast<ModeCircle*>(pathCircle_)->colour = border_;
    };
    width_ = new PXSliderStrip(colours, QRectF(6, 0, 84, 30), QSizeF(96, 30), 15, false);
    width_->setRange(0, 1);
    width_->setValue(0);
    width_->slider()->setAccessibleName("Outline width");
    width_->continuous = true;
    width_->setToolTip(QStringLiteral("Outline width"));
    width_->onChange = [this](double w) {
        if (!quiet_ && didChangeBorderWidth)
            didChangeBorderWidth(w);
    };
    fillCircle_ = new ModeCircle(colours, false, [this] { selectMode(0); });
    pathCircle_ = new ModeCircle(colours, true, [this] { selectMode(1); });
    pages_->addWidget(colours);

    fonts_ = new QListWidget;
    fonts_->setStyleSheet(
        QStringLiteral("QListWidget { background: rgb(44,45,52); color: %1; border: none; "
                       "border-radius: 8px; } QListWidget::item { padding: 4px 10px; } "
                       "QListWidget::item:selected { background: rgb(255,160,100); color: black; }")
            .arg(textColour));
    QStringList families = QFontDatabase::families();
    // Fonts with empty names or names starting with "font00" are left off the list.
    families.erase(std::remove_if(families.begin(), families.end(),
                                  [](const QString& f) { return f.isEmpty() || f.startsWith("font00"); }),
                   families.end());
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& f : families) {
        auto* item = new QListWidgetItem(f, fonts_);
        QFont font(f);
        font.setPixelSize(20);
        item->setFont(font);
    }
    QObject::connect(fonts_, &QListWidget::currentTextChanged, this, [this](const QString& f) {
        // family_ follows the list even while quiet_ is set; only the callback is muted.
        family_ = f;
        if (!quiet_ && didChangeFont && !f.isEmpty())
            didChangeFont(f);
    });
    pages_->addWidget(fonts_);
    selectMode(0);
    // The panel starts in fill mode with nothing selected.
    setSelected(QString(), fill_, border_, 0, QString());
}

void PXTextSettingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(6, 4, -6, -4), 12, 12);
    p.fillPath(card, kPanel);
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    p.drawPath(card);
}

void PXTextSettingView::resizeEvent(QResizeEvent*) {
    const QRect inner = rect().adjusted(16, 12, -46, -12);
    pages_->setGeometry(inner);
    // the colour page: the picker, then a column with the two mode circles over the
    // outline slider; the picker gives way on narrow panels
    const int w = inner.width(), h = inner.height();
    constexpr int kColumn = 96, kGap = 16;
    // The picker's square side is the panel height less 6, or the width left after the column, the
    // gap and the picker's sliders, whichever is smaller, kept within 80..150. With an inner area
    // of 400×150 the side is 144, the picker 234×144 and the left edge 27.
    const int side = std::clamp(std::min(h - 6, w - kColumn - kGap - 90), 80, 150);
    picker_->resize(side + 90, side);
    const int left = std::max(0, (w - (picker_->width() + kGap + kColumn)) / 2);
    picker_->move(left, (h - side) / 2);
    const int column = left + picker_->width() + kGap;
    // Continuing that example, the column starts at 277, the circles sit at x 281 and 329 with y
    // 31, and the slider at y 85.
    fillCircle_->move(column + kColumn / 2 - 44, h / 2 - 44);
    pathCircle_->move(column + kColumn / 2 + 4, h / 2 - 44);
    width_->move(column, h / 2 + 10);
}

void PXTextSettingView::showSettingMenuWithIndex(int page) {
    const bool was = isVisible();
    setVisible(true);
    raise();
    // Out-of-range pages are clamped to 0..2.
    pages_->setCurrentIndex(std::clamp(page, 0, 2));
    // Leaving the text page takes the focus from the text field.
    if (page != 0 && isEditing())
        endEditing();
    if (!was)
        update();
}

int PXTextSettingView::page() const {
    return pages_->currentIndex();
}

QString PXTextSettingView::selectedText() const {
    return textView_->toPlainText();
}

void PXTextSettingView::setSelectedText(const QString& text) {
    quiet_ = true;
    if (textView_->toPlainText() != text)
        textView_->setPlainText(text);
    quiet_ = false;
}

double PXTextSettingView::selectedBorderWidth() const {
    return width_->value();
}

void PXTextSettingView::setSelected(const QString& text, const QColor& fill, const QColor& border,
                                    double width, const QString& family) {
    quiet_ = true;
    setSelectedText(text);
    // setSelectedText clears quiet_ on its way out, so it is set again before the colours are
    // loaded.
    quiet_ = true;
    fill_ = fill;
    border_ = border;
    static_cast<ModeCircle*>(fillCircle_)->colour = fill_;
    static_cast<ModeCircle*>(pathCircle_)->colour = border_;
    // The picker shows whichever colour the current mode edits.
    picker_->setColor(mode_ == 0 ? fill_ : border_);
    width_->setValue(width);
    selectFont(family);
    quiet_ = false;
    fillCircle_->update();
    pathCircle_->update();
}

void PXTextSettingView::selectMode(int mode) {
    mode_ = mode;
    static_cast<ModeCircle*>(fillCircle_)->selected = mode == 0;
    static_cast<ModeCircle*>(pathCircle_)->selected = mode == 1;
    // The previous quiet_ is restored rather than cleared, so a call inside setSelected stays
    // muted.
    const bool was = quiet_;
    quiet_ = true;
    picker_->setColor(mode == 0 ? fill_ : border_);
    quiet_ = was;
    fillCircle_->update();
    pathCircle_->update();
}

void PXTextSettingView::selectFont(const QString& family) {
    const bool was = quiet_;
    quiet_ = true;
    const auto found = fonts_->findItems(family, Qt::MatchExactly);
    if (!found.isEmpty()) {
        fonts_->setCurrentItem(found.first());
        fonts_->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    } else if (fonts_->count() > 0 && family.isEmpty()) {
        fonts_->setCurrentRow(-1);
    }
    family_ = family;
    quiet_ = was;
}

bool PXTextSettingView::beginEditing() {
    showSettingMenuWithIndex(0);
    textView_->setFocus();
    textView_->moveCursor(QTextCursor::End);
    // Reports whether the field actually got the focus.
    return textView_->hasFocus();
}

void PXTextSettingView::endEditing() {
    if (textView_->hasFocus())
        textView_->clearFocus();
}

bool PXTextSettingView::isEditing() const {
    return textView_->hasFocus();
}

bool PXTextSettingView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == textView_) {
        // Focus entering or leaving the text field is reported as the keyboard showing or hiding.
        if (e->type() == QEvent::FocusIn && keyboardShown)
            keyboardShown(true);
        else if (e->type() == QEvent::FocusOut && keyboardShown)
            keyboardShown(false);
        else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            endEditing(); // Escape ends the editing; the tool stays open
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
