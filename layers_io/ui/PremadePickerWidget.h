#pragma once
#include "layers_io/Button_ExampleViewController.h"

#include <QtWidgets/QWidget>
#include <functional>

class QScrollArea;

// The premade design picker as a screen: a navigation bar with "Cancel" and
// a two-column grid of design buttons laid out for the device profile (the
// whole screen on phones, a popover-sized panel on tablets). It is a plain
// widget, so a dialog or a popover can hold it; onClose runs when the picker
// is done (a pick or a cancel).
class PremadePickerWidget : public QWidget {
public:
    PremadePickerWidget(Button_ExampleViewController& model, bool pad, QSizeF screen,
                        QWidget* parent = nullptr, bool ownNavigationBar = true);
    ~PremadePickerWidget() override;
    std::function<void()> onClose;
    // The size the picker asks of its holder, in points.
    QSize preferredSize() const { return preferred_; }

    // The grid button of item i (tests).
    QWidget* buttonForIndex(int index) const;
    QScrollArea* scrollArea() const { return scroll_; }

    static constexpr const char* kTitle = "Premade Designs";

private:
    Button_ExampleViewController& model_;
    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    QSize preferred_;
};

// Holds the picker in a window-modal dialog; Escape cancels.
namespace PremadePickerDialog {
PremadePickerWidget* open(Button_ExampleViewController& model, bool pad, QSizeF screen, QWidget* parent,
                          std::function<void()> closed);
} // namespace PremadePickerDialog
