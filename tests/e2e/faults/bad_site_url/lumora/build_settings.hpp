#pragma once

// Test build only: build settings with a site address that cannot be parsed.

#include <string_view>

namespace lumora::build_settings {

constexpr std::string_view site_url = "https://[unclosed";
constexpr std::string_view identifier = "cn.lumora-tech.lumora-bad-url.desktop";

} // namespace lumora::build_settings
