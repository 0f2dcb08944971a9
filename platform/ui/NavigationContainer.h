#pragma once
#include <QtWidgets/QWidget>
#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;

// A stack of panels under a bar with the top panel's title, a back button
// once something was pushed, and the panel's own bar buttons. A panel
// declares bar buttons as actions added to itself (QWidget::addAction) with
// the property "navigationBar" set to "left" or "right"; its window title is
// the bar's title.
class NavigationContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBarSideProperty = "navigationBar";

    explicit NavigationContainer(QWidget* root, QWidget* parent = nullptr);

    void push(QWidget* panel);
    void pop();
    QWidget* top() const;
    int depth() const;
    // The container a panel sits in, or null.
    static NavigationContainer* of(const QWidget* panel);

    // A "Done" button on the right of the root panel's bar (for screens that
    // cover the whole display and have no other way out).
    void setDoneButton(std::function<void()> done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBar();

    QStackedWidget* stack_ = nullptr;
    QWidget* bar_ = nullptr;
    QHBoxLayout* left_ = nullptr;
    QHBoxLayout* right_ = nullptr;
    QLabel* title_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* done_ = nullptr;
    std::function<void()> doneAction_;
};
