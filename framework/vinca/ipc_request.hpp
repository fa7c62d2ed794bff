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

// The events on which the page's transport and the bridge's private world
// hand each other calls and answers over the document they share.
inline constexpr std::string_view ipc_request_event = "vinca-ipc-request";
inline constexpr std::string_view ipc_answer_event = "vinca-ipc-answer";

// Every call is bounded before anything copies or parses it: its body or
// message in bytes, and the nesting of its JSON.
inline constexpr size_t max_call_size = 16 * 1024 * 1024;
inline constexpr size_t max_json_nesting = 256;

// Decides what a request on the "ipc" scheme gets before its key is compared,
// from its method and headers alone: the empty cross-origin answer for
// OPTIONS, 405 for other methods, 500 for a missing webview or key header.
// Nothing here depends on the key. Otherwise the invoke key to compare.
Result<std::string_view, SchemeResponse> screen_scheme_invoke(const SchemeRequest& head);

// Reads a request on the "ipc" scheme whose key matched as one call, judged
// by its engine-set Origin header. Anything that is not a well-formed call
// comes back as the answer to give instead: 500 for a missing or invalid
// header, 400 for a bad address or a body that is not JSON or nests too
// deep, 413 for a body over the limit.
Result<InvokeRequest, SchemeResponse> parse_scheme_invoke(const SchemeRequest& request);

// A message to the "ipc" handler is the invoke key, the document's address
// and the call's head (JSON: [command, callback id, error id, options]), each
// on a line of its own, and then the call's JSON body, which is the rest.

// The key on a message's first line; nullopt for a text without one. Reads
// nothing else.
std::optional<std::string_view> message_invoke_key(std::string_view message);

// Reads a message whose key matched. The options' "headers" become the call's
// headers; an empty body is null.
Result<InvokeRequest> parse_message_invoke(std::string_view message);

} // namespace vinca
