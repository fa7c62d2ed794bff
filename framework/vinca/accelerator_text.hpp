#pragma once

#include <string_view>

#include "vinca/menu.hpp"
#include "vinca/predefined_items.hpp"
#include "vinca/result.hpp"

namespace vinca {

// Reads a shortcut as pages write it: modifiers and one key joined by "+",
// e.g. "CmdOrCtrl+Shift+N", "Alt+F4", "Ctrl+Plus". Modifiers and key names
// are matched without regard to case; "CmdOrCtrl" is Super on macOS and
// Control elsewhere. The key is one printable character, F1 to F24 or a named
// key (Enter, Space, Tab, Backspace, Delete, Escape, Home, End, PageUp,
// PageDown, Up, Down, Left, Right, Insert, Plus, Minus).
Result<Accelerator> parse_accelerator(std::string_view text, TargetOs os = build_os);

} // namespace vinca
