#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vinca/base_directory.hpp"
#include "vinca/result.hpp"

namespace vinca {

using DirectoryLookup = std::function<std::optional<std::string>(BaseDirectory)>;

// Resolves the variable a path may begin with, "$HOME/notes/*" for example:
// "$" and one of HOME, DESKTOP, DOCUMENT, DOWNLOAD, PICTURE, AUDIO, VIDEO,
// PUBLIC, TEMPLATE, CONFIG, DATA, LOCALDATA, CACHE, RUNTIME, TEMP, APPCONFIG,
// APPDATA, APPLOCALDATA, APPCACHE or APPLOG, then "/" or the end. A path
// without a variable is returned as it is. Gives nothing (an unknown path)
// when the variable's directory is not defined here, and an error for a name
// that is not a path variable.
Result<std::optional<std::string>> resolve_path_variables(std::string_view path, const DirectoryLookup& lookup);

} // namespace vinca
