#include "platform/ui/FocusReturn.h"

#include "platform/ui/HostWindow.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <vector>

namespace {
const char* const kKeeperName = "posterlyFocusReturn";

// Lives as a child of the overlay it watches: remembers where the focus was when the overlay came
// up and hands it back when the overlay hides.
class Keeper : public QObject {
public:
    Keeper(QWidget* overlay, QWidget* target) : QObject(overlay), overlay_(overlay), target_(target) {
        setObjectName(kKeeperName);
        overlay->installEventFilter(this);
        live().push_back(this);
    }
    ~Keeper() override {
        std::erase(live(), this);
        if (!returned_)
            returnFocus();
    }

    // The keepers of the overlays that are up, oldest first.
    static std::vector<Keeper*>& live() {
        static std::vector<Keeper*> keepers;
        return keepers;
    }
    QWidget* overlay() const { return overlay_; }
    QWidget* target() const { return target_; }
    bool isUp() const { return !returned_ && overlay_ && overlay_->isVisible(); }
    void rearm(QWidget* target) {
        returned_ = false;
        if (target)
            target_ = target;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == overlay_ && event->type() == QEvent::Hide && !returned_)
            returnFocus();
        return false;
    }

private:
    void returnFocus() {
        returned_ = true;
        QPointer<QWidget> target = target_;
        if (!target)
            return;
        // After the hide has run its course (Qt moves the focus on its own while hiding).
        QTimer::singleShot(0, target.data(), [target] {
            if (target)
                FocusReturn::give(target);
        });
    }

    QPointer<QWidget> overlay_;
    QPointer<QWidget> target_;
    bool returned_ = false;
};

bool inside(const QWidget* w, const QWidget* overlay) {
    return w && overlay && (w == overlay || overlay->isAncestorOf(w));
}

// Where the focus is while `overlay` comes up: the focus widget, or the last one of the window
// below; when that sits in an overlay closing just now (its answer opened this one), where that
// overlay would have returned it.
QWidget* focusBefore(QWidget* overlay) {
    QWidget* below = overlay->isWindow() ? HostWindow::find(overlay->parentWidget()) : overlay->window();
    QWidget* f = QApplication::focusWidget();
    if (!f || inside(f, overlay) || (below && f->window() != below))
        f = below ? below->focusWidget() : nullptr;
    if (inside(f, overlay))
        f = nullptr;
    for (Keeper* k : Keeper::live())
        if (k->overlay() != overlay && inside(f, k->overlay()))
            f = k->target();
    return f ? f : below;
}

void watch(QWidget* overlay) {
    QWidget* target = focusBefore(overlay);
    if (auto* k = overlay->findChild<Keeper*>(kKeeperName, Qt::FindDirectChildrenOnly))
        k->rearm(target); // shown again
    else
        new Keeper(overlay, target);
}

// Sees every dialog window come up.
class DialogWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<QDialog*>(w))
                watch(w);
        }
        return false;
    }
};
} // namespace

void FocusReturn::install() {
    static QPointer<DialogWatcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new DialogWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

void FocusReturn::keep(QWidget* overlay) {
    if (overlay)
        watch(overlay);
}

void FocusReturn::give(QWidget* widget) {
    if (!widget)
        return;
    for (Keeper* k : Keeper::live())
        if (k->isUp() && !inside(widget, k->overlay()))
            return; // that one gives the focus back when it closes
    QWidget* window = widget->window();
    if (!window->isVisible())
        return;
    if (QApplication::activeWindow() != window) {
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window)
            return;
        window->activateWindow();
    }
    if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::OtherFocusReason);
    else if (QWidget* last = window->focusWidget(); last && last->isVisible())
        last->setFocus(Qt::OtherFocusReason);
}
