/*
 * Keeps a stack of panels in a QStackedWidget under a 44-pixel bar, and updateBar rebuilds that
 * bar from whichever panel is on top. Push and pop change the stack and then call updateBar. The
 * filter installed on each pushed panel calls updateBar again when the top panel's title or
 * actions change. Side buttons are deleted and recreated on every update, never reused.
 */
#include "platform/ui/NavigationContainer.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const char* const kBackTitle = "Back";
const char* const kDoneTitle = "Done";

QToolButton* barButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName("navBarButton");
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// takeAt(0) returns null once the layout is empty, which ends the loop; each item is deleted at
// once, its widget only later through deleteLater.
void clearLayout(QHBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

// The bar in the editor's dark look; a panel with a look of its own styles what it holds.
const char* const kStyle = R"(
#navigationBar { background: #262a31; border-bottom: 1px solid #3a3f48; }
#navigationTitle { color: #f0f2f5; font-size: 17px; font-weight: 600; }
#navBarButton, #navDoneButton {
    color: #3d8bfd; background: transparent; border: none; font-size: 16px; padding: 4px 8px;
}
#navDoneButton { font-weight: 600; }
#navBarButton:hover, #navDoneButton:hover { color: #6aa6ff; }
)";
} // namespace

// The bar is built completely before push(root), because push calls updateBar, which needs title_,
// back_, done_ and both side layouts.
NavigationContainer::NavigationContainer(QWidget* root, QWidget* parent) : QWidget(parent) {
    setObjectName("navigationContainer");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kStyle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new QWidget(this);
    bar_->setObjectName("navigationBar");
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setFixedHeight(44);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    back_ = barButton(bar_);
    back_->setText(QString::fromUtf8("\u2039 ") + kBackTitle);
    connect(back_, &QToolButton::clicked, this, [this] { pop(); });
    left_ = new QHBoxLayout();
    right_ = new QHBoxLayout();
    title_ = new QLabel(bar_);
    title_->setObjectName("navigationTitle");
    title_->setAlignment(Qt::AlignCenter);
    done_ = barButton(bar_);
    done_->setText(kDoneTitle);
    done_->setObjectName("navDoneButton");
    done_->hide();
    connect(done_, &QToolButton::clicked, this, [this] {
        if (doneAction_)
            doneAction_();
    });
    row->addWidget(back_);
    row->addLayout(left_);
    row->addWidget(title_, 1);
    row->addLayout(right_);
    row->addWidget(done_);
    stack_ = new QStackedWidget(this);
    column->addWidget(bar_);
    column->addWidget(stack_, 1);
    push(root);
}

// A null panel is ignored. The new panel becomes current before updateBar runs, so the bar takes
// its title and actions.
void NavigationContainer::push(QWidget* panel) {
    if (!panel)
        return;
    panel->installEventFilter(this);
    stack_->addWidget(panel);
    stack_->setCurrentWidget(panel);
    updateBar();
}

// The root is never popped: with one panel nothing happens. With three panels, index 1 is made
// current first, then the panel at index 2 is removed and deleted later.
void NavigationContainer::pop() {
    if (stack_->count() <= 1)
        return;
    QWidget* panel = stack_->widget(stack_->count() - 1);
    stack_->setCurrentIndex(stack_->count() - 2);
    stack_->removeWidget(panel);
    panel->removeEventFilter(this);
    panel->hide(); // its hide event is its "will disappear"
    panel->deleteLater();
    updateBar();
}

QWidget* NavigationContainer::top() const {
    return stack_->currentWidget();
}

int NavigationContainer::depth() const {
    return stack_->count();
}

// The search starts at the parent, so a container passed in yields its enclosing container rather
// than itself; a null panel yields null.
NavigationContainer* NavigationContainer::of(const QWidget* panel) {
    for (QWidget* w = panel ? panel->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* nav = qobject_cast<NavigationContainer*>(w))
            return nav;
    return nullptr;
}

void NavigationContainer::setDoneButton(std::function<void()> done) {
    doneAction_ = std::move(done);
    updateBar();
}

// Only the current panel's changes rebuild the bar; a lower panel's changes show once pop brings
// it to the top. Events are never swallowed.
bool NavigationContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == top() && (event->type() == QEvent::WindowTitleChange ||
                             event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        updateBar();
    return QWidget::eventFilter(watched, event);
}

// Done shows only at the root with a callback set, so it never shows together with back. Actions
// whose side property is not exactly "left" or "right" stay off the bar. Each other action gets a
// new button that follows it through setDefaultAction, styled by the action's object name or by
// navBarButton.
void NavigationContainer::updateBar() {
    QWidget* panel = top();
    title_->setText(panel ? panel->windowTitle() : QString());
    back_->setVisible(depth() > 1);
    done_->setVisible(doneAction_ && depth() == 1);
    clearLayout(left_);
    clearLayout(right_);
    if (!panel)
        return;
    for (QAction* a : panel->actions()) {
        const QString side = a->property(kBarSideProperty).toString();
        if (side != "left" && side != "right")
            continue;
        QToolButton* b = barButton(bar_);
        b->setDefaultAction(a);
        b->setObjectName(a->objectName().isEmpty() ? QString("navBarButton") : a->objectName());
        (side == "left" ? left_ : right_)->addWidget(b);
    }
}
