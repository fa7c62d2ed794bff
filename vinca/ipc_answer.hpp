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

// The script that answers a call on the message path:
// window.__VINCA_INTERNALS__.runCallback(id, value). A value whose JSON text
// is an object or array longer than 10,240 bytes is passed as a JSON.parse
// call, which engines read faster than a literal that size. Raw bytes travel
// as a list of byte values.
std::string ipc_callback_script(std::uint32_t callback_id, const InvokeResponse& response);

} // namespace vinca
