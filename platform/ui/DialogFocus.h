#pragma once

// Gives the keyboard back when a dialog window closes. Without a window manager (and with some
// that leave it to the program) nothing makes the window under a closed dialog active again, so
// shortcuts and arrow keys went nowhere until a click. The window takes back the widget that had
// its focus, as activation always does.
namespace DialogFocus {
// Watches every dialog window of the application from now on. Installed once; later calls do nothing.
void install();
} // namespace DialogFocus
