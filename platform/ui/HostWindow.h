#pragma once
class QWidget;

// The window a flow's dialogs, sheets and pickers belong to: the host's window, or the active
// window, climbed out of any dialog to the window under it. Never a dialog: a dialog closes and
// deletes itself right after reporting, and whatever was parented to it goes with it. A dialog
// of its own (opened while no window was active, as when no window manager gives the focus back
// after a dialog closes) or no active window at all leads to the first visible main window.
namespace HostWindow {
QWidget* find(QWidget* host = nullptr);
}
