/*
 * Climbs from the host's window, or the active window, out through parent dialogs, and otherwise
 * falls back to the first visible plain top-level window.
 */
#include "platform/ui/HostWindow.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace {
bool isDialog(const QWidget* w) {
    return qobject_cast<const QDialog*>(w) != nullptr;
}
} // namespace

QWidget* HostWindow::find(QWidget* host) {
    QWidget* w = host ? host->window() : QApplication::activeWindow();
    while (w && isDialog(w) && w->parentWidget())
        w = w->parentWidget()->window();
    if (w && !isDialog(w))
        return w;
    // Reached when the climb ends on a dialog with no parent, or on null.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !isDialog(top) && top->windowType() == Qt::Window)
            return top;
    return w;
}
