/*
 * Keeps an ordered stack of panels, shows only the top one, and forwards appearance calls as
 * panels are pushed or popped, but only while the stack as a whole is visible. That state
 * (visible_) is set by viewWillAppear and cleared by viewWillDisappear. Each entry is owned either
 * through the Qt parent, and deleted when popped, or by an outside keeper, in which case it is
 * unparented and handed back. The PanelPresentation functions let presenters treat a bare panel
 * and a stack alike by checking the widget's dynamic type.
 */
#include "panels/PanelNavigationController.h"

#include "panels/PanelScreen.h"

namespace {
const char* const kBackTitle = "\u2039 Back";
}

// A null root leaves the stack empty; the top and root getters then return null and the content
// size falls back to 320x620.
PanelNavigationController::PanelNavigationController(PanelScreen* root, QWidget* parent) : QWidget(parent) {
    if (root) {
        root->setParent(this);
        root->navigation_ = this;
        stack_.push_back({root, nullptr});
        root->show();
    }
}

// Kept panels are unparented here, before QWidget destroys its children, so panels still held by a
// keeper survive; the others are deleted along with this widget.
PanelNavigationController::~PanelNavigationController() {
    for (Entry& e : stack_)
        if (e.keeper)
            release(e);
}

// Clearing navigation_ makes the panel's own dismiss fall back to its dismissHandler once it is
// out of the stack.
void PanelNavigationController::release(Entry& e) {
    e.panel->hide();
    e.panel->navigation_ = nullptr;
    e.panel->setParent(nullptr);
}

PanelScreen* PanelNavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back().panel;
}

PanelScreen* PanelNavigationController::rootViewController() const {
    return stack_.empty() ? nullptr : stack_.front().panel;
}

void PanelNavigationController::pushViewController(PanelScreen* panel, std::shared_ptr<PanelScreen> keeper) {
    if (!panel)
        return;
    PanelScreen* covered = topViewController();
    // Order: the covered panel's willDisappear, then the new panel's willAppear, the swap, and its
    // didAppear. The covered panel stays in the stack, only hidden.
    if (visible_ && covered)
        covered->viewWillDisappear();
    panel->setParent(this);
    panel->navigation_ = this;
    stack_.push_back({panel, std::move(keeper)});
    // Every pushed panel gets a back button, which replaces any left button it had set; the root,
    // added by the constructor, gets none.
    panel->setLeftBarButton(kBackTitle, [this] { popViewController(); });
    panel->setGeometry(rect());
    if (visible_)
        panel->viewWillAppear();
    showTop();
    if (visible_)
        panel->viewDidAppear();
}

void PanelNavigationController::popViewController() {
    // The root is never popped, so a stack of one or zero entries ignores this call.
    if (stack_.size() < 2)
        return;
    // The entry is copied so that its keeper stays alive past pop_back until release runs.
    Entry gone = stack_.back();
    if (visible_)
        gone.panel->viewWillDisappear();
    stack_.pop_back();
    PanelScreen* shown = topViewController();
    if (visible_)
        shown->viewWillAppear();
    showTop();
    if (visible_)
        shown->viewDidAppear();
    // deleteLater defers deletion to the event loop, so gone.panel is still a live object at the
    // hide below.
    if (gone.keeper)
        release(gone);
    else
        gone.panel->deleteLater();
    gone.panel->hide();
}

void PanelNavigationController::popToViewController(PanelScreen* panel) {
    // If the panel is not in the stack, this pops everything down to the root.
    while (stack_.size() > 1 && topViewController() != panel)
        popViewController();
}

void PanelNavigationController::showTop() {
    // Every entry except the top is hidden, so only one panel is ever visible.
    for (const Entry& e : stack_)
        e.panel->setVisible(e.panel == topViewController());
    if (PanelScreen* top = topViewController()) {
        top->setGeometry(rect());
        top->raise();
        top->setFocus();
    }
}

// Only the top panel follows resizes; a covered panel gets its size in showTop when it is shown
// again.
void PanelNavigationController::resizeEvent(QResizeEvent*) {
    if (PanelScreen* top = topViewController())
        top->setGeometry(rect());
}

void PanelNavigationController::dismiss() {
    if (dismissHandler)
        dismissHandler();
}

void PanelNavigationController::viewWillAppear() {
    visible_ = true;
    if (PanelScreen* top = topViewController())
        top->viewWillAppear();
    showTop();
}

void PanelNavigationController::viewDidAppear() {
    if (PanelScreen* top = topViewController())
        top->viewDidAppear();
}

void PanelNavigationController::viewWillDisappear() {
    // A second disappear call without an appear in between is ignored, so the top panel reports
    // only once.
    if (!visible_)
        return;
    visible_ = false;
    if (PanelScreen* top = topViewController())
        top->viewWillDisappear();
}

QSizeF PanelNavigationController::preferredContentSize() const {
    const PanelScreen* root = rootViewController();
    return root ? root->preferredContentSize() : QSizeF(320, 620);
}

namespace PanelPresentation {
void setDismissHandler(QWidget* w, std::function<void()> handler) {
    if (auto* nav = dynamic_cast<PanelNavigationController*>(w))
        nav->dismissHandler = std::move(handler);
    else if (auto* panel = dynamic_cast<PanelScreen*>(w))
        panel->dismissHandler = std::move(handler);
}
void willAppear(QWidget* w) {
    if (auto* nav = dynamic_cast<PanelNavigationController*>(w))
        nav->viewWillAppear();
    else if (auto* panel = dynamic_cast<PanelScreen*>(w))
        panel->viewWillAppear();
}
void didAppear(QWidget* w) {
    if (auto* nav = dynamic_cast<PanelNavigationController*>(w))
        nav->viewDidAppear();
    else if (auto* panel = dynamic_cast<PanelScreen*>(w))
        panel->viewDidAppear();
}
void willDisappear(QWidget* w) {
    if (auto* nav = dynamic_cast<PanelNavigationController*>(w))
        nav->viewWillDisappear();
    else if (auto* panel = dynamic_cast<PanelScreen*>(w))
        panel->viewWillDisappear();
}
QSizeF preferredContentSize(QWidget* w) {
    if (auto* nav = dynamic_cast<PanelNavigationController*>(w))
        return nav->preferredContentSize();
    if (auto* panel = dynamic_cast<PanelScreen*>(w))
        return panel->preferredContentSize();
    // A widget that is neither a stack nor a panel gets the same 320x620 default.
    return {320, 620};
}
PanelScreen* topPanel(QWidget* w) {
    if (auto* nav = dynamic_cast<PanelNavigationController*>(w))
        return nav->topViewController();
    // A plain widget yields null.
    return dynamic_cast<PanelScreen*>(w);
}
} // namespace PanelPresentation
