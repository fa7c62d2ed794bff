#include "vinca/event_scripts.hpp"

#include "vinca/framework_js.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/script_template.hpp"

namespace vinca {

Result<std::string> event_listen_script(std::string_view event, std::uint32_t listener_id, std::uint32_t handler_id)
{
    auto name = json_parse_expression(std::string(event));
    if (!name)
        return name.error();
    return fill_template(framework_js::event_listen(),
        {{"event", name.value()}, {"listener_id", std::to_string(listener_id)},
            {"handler_id", std::to_string(handler_id)}});
}

Result<std::string> event_unlisten_script(std::string_view event, std::uint32_t listener_id)
{
    auto name = json_parse_expression(std::string(event));
    if (!name)
        return name.error();
    return fill_template(
        framework_js::event_unlisten(), {{"event", name.value()}, {"listener_id", std::to_string(listener_id)}});
}

Result<std::string> event_emit_script(
    std::string_view event, const nlohmann::json& payload, std::span<const std::uint32_t> listener_ids)
{
    auto name = json_parse_expression(std::string(event));
    if (!name)
        return name.error();
    auto value = json_parse_expression(payload);
    if (!value)
        return value.error();
    nlohmann::json ids = nlohmann::json::array();
    for (std::uint32_t id : listener_ids)
        ids.push_back(id);
    return fill_template(framework_js::event_emit(),
        {{"event", name.value()}, {"payload", value.value()}, {"listener_ids", ids.dump()}});
}

} // namespace vinca
