#include "builtin/builtin_plugins.hpp"
#include "builtin/builtin_js.hpp"
#include "builtin/scripted_plugin.hpp"
#include "builtin/webview_plugin.hpp"
#include "builtin/window_plugin.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/script_template.hpp"

namespace vinca::builtin {
namespace {

// The path separators pages see, per system.
#if defined(_WIN32)
const nlohmann::json path_separators = {{"sep", "\\"}, {"delimiter", ";"}};
#else
const nlohmann::json path_separators = {{"sep", "/"}, {"delimiter", ":"}};
#endif

Result<std::string> with_value(std::string_view script, std::string_view name, const nlohmann::json& value)
{
    VINCA_TRY(auto expression, json_parse_expression(value));
    return fill_template(script, {{name, expression}});
}

Result<std::string> as_is(std::string_view script)
{
    return std::string(script);
}

} // namespace

std::vector<std::unique_ptr<Plugin>> make_builtin_plugins()
{
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<ScriptedPlugin>(
        "path", [] { return with_value(js::path_plugin(), "separators", path_separators); }));
    plugins.push_back(std::make_unique<ScriptedPlugin>("event", [] { return as_is(js::event_plugin()); }));
    plugins.push_back(std::make_unique<WindowPlugin>());
    plugins.push_back(std::make_unique<WebviewPlugin>());
    return plugins;
}

} // namespace vinca::builtin
