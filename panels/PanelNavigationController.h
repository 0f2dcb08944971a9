#pragma once
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <vector>

class PanelScreen;

// A stack of panels shown one at a time, the top one filling the stack. A
// pushed panel gets a back button that pops it. Appearance calls follow the
// stack: the panel covered or popped disappears, the one shown appears.
//
// Panels are owned by the stack unless pushed with a keeper (a panel that a
// tool keeps between uses); those are handed back unparented when they
// leave.
class PanelNavigationController : public QWidget {
public:
    explicit PanelNavigationController(PanelScreen* root, QWidget* parent = nullptr);
    ~PanelNavigationController() override;

    void pushViewController(PanelScreen* panel, std::shared_ptr<PanelScreen> keeper = {});
    void popViewController();
    void popToViewController(PanelScreen* panel);
    PanelScreen* topViewController() const;
    PanelScreen* rootViewController() const;
    int depth() const { return int(stack_.size()); }

    // Closes the whole stack (set by the presenter).
    std::function<void()> dismissHandler;
    void dismiss();

    // Appearance of the stack as a whole (the presenter calls these).
    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear();
    QSizeF preferredContentSize() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    struct Entry {
        PanelScreen* panel;
        std::shared_ptr<PanelScreen> keeper;
    };
    void showTop();
    void release(Entry& entry);

    std::vector<Entry> stack_;
    bool visible_ = false;
};

// Appearance calls for whatever a presenter shows: a panel or a stack.
namespace PanelPresentation {
void setDismissHandler(QWidget* presented, std::function<void()> handler);
void willAppear(QWidget* presented);
void didAppear(QWidget* presented);
void willDisappear(QWidget* presented);
QSizeF preferredContentSize(QWidget* presented);
PanelScreen* topPanel(QWidget* presented);
} // namespace PanelPresentation
