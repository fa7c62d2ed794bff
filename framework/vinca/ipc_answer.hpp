#pragma once

#include <cstdint>
#include <string>

#include "vinca/invoke_resolver.hpp"
#include "vinca/platform.hpp"

namespace vinca {

// Answers on the "ipc" scheme. Each carries the cross-origin headers that let
// a page of any origin read it, "Vinca-Response" included.
SchemeResponse ipc_answer(const InvokeResponse& response);
SchemeResponse ipc_text_answer(int status, std::string text);
SchemeResponse ipc_preflight_answer();

// The answer to a call with a wrong invoke key: the same empty failure for
// every such call, without the cross-origin headers, so that the page learns
// nothing from it and the engine can release the request.
SchemeResponse ipc_refusal_answer();

// The reply to a call on the message path: "1" for success or "0" for
// failure, then the value as JSON. Raw bytes travel as a list of byte values.
std::string ipc_message_reply(const InvokeResponse& response);

} // namespace vinca
