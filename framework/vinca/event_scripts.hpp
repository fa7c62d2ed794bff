#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"

namespace vinca {

// Scripts the native side runs in a page to keep its table of event
// listeners and to deliver events to them. Event names that are not valid
// UTF-8 are an error.
Result<std::string> event_listen_script(std::string_view event, std::uint32_t listener_id, std::uint32_t handler_id);
Result<std::string> event_unlisten_script(std::string_view event, std::uint32_t listener_id);
Result<std::string> event_emit_script(
    std::string_view event, const nlohmann::json& payload, std::span<const std::uint32_t> listener_ids);

} // namespace vinca
