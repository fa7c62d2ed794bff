/*
 * Builds the framework's own plug-ins in a fixed order, each owned by the returned vector. Path,
 * event, window and webview come first, in the order pages expect their scripts. App, resources,
 * image, menu and tray follow. Changing the order of the push_back calls changes the order of the
 * returned list.
 */
#include "builtin/builtin_plugins.hpp"
#include "builtin/app_plugin.hpp"
#include "builtin/event_plugin.hpp"
#include "builtin/image_plugin.hpp"
#include "builtin/menu_plugin.hpp"
#include "builtin/path_plugin.hpp"
#include "builtin/resources_plugin.hpp"
#include "builtin/tray_plugin.hpp"
#include "builtin/webview_plugin.hpp"
#include "builtin/window_plugin.hpp"

namespace vinca::builtin {

std::vector<std::unique_ptr<Plugin>> make_builtin_plugins()
{
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<PathPlugin>());
    plugins.push_back(std::make_unique<EventPlugin>());
    plugins.push_back(std::make_unique<WindowPlugin>());
    plugins.push_back(std::make_unique<WebviewPlugin>());
    plugins.push_back(std::make_unique<AppPlugin>());
    plugins.push_back(std::make_unique<ResourcesPlugin>());
    plugins.push_back(std::make_unique<ImagePlugin>());
    plugins.push_back(std::make_unique<MenuPlugin>());
    plugins.push_back(std::make_unique<TrayPlugin>());
    return plugins;
}

} // namespace vinca::builtin
