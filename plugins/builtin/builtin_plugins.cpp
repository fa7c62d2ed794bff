#include "builtin/builtin_plugins.hpp"
#include "builtin/app_plugin.hpp"
#include "builtin/builtin_js.hpp"
#include "builtin/event_plugin.hpp"
#include "builtin/image_plugin.hpp"
#include "builtin/menu_plugin.hpp"
#include "builtin/path_plugin.hpp"
#include "builtin/resources_plugin.hpp"
#include "builtin/scripted_plugin.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/os_name.hpp"
#include "vinca/script_template.hpp"

namespace vinca::builtin {
namespace {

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
    plugins.push_back(std::make_unique<PathPlugin>());
    plugins.push_back(std::make_unique<EventPlugin>());
    plugins.push_back(std::make_unique<ScriptedPlugin>(
        "window", [] { return with_value(js::window_plugin(), "os_name", std::string(os_name)); }));
    plugins.push_back(std::make_unique<ScriptedPlugin>("webview", [] { return as_is(js::webview_plugin()); }));
    plugins.push_back(std::make_unique<AppPlugin>());
    plugins.push_back(std::make_unique<ResourcesPlugin>());
    plugins.push_back(std::make_unique<ImagePlugin>());
    plugins.push_back(std::make_unique<MenuPlugin>());
    return plugins;
}

} // namespace vinca::builtin
