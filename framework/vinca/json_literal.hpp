#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"

namespace vinca {

// Writes text as a JSON string literal with minimal escaping: quote, backslash
// and the control bytes below 0x20 are escaped (short forms where JSON has
// them, otherwise \u00xx in lower case); everything else, "/" and non-ASCII
// UTF-8 included, is copied unchanged. Text that is not valid UTF-8 is an error.
Result<std::string> json_string_literal(std::string_view text);

// Writes JSON text as the script expression `JSON.parse('<json text>')`, with
// a backslash before every backslash and single quote of the text, so that the
// single-quoted script literal reads back exactly that text.
std::string json_parse_call(std::string_view json_text);

// The same for a value, written as compact JSON text. Strings that are not
// valid UTF-8 are an error.
Result<std::string> json_parse_expression(const nlohmann::json& value);

} // namespace vinca
