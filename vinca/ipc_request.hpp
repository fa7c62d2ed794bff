#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vinca/invoke.hpp"
#include "vinca/platform.hpp"
#include "vinca/result.hpp"

namespace vinca {

// The scheme page calls are posted to, and the name of the message handler
// that carries them once the scheme has failed in a document.
inline constexpr std::string_view ipc_scheme = "ipc";
inline constexpr std::string_view ipc_handler_name = "ipc";

// Reads a request on the "ipc" scheme as one call. Anything that is not a
// well-formed call comes back as the answer to give instead: the empty
// cross-origin answer for OPTIONS, 405 for other methods, 500 for a missing
// webview or header, 400 for a body that is not JSON.
Result<InvokeRequest, SchemeResponse> parse_scheme_invoke(const SchemeRequest& request);

// Why a message could not be read, with what could still be read of it: a
// message whose key and failure callback are known can be answered.
struct MessageInvokeError {
    std::string reason;
    std::optional<std::string> invoke_key;
    std::optional<std::uint32_t> error_callback;
};

// Reads a message to the "ipc" handler: the JSON object {cmd, callback,
// error, payload, options, __VINCA_INVOKE_KEY__}. The options' "headers"
// become the call's headers.
Result<InvokeRequest, MessageInvokeError> parse_message_invoke(std::string_view message);

} // namespace vinca
