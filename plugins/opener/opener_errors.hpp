#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/result.hpp"

// The texts of the opener's failures, as pages receive them.
namespace vinca::opener {

// "Not allowed to open url " + url, and " with " + app when the call named one.
Error forbidden_url_error(std::string_view url, std::optional<std::string_view> app);

// "Not allowed to open path " + path, and " with " + app when the call named one.
Error forbidden_path_error(std::string_view path, std::optional<std::string_view> app);

// "Launcher " + the command line, each part in double quotes, + " failed with " + status.
Error launcher_error(const std::vector<std::string>& command, std::string_view status);

// "API not supported on the current platform".
Error unsupported_platform_error();

// "Path doesn't have a parent: " + path.
Error no_parent_error(std::string_view path);

// "Failed to convert path to file:// url".
Error file_url_error();

} // namespace vinca::opener
