#include "builtin/scripted_plugin.hpp"

namespace vinca::builtin {

// Runs the stored writer once and keeps its script; a failed writer fails initialisation with the
// reason prefixed.
Result<void> ScriptedPlugin::initialize(AppHandle&, const nlohmann::json&)
{
    auto script = m_write_script();
    if (!script)
        return Error{"page script: " + script.error().message};
    m_script = std::move(script).value();
    return {};
}

} // namespace vinca::builtin
