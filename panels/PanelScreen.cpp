/*
 * Base widget of every panel, which draws its own bar: a title label and optional left and right
 * text buttons whose clicks call stored actions. placeBar lays out the bar whenever the title, the
 * buttons or the bar frame change, and on every resize, after which layoutControls lets subclasses
 * place their controls. dismiss goes to the enclosing stack when there is one, else to the
 * presenter's handler.
 */
#include "panels/PanelScreen.h"

#include "panels/PanelLayout.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <algorithm>

namespace {
const char* const kBarButtonStyle = "QPushButton { color: #3d8bfd; background: transparent; border: none; "
                                    "font-size: 16px; padding: 6px 8px; }"
                                    "QPushButton:hover { color: #6aa6ff; }"
                                    "QPushButton:pressed { color: #2a6fd6; }"
                                    "QPushButton:focus { outline: none; text-decoration: underline; }";
}

PanelScreen::PanelScreen(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    title_ = new QLabel(this);
    title_->setObjectName("navTitle");
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(PanelStyle::titleFont());
    QPalette pal = title_->palette();
    pal.setColor(QPalette::WindowText, PanelStyle::kText);
    title_->setPalette(pal);
    // Buttons start hidden and show only once a non-empty title is set for them.
    auto makeButton = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setStyleSheet(kBarButtonStyle);
        b->setCursor(Qt::PointingHandCursor);
        b->hide();
        return b;
    };
    left_ = makeButton("leftBarButton");
    right_ = makeButton("rightBarButton");
    // The action is read when the button is clicked, so replacing it after this connect takes
    // effect.
    connect(left_, &QPushButton::clicked, this, [this] {
        if (leftAction_)
            leftAction_();
    });
    connect(right_, &QPushButton::clicked, this, [this] {
        if (rightAction_)
            rightAction_();
    });
    // The bar starts 320 wide; the first resize sets its width to the panel's.
    navBar_ = QRectF(0, 0, 320, PanelLayout::kNavBarHeight);
}

PanelScreen::~PanelScreen() = default;

QString PanelScreen::title() const {
    return titleText_;
}

void PanelScreen::setTitle(const QString& title) {
    titleText_ = title;
    // The label's text is set in placeBar and may be shortened there; the accessible name keeps
    // the full title.
    title_->setAccessibleName(title);
    placeBar();
}

void PanelScreen::dismiss() {
    // Inside a stack this closes the whole stack, not only this panel.
    if (navigation_)
        navigation_->dismiss();
    else if (dismissHandler)
        dismissHandler();
}

void PanelScreen::setLeftBarButton(const QString& title, std::function<void()> action) {
    left_->setText(title);
    left_->setVisible(!title.isEmpty());
    leftAction_ = std::move(action);
    placeBar();
}

void PanelScreen::setRightBarButton(const QString& title, std::function<void()> action) {
    right_->setText(title);
    right_->setVisible(!title.isEmpty());
    // The extra rule comes later in the same style sheet, so it sets a bolder weight on the right
    // button.
    right_->setStyleSheet(QString(kBarButtonStyle) + "QPushButton { font-weight: 600; }");
    rightAction_ = std::move(action);
    placeBar();
}

void PanelScreen::setNavBarFrame(const QRectF& frame) {
    navBar_ = frame;
    placeBar();
    update();
}

void PanelScreen::placeBar() {
    const QRect bar = navBar_.toRect();
    left_->adjustSize();
    right_->adjustSize();
    left_->move(bar.left() + 6, bar.top() + (bar.height() - left_->height()) / 2);
    right_->move(bar.right() - 6 - right_->width(), bar.top() + (bar.height() - right_->height()) / 2);
    // The title is centred on the bar where it fits between the buttons ("Layer Settings" beside
    // "Back" did not fit a fixed middle third and was cut at both ends); else it takes the room
    // between them, in a smaller size if need be (down to two thirds), shortened with an
    // ellipsis only when even that is too narrow.
    constexpr int kGap = 6;
    // The title's room runs from 6 after the left button to 6 before the right one; a hidden
    // button leaves 12 from that edge of the bar instead.
    const int from = left_->isHidden() ? bar.left() + 2 * kGap : left_->geometry().right() + 1 + kGap;
    const int to = right_->isHidden() ? bar.right() + 1 - 2 * kGap : right_->x() - kGap;
    const int room = std::max(0, to - from);
    QFont font = PanelStyle::titleFont();
    const int largest = font.pixelSize();
    // Tries pixel sizes from the title font's size down to two thirds of it; for 18 that is 18 to
    // 12.
    for (int px = largest; px >= largest * 2 / 3; --px) {
        font.setPixelSize(px);
        const int wanted = QFontMetrics(font).horizontalAdvance(titleText_) + 2;
        const int centred = bar.left() + (bar.width() - wanted) / 2;
        // Centring on the bar is checked only after the text fits in the room, so a title that
        // would overlap a button still gets placed in the room.
        if (wanted > room)
            continue;
        title_->setFont(font);
        title_->setText(titleText_);
        // The title is centred on the whole bar when that span lies between the buttons, else
        // centred in the room. Example: a 320 bar with the left button ending at 60 and no right
        // button gives from 67, to 308 and room 241; a 200-wide title would centre at 60, which is
        // under 67, so it goes to 67 + 20 = 87.
        const int x = centred >= from && centred + wanted <= to ? centred : from + (room - wanted) / 2;
        title_->setGeometry(x, bar.top(), wanted, bar.height());
        return;
    }
    // The loop leaves the font at its smallest size tried, so the shortened title uses that size.
    title_->setFont(font);
    const QFontMetrics metrics(font);
    title_->setText(metrics.elidedText(titleText_, Qt::ElideRight, std::max(0, room - 2)));
    // The label is only as wide as the shortened text, centred in the room.
    const int shown = std::min(room, metrics.horizontalAdvance(title_->text()) + 2);
    title_->setGeometry(from + (room - shown) / 2, bar.top(), shown, bar.height());
}

void PanelScreen::resizeEvent(QResizeEvent*) {
    // Only the bar's width follows the panel; its position and height stay as set.
    navBar_.setWidth(width());
    placeBar();
    layoutControls();
}

void PanelScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (paintsBackgroundImage)
        PanelStyle::paintBackground(p, rect());
    else
        p.fillRect(rect(), PanelStyle::kSurface);
    // The bar reaches up to the top edge, so a bar moved down keeps no gap.
    const QRectF bar(0, 0, width(), navBar_.bottom());
    p.fillRect(bar, PanelStyle::kBar);
    p.fillRect(QRectF(0, bar.bottom() - 1, width(), 1), PanelStyle::kSeparator);
}

void PanelScreen::keyPressEvent(QKeyEvent* e) {
    // Escape closes the whole presentation, the same as dismiss.
    if (e->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(e);
}
