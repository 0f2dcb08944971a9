#pragma once
#include <QtWidgets/QWidget>
#include <functional>

// Carries a panel (or a stack of panels) into a presenter that only shows
// and hides widgets: the first show runs the panel's appearance, the hide
// that closes it runs its disappearance (its reports), once. The panel's
// own "Done", "Cancel" and picks close it through `dismiss`.
//
// For the presenter it answers the property "preferredContentSize" (the
// popover size, points) and "ownsNavigationBar" (true: the panels draw
// their own bar with title and buttons).
class HostedPanel : public QWidget {
public:
    HostedPanel(QWidget* presented, std::function<void(QWidget* self)> dismiss, QWidget* parent = nullptr);

    QWidget* presented() const { return presented_; }
    bool hasAppeared() const { return appeared_; }
    bool hasDisappeared() const { return disappeared_; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QWidget* presented_;
    bool appeared_ = false, disappeared_ = false;
};
