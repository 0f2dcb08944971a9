#pragma once
class QWidget;

// Gives the keyboard back once a dialog, sheet, alert or picker closes: the window under it becomes
// the active one again and the widget that had the focus takes it back, so shortcuts and arrow keys
// work at once, without a click. (On a bare X display no window manager re-activates the window a
// closed dialog leaves behind.)
namespace FocusReturn {
// From now on every dialog window the application shows gives the focus back when it hides.
// Installed once; later calls do nothing.
void install();
// The same for an overlay inside a window (a styled alert): call before it takes the focus.
void keep(QWidget* overlay);
// Makes `widget`'s window the active one and gives `widget` the focus, unless another dialog or
// overlay that gives the focus back later is still up.
void give(QWidget* widget);
} // namespace FocusReturn
