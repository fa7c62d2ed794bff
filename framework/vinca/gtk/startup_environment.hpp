#pragma once

#include <string>

namespace vinca::gtk {

// The desktop matches windows to the desktop entry named after the
// application identifier: the X11 WM_CLASS (instance and class) and the
// Wayland app_id are the identifier. GTK reads the program name when it
// starts, and sets the class from it then, with a capital first letter: the
// name is set before GTK starts, the class just after.
void set_program_name(const std::string& identifier);
void set_program_class(const std::string& identifier);

// Switches off the web engine's DMA-BUF renderer where it is known to show
// blank windows, unless the user set the switch themselves. Runs before the
// engine starts, which reads the switch.
void guard_dmabuf_renderer();

} // namespace vinca::gtk
