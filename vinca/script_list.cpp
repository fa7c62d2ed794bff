/*
 * Builds the scripts each web view runs at start and orders them for one web view.
 * BridgeScripts::create fills the transport and core templates once from the invoke key, OS name
 * and security settings, wraps each plug-in script, and keeps the global scripts only when the
 * global bridge is enabled. for_webview then fills a metadata script with the window and webview
 * labels and returns every script in run order, the caller's own scripts last.
 */
#include "vinca/script_list.hpp"

#include "vinca/bridge_js.hpp"
#include "vinca/command_name.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/os_name.hpp"
#include "vinca/script_template.hpp"

namespace vinca {
namespace {

Result<std::string> transport_script(const InvokeKey& key)
{
    // Each value goes through json_parse_expression before it is placed in the template; if any of
    // the three fails, the single error does not say which one.
    auto invoke_key = json_parse_expression(key.text());
    auto os = json_parse_expression(std::string(os_name));
    auto channel_fetch = json_parse_expression(std::string(channel_fetch_command));
    if (!invoke_key || !os || !channel_fetch)
        return Error{"cannot write the transport script's values"};
    return fill_template(bridge_js::transport(),
        {{"invoke_key", invoke_key.value()}, {"os_name", os.value()}, {"channel_fetch_command", channel_fetch.value()},
            {"serializer", bridge_js::serializer()}});
}

Result<std::string> core_script(const SecuritySettings& security)
{
    // Only the pattern in which pages talk to the transport directly exists;
    // an isolation frame would need a pattern of its own.
    if (security.isolation)
        return Error{"the isolation pattern is not supported"};
    // The pattern value is fixed, because only the direct pattern is built.
    auto pattern_value = json_parse_expression({{"pattern", "brownfield"}});
    if (!pattern_value)
        return pattern_value.error();
    auto pattern = fill_template(bridge_js::pattern(), {{"pattern", pattern_value.value()}});
    if (!pattern)
        return pattern.error();
    // With freeze_prototype off, its placeholder is filled with an empty string.
    return fill_template(bridge_js::core_script(),
        {{"freeze_prototype", security.freeze_prototype ? bridge_js::freeze_prototype() : std::string_view()},
            {"pattern", pattern.value()}, {"ipc", bridge_js::ipc()}, {"core", bridge_js::core()},
            {"event", bridge_js::event()}});
}

} // namespace

Result<BridgeScripts> BridgeScripts::create(Sources sources)
{
    BridgeScripts scripts;
    scripts.m_engine_shim = sources.engine_shim;
    scripts.m_bootstrap = bridge_js::bootstrap();

    auto transport = transport_script(sources.invoke_key);
    // Errors are prefixed with the script that failed, so a caller can tell transport failures
    // from core failures.
    if (!transport)
        return Error{"transport script: " + transport.error().message};
    scripts.m_transport = std::move(transport).value();

    auto core = core_script(sources.config.security);
    if (!core)
        return Error{"core script: " + core.error().message};
    scripts.m_core = std::move(core).value();

    // Each plug-in's script runs in a function of its own, so its names stay private.
    for (const std::string& script : sources.plugin_scripts)
        scripts.m_plugin_scripts.push_back("(function () { " + script + " })();");
    // Without the global bridge, the global scripts are dropped here and never reach any web view.
    if (sources.config.app.with_global_bridge)
        scripts.m_global_scripts = std::move(sources.global_scripts);
    return scripts;
}

Result<std::vector<InitScript>> BridgeScripts::for_webview(
    std::string_view window_label, std::string_view webview_label, std::vector<InitScript> own) const
{
    // Labels go in as JSON string literals, so quotes or backslashes in a label stay inside the
    // string.
    auto window = json_string_literal(window_label);
    auto webview = json_string_literal(webview_label);
    if (!window || !webview)
        return Error{"a window or webview label is not valid UTF-8"};
    auto metadata
        = fill_template(bridge_js::metadata(), {{"window_label", window.value()}, {"webview_label", webview.value()}});
    if (!metadata)
        return metadata.error();

    std::vector<InitScript> list;
    // Five is the fixed framework scripts pushed by the next loop.
    list.reserve(5 + m_plugin_scripts.size() + m_global_scripts.size() + own.size());
    // Order matters: engine shim, bootstrap, transport, metadata, then core, each limited to the
    // main frame, followed by plug-in, global and the caller's scripts with their own frame
    // scopes.
    for (const std::string& script : {m_engine_shim, m_bootstrap, m_transport, metadata.value(), m_core})
        list.push_back({script, FrameScope::MainFrameOnly});
    for (const std::string& script : m_plugin_scripts)
        list.push_back({script, FrameScope::MainFrameOnly});
    for (const std::string& script : m_global_scripts)
        list.push_back({script, FrameScope::MainFrameOnly});
    for (InitScript& script : own)
        list.push_back(std::move(script));
    return list;
}

} // namespace vinca
