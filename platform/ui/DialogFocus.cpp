#include "platform/ui/DialogFocus.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace {
// After a dialog has gone, the keys belong to the dialog still up (one opened from the closed one's
// answer), else to the window it stood over, unless the user has gone to another window meanwhile.
void giveBack(const QPointer<QWidget>& below) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        if (QApplication::activeWindow() != modal)
            modal->activateWindow();
        return;
    }
    QWidget* active = QApplication::activeWindow();
    if (below && below->isVisible() && (!active || !active->isVisible()))
        below->activateWindow();
}

class Watcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        QPointer<QWidget> below = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        // Once the hide is over: Qt picks the next active window itself while hiding, if it can.
        QTimer::singleShot(0, qApp, [below] { giveBack(below); });
        return false;
    }
};
} // namespace

void DialogFocus::install() {
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}
