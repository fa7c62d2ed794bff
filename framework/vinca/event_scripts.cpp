/*
 * Fills the framework's page script templates for registering, removing and delivering event
 * listeners. Each function converts the event name and, for emit, the payload with
 * json_parse_expression before substitution, so a value that cannot be written stops the script
 * with an error instead of reaching the page.
 */
#include "vinca/event_scripts.hpp"

#include "vinca/framework_js.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/script_template.hpp"

namespace vinca {

Result<std::string> event_listen_script(std::string_view event, std::uint32_t listener_id, std::uint32_t handler_id)
{
    VINCA_TRY(auto name, json_parse_expression(std::string(event)));
    return fill_template(framework_js::event_listen(),
        {{"event", name}, {"listener_id", std::to_string(listener_id)}, {"handler_id", std::to_string(handler_id)}});
}

Result<std::string> event_unlisten_script(std::string_view event, std::uint32_t listener_id)
{
    VINCA_TRY(auto name, json_parse_expression(std::string(event)));
    return fill_template(
        framework_js::event_unlisten(), {{"event", name}, {"listener_id", std::to_string(listener_id)}});
}

Result<std::string> event_emit_script(
    std::string_view event, const nlohmann::json& payload, std::span<const std::uint32_t> listener_ids)
{
    VINCA_TRY(auto name, json_parse_expression(std::string(event)));
    VINCA_TRY(auto value, json_parse_expression(payload));
    // Listener ids go in as a JSON array, e.g. ids 3 and 7 become [3,7].
    nlohmann::json ids = nlohmann::json::array();
    for (std::uint32_t id : listener_ids)
        ids.push_back(id);
    // The template keys event, payload and listener_ids must match the placeholders in
    // framework_js::event_emit.
    return fill_template(
        framework_js::event_emit(), {{"event", name}, {"payload", value}, {"listener_ids", ids.dump()}});
}

} // namespace vinca
