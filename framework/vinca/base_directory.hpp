#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vinca {

// The user's and the application's well-known directories.
enum class BaseDirectory {
    Home,
    Desktop,
    Document,
    Download,
    Picture,
    Audio,
    Video,
    Public,
    Template,
    Config,
    Data,
    LocalData,
    Cache,
    Runtime,
    Temp,
    AppConfig,
    AppData,
    AppLocalData,
    AppCache,
    AppLog,
};

// The directory on this system, the application's own ones named after its
// identifier; nothing when the system or the user defines none. Supplied by
// the backend.
std::optional<std::string> base_directory(BaseDirectory directory, std::string_view identifier);

} // namespace vinca
