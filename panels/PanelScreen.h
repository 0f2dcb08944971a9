#pragma once
#include "document/PanelDelegates.h"

#include <QtWidgets/QWidget>
#include <functional>

class PanelNavigationController;
class QLabel;
class QPushButton;

// One settings panel: a screen with its own bar (title, a button on each
// side) whose life follows the presenter's: viewWillAppear before it shows,
// viewDidAppear after, viewWillDisappear as it goes (most panels report
// then). Controls are placed in points of the panel's view, the bar
// included (it takes the top 44 points).
class PanelScreen : public QWidget, public WBPanel {
public:
    explicit PanelScreen(QWidget* parent = nullptr);
    ~PanelScreen() override;

    QString title() const;
    void setTitle(const QString& title);

    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    // The popover's content size on tablets.
    virtual QSizeF preferredContentSize() const { return {320, 620}; }

    // The stack this panel sits in, if any.
    PanelNavigationController* navigationController() const { return navigation_; }
    // Closes the panel: the whole presentation it belongs to.
    void dismiss();
    // Who closes this panel when it is presented on its own (the presenter).
    std::function<void()> dismissHandler;

    // The bar's buttons. An empty title hides the button.
    void setLeftBarButton(const QString& title, std::function<void()> action);
    void setRightBarButton(const QString& title, std::function<void()> action);
    QPushButton* leftBarButton() const { return left_; }
    QPushButton* rightBarButton() const { return right_; }
    // Moves the bar (tall phones keep it clear of the top edge).
    void setNavBarFrame(const QRectF& frame);
    QRectF navBarFrame() const { return navBar_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    // Places the controls for the current size.
    virtual void layoutControls() {}
    // Whether the panel paints the tiled background image (else the surface colour).
    bool paintsBackgroundImage = true;

private:
    friend class PanelNavigationController;
    void placeBar();

    PanelNavigationController* navigation_ = nullptr;
    QLabel* title_ = nullptr;
    QString titleText_; // whole, as set; the label may show it shortened
    QPushButton* left_ = nullptr;
    QPushButton* right_ = nullptr;
    std::function<void()> leftAction_, rightAction_;
    QRectF navBar_;
};
