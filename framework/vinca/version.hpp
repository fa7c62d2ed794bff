#pragma once

#include <string_view>

namespace vinca {

// The framework's own version, which pages can ask for.
inline constexpr std::string_view framework_version = "1.0.0";

} // namespace vinca
