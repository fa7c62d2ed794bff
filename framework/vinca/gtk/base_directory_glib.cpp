/*
 * Maps each BaseDirectory to a path from GLib's per-user directory lookups. It answers nothing
 * when GLib reports no directory or an empty one. The App kinds add the identifier below the
 * user's config, data or cache directory, and AppLog adds "/logs" below the data one. Data and
 * LocalData share one directory here, as do AppData and AppLocalData.
 */
#include "vinca/base_directory.hpp"

#include <glib.h>

namespace vinca {
namespace {

// Null and "" both count as undefined, so callers never receive an empty path; an unset special
// directory gives nullopt rather than "".
std::optional<std::string> defined(const char* directory)
{
    if (!directory || !*directory)
        return std::nullopt;
    return std::string(directory);
}

std::optional<std::string> special(GUserDirectory directory)
{
    return defined(g_get_user_special_dir(directory));
}

// Joins base, "/", identifier and rest with no normalisation: "/home/u/.local/share" with "app"
// and "/logs" gives "/home/u/.local/share/app/logs".
std::optional<std::string> below(const char* directory, std::string_view identifier, std::string_view rest = {})
{
    auto base = defined(directory);
    if (!base)
        return std::nullopt;
    return *base + "/" + std::string(identifier) + std::string(rest);
}

} // namespace

std::optional<std::string> base_directory(BaseDirectory directory, std::string_view identifier)
{
    switch (directory) {
    case BaseDirectory::Home:
        return defined(g_get_home_dir());
    case BaseDirectory::Desktop:
        return special(G_USER_DIRECTORY_DESKTOP);
    case BaseDirectory::Document:
        return special(G_USER_DIRECTORY_DOCUMENTS);
    case BaseDirectory::Download:
        return special(G_USER_DIRECTORY_DOWNLOAD);
    case BaseDirectory::Picture:
        return special(G_USER_DIRECTORY_PICTURES);
    case BaseDirectory::Audio:
        return special(G_USER_DIRECTORY_MUSIC);
    case BaseDirectory::Video:
        return special(G_USER_DIRECTORY_VIDEOS);
    case BaseDirectory::Public:
        return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    case BaseDirectory::Template:
        return special(G_USER_DIRECTORY_TEMPLATES);
    case BaseDirectory::Config:
        return defined(g_get_user_config_dir());
    case BaseDirectory::Data:
    case BaseDirectory::LocalData:
        return defined(g_get_user_data_dir());
    case BaseDirectory::Cache:
        return defined(g_get_user_cache_dir());
    case BaseDirectory::Runtime:
        // GLib falls back to the cache directory; a missing runtime directory is missing.
        return defined(g_getenv("XDG_RUNTIME_DIR"));
    case BaseDirectory::Temp:
        return defined(g_get_tmp_dir());
    case BaseDirectory::AppConfig:
        return below(g_get_user_config_dir(), identifier);
    case BaseDirectory::AppData:
    case BaseDirectory::AppLocalData:
        return below(g_get_user_data_dir(), identifier);
    case BaseDirectory::AppCache:
        return below(g_get_user_cache_dir(), identifier);
    case BaseDirectory::AppLog:
        return below(g_get_user_data_dir(), identifier, "/logs");
    }
    // Reached only for an enumerator value that none of the cases above handles, since every
    // listed case returns.
    return std::nullopt;
}

} // namespace vinca
