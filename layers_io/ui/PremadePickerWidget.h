#pragma once
#include "layers_io/Button_ExampleViewController.h"

#include <QtWidgets/QWidget>
#include <functional>

class QScrollArea;

// The premade design picker as a screen: a navigation bar with "Cancel" and
// a two-column grid of design buttons laid out for the device profile (full
// screen on phones, a popover-sized panel on tablets).
class PremadePickerWidget : public QDialog {
public:
    PremadePickerWidget(Button_ExampleViewController& model, bool pad, QSizeF screen,
                        QWidget* parent = nullptr);
    ~PremadePickerWidget() override;
    // Escape and the window's close button cancel.
    void reject() override;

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
class PremadePickerDialog : public QWidget {
public:
    static PremadePickerWidget* open(Button_ExampleViewController& model, bool pad, QSizeF screen,
                                     QWidget* parent, std::function<void()> closed);
};
