#pragma once

#include <string_view>

namespace vinca {

// The operating system's name as the page scripts see it.
#if defined(__APPLE__)
inline constexpr std::string_view os_name = "macos";
#elif defined(_WIN32)
inline constexpr std::string_view os_name = "windows";
#else
inline constexpr std::string_view os_name = "linux";
#endif

} // namespace vinca
