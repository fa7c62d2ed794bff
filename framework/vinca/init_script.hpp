#pragma once

#include <string>

namespace vinca {

enum class FrameScope { MainFrameOnly, AllFrames };

// Where a script runs: with the page's own scripts, or in the bridge's
// private world, which shares the document but no script objects with the
// page, so that nothing a page replaces or reads reaches it.
enum class ScriptWorld { Page, Bridge };

// A script the web view runs at the start of every document, before the
// page's own scripts.
struct InitScript {
    std::string source;
    FrameScope scope = FrameScope::MainFrameOnly;
    ScriptWorld world = ScriptWorld::Page;
};

} // namespace vinca
