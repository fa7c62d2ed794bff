/*
 * Builds the framework's initialisation scripts once, from the invoke key, the config and the
 * plug-in sources, and then assembles them for each webview into the ordered list the web view
 * runs. Each piece is a framework_js template filled by fill_template. Values placed inside the
 * scripts go through the JSON helpers first. The relay script is filled once and is shared by
 * window.ipc and the transport. create stops at the first piece that fails and prefixes the error
 * with that piece's name.
 */
#include "vinca/bridge_scripts.hpp"

#include "vinca/framework_js.hpp"
#include "vinca/command_admission.hpp"
#include "vinca/ipc_request.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/os_name.hpp"
#include "vinca/script_template.hpp"

namespace vinca {
namespace {

Result<std::string> relay_script()
{
    VINCA_TRY(auto request_event, json_parse_expression(std::string(ipc_request_event)));
    return fill_template(
        framework_js::relay(), {{"world_event", framework_js::world_event()}, {"request_event", request_event}});
}

// The relay is already script text, so it is inserted as it stands, with no JSON conversion.
Result<std::string> page_ipc_script(std::string_view relay)
{
    return fill_template(framework_js::page_ipc(), {{"relay", relay}});
}

// Both event names are converted before either is checked, and a failure of either gives one
// combined error that does not say which one failed.
Result<std::string> transport_script(std::string_view relay)
{
    auto channel_fetch = json_parse_expression(std::string(channel_fetch_command));
    auto answer_event = json_parse_expression(std::string(ipc_answer_event));
    if (!channel_fetch || !answer_event)
        return Error{"cannot write the transport script's values"};
    return fill_template(framework_js::transport(),
        {{"channel_fetch_command", channel_fetch.value()}, {"answer_event", answer_event.value()},
            {"serializer", framework_js::serializer()}, {"relay", relay}});
}

// Only this script receives the invoke key, and for_webview places it in the bridge world.
// max_call_size is inserted as plain decimal text.
Result<std::string> sender_script(const InvokeKey& key)
{
    auto invoke_key = json_parse_expression(key.text());
    auto os = json_parse_expression(std::string(os_name));
    auto request_event = json_parse_expression(std::string(ipc_request_event));
    auto answer_event = json_parse_expression(std::string(ipc_answer_event));
    if (!invoke_key || !os || !request_event || !answer_event)
        return Error{"cannot write the sender script's values"};
    return fill_template(framework_js::sender(),
        {{"invoke_key", invoke_key.value()}, {"os_name", os.value()}, {"request_event", request_event.value()},
            {"answer_event", answer_event.value()}, {"world_event", framework_js::world_event()},
            {"max_call_size", std::to_string(max_call_size)}});
}

// Asking for isolation fails the whole build instead of being ignored, so create returns an error
// for any config that sets it.
Result<std::string> core_script(const SecuritySettings& security)
{
    // Only the pattern in which pages talk to the transport directly exists;
    // an isolation frame would need a pattern of its own.
    if (security.isolation)
        return Error{"the isolation pattern is not supported"};
    VINCA_TRY(auto pattern_value, json_parse_expression({{"pattern", "brownfield"}}));
    VINCA_TRY(auto pattern, fill_template(framework_js::pattern(), {{"pattern", pattern_value}}));
    // With freezing off, the freeze slot gets an empty string, so every placeholder of the
    // template is still filled.
    return fill_template(framework_js::core_script(),
        {{"freeze_prototype", security.freeze_prototype ? framework_js::freeze_prototype() : std::string_view()},
            {"pattern", pattern}, {"ipc", framework_js::ipc()}, {"core", framework_js::core()},
            {"event", framework_js::event()}});
}

} // namespace

Result<BridgeScripts> BridgeScripts::create(Sources sources)
{
    BridgeScripts scripts;
    // engine_shim is only a view; assigning it to the string member copies the text, so it
    // outlives the caller's storage.
    scripts.m_engine_shim = sources.engine_shim;
    scripts.m_bootstrap = framework_js::bootstrap();

    auto sender = sender_script(sources.invoke_key);
    if (!sender)
        return Error{"sender script: " + sender.error().message};
    scripts.m_sender = std::move(sender).value();

    // The relay is built once here and fed to both page_ipc_script and transport_script, so both
    // carry the same relay text.
    auto relay = relay_script();
    if (!relay)
        return Error{"relay script: " + relay.error().message};
    auto page_ipc = page_ipc_script(relay.value());
    if (!page_ipc)
        return Error{"window.ipc script: " + page_ipc.error().message};
    scripts.m_page_ipc = std::move(page_ipc).value();
    auto transport = transport_script(relay.value());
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
    // When the config leaves the global bridge off, the global scripts are dropped here and no
    // webview ever gets them.
    if (sources.config.app.with_global_bridge)
        scripts.m_global_scripts = std::move(sources.global_scripts);
    return scripts;
}

Result<std::vector<InitScript>> BridgeScripts::for_webview(
    std::string_view window_label, std::string_view webview_label, std::vector<InitScript> own) const
{
    // Labels are written as JSON string literals, so a quote or backslash in a label stays inside
    // the string. A failure here is reported as invalid UTF-8.
    auto window = json_string_literal(window_label);
    auto webview = json_string_literal(webview_label);
    if (!window || !webview)
        return Error{"a window or webview label is not valid UTF-8"};
    VINCA_TRY(auto metadata,
        fill_template(
            framework_js::metadata(), {{"window_label", window.value()}, {"webview_label", webview.value()}}));

    std::vector<InitScript> list;
    // The 7 counts the fixed scripts: the shim and the sender, plus the five page-world scripts
    // including metadata.
    list.reserve(7 + m_plugin_scripts.size() + m_global_scripts.size() + own.size());
    // Only these first two entries name ScriptWorld::Bridge; every later framework entry omits the
    // world and takes InitScript's default.
    for (const std::string& script : {m_engine_shim, m_sender})
        list.push_back({script, FrameScope::MainFrameOnly, ScriptWorld::Bridge});
    for (const std::string& script : {m_page_ipc, m_bootstrap, m_transport, metadata, m_core})
        list.push_back({script, FrameScope::MainFrameOnly});
    for (const std::string& script : m_plugin_scripts)
        list.push_back({script, FrameScope::MainFrameOnly});
    for (const std::string& script : m_global_scripts)
        list.push_back({script, FrameScope::MainFrameOnly});
    // own arrives by value, so its scripts are moved in last and come after every framework
    // script.
    for (InitScript& script : own)
        list.push_back(std::move(script));
    return list;
}

} // namespace vinca
