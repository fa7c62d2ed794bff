#pragma once

#include <string>

namespace vinca {

enum class FrameScope { MainFrameOnly, AllFrames };

// A script the web view runs at the start of every document, before the
// page's own scripts.
struct InitScript {
    std::string source;
    FrameScope scope = FrameScope::MainFrameOnly;
};

} // namespace vinca
