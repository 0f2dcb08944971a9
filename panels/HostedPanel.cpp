/*
 * Wraps a presented panel or panel stack in a plain widget so that a presenter which only shows
 * and hides widgets still drives the panel's appearance calls. The constructor reparents the
 * panel, publishes the size and bar properties, and routes the panel's own closing back through
 * the given callback. showEvent runs the appearance calls on the first show the presenter causes,
 * and hideEvent runs the disappearance only once, and only after an appearance has run.
 */
#include "panels/HostedPanel.h"

#include "panels/PanelNavigationController.h"
#include "panels/PanelScreen.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QVBoxLayout>

HostedPanel::HostedPanel(QWidget* presented, std::function<void(QWidget*)> dismiss, QWidget* parent)
    : QWidget(parent), presented_(presented) {
    setObjectName("hostedPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    presented->setParent(this);
    layout->addWidget(presented);
    setProperty("preferredContentSize", PanelPresentation::preferredContentSize(presented));
    setProperty("ownsNavigationBar", true);
    if (PanelScreen* top = PanelPresentation::topPanel(presented))
        setWindowTitle(top->title());
    // Closing from inside the panel passes this wrapper, not the inner widget, to the callback; an
    // empty callback makes closing do nothing.
    PanelPresentation::setDismissHandler(presented, [this, dismiss] {
        if (dismiss)
            dismiss(this);
    });
    setFocusProxy(presented);
}

void HostedPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous shows and hides come from the window system, for example minimising and
    // restoring, and must not re-run the appearance calls or end the panel's life.
    if (appeared_ || e->spontaneous())
        return;
    appeared_ = true;
    PanelPresentation::willAppear(presented_);
    PanelPresentation::didAppear(presented_);
    if (PanelScreen* top = PanelPresentation::topPanel(presented_))
        top->setFocus();
}

void HostedPanel::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!appeared_ || disappeared_ || e->spontaneous())
        return;
    disappeared_ = true;
    PanelPresentation::willDisappear(presented_);
}
