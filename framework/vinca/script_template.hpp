#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "vinca/result.hpp"

namespace vinca {

// Fills the placeholders `__TEMPLATE_<name>__` of a page script with the given
// texts, inserted as they stand (callers write values with
// json_parse_expression). A placeholder without a value, or a value without a
// placeholder, is an error: the script file and its caller disagree.
Result<std::string> fill_template(
    std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values);

} // namespace vinca
