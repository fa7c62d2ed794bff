/*
 * Serves the one "close" command: it reads "rid" from the request body and drops that entry from
 * the calling webview's resource table, rejecting a missing rid or one that table does not hold.
 */
#include "builtin/resources_plugin.hpp"

#include "vinca/app_handle.hpp"
#include "vinca/command_args.hpp"

namespace vinca::builtin {
namespace {

void close(AppHandle& app, Invoke invoke)
{
    auto rid = CommandArgs("close", invoke.request.body).required<ResourceId>("rid");
    if (!rid) {
        invoke.resolver.reject(rid.error().message);
        return;
    }
    // close answers false when the caller's table has no entry with this rid, so an unknown rid is
    // rejected instead of resolved.
    if (!app.resources(invoke.caller.webview_label).close(rid.value())) {
        invoke.resolver.reject("no resource with id " + std::to_string(rid.value()) + " in this webview");
        return;
    }
    invoke.resolver.resolve(nullptr);
}

} // namespace

ResourcesPlugin::ResourcesPlugin()
    : m_commands{{"close", close}}
{
}

} // namespace vinca::builtin
