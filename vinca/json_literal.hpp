#pragma once

#include <string>
#include <string_view>

#include "vinca/result.hpp"

namespace vinca {

// Writes text as a JSON string literal with minimal escaping: quote, backslash
// and the control bytes below 0x20 are escaped (short forms where JSON has
// them, otherwise \u00xx in lower case); everything else, "/" and non-ASCII
// UTF-8 included, is copied unchanged. Text that is not valid UTF-8 is an error.
Result<std::string> json_string_literal(std::string_view text);

} // namespace vinca
