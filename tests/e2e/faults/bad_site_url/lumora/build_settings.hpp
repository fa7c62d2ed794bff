#pragma once

// Test build only: build settings with a site address that cannot be parsed.

#include <string_view>

namespace lumora::build_settings {

inline constexpr std::string_view site_url = "https://[unclosed";
inline constexpr std::string_view identifier = "cn.lumora-tech.lumora-bad-url.desktop";

} // namespace lumora::build_settings
