#pragma once

#include <cstddef>
#include <string_view>

namespace vinca {

// Whether arrays and objects in a JSON text nest no deeper than max_depth.
// It counts brackets outside strings without parsing, so that a text nested
// deeper than a reader's stack can take is refused before any reader sees it.
bool json_nesting_within(std::string_view text, size_t max_depth);

} // namespace vinca
