#pragma once

#include <string>
#include <string_view>

namespace lumora::shell {

// The bytes as UTF-8 text: every ill-formed sequence becomes one U+FFFD
// replacement character per maximal subpart, as Unicode recommends, so a
// truncated multi-byte character costs one replacement, not one per byte.
std::string to_utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

} // namespace lumora::shell
