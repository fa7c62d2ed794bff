/*
 * Expands a leading $NAME in a path by looking the name up in a fixed table of twenty variables
 * and asking the caller's lookup for that directory.
 */
#include "vinca/path_variables.hpp"

#include <array>
#include <utility>

namespace vinca {
namespace {

constexpr std::array<std::pair<std::string_view, BaseDirectory>, 20> variables{{
    {"HOME", BaseDirectory::Home},
    {"DESKTOP", BaseDirectory::Desktop},
    {"DOCUMENT", BaseDirectory::Document},
    {"DOWNLOAD", BaseDirectory::Download},
    {"PICTURE", BaseDirectory::Picture},
    {"AUDIO", BaseDirectory::Audio},
    {"VIDEO", BaseDirectory::Video},
    {"PUBLIC", BaseDirectory::Public},
    {"TEMPLATE", BaseDirectory::Template},
    {"CONFIG", BaseDirectory::Config},
    {"DATA", BaseDirectory::Data},
    {"LOCALDATA", BaseDirectory::LocalData},
    {"CACHE", BaseDirectory::Cache},
    {"RUNTIME", BaseDirectory::Runtime},
    {"TEMP", BaseDirectory::Temp},
    {"APPCONFIG", BaseDirectory::AppConfig},
    {"APPDATA", BaseDirectory::AppData},
    {"APPLOCALDATA", BaseDirectory::AppLocalData},
    {"APPCACHE", BaseDirectory::AppCache},
    {"APPLOG", BaseDirectory::AppLog},
}};

} // namespace

Result<std::optional<std::string>> resolve_path_variables(std::string_view path, const DirectoryLookup& lookup)
{
    if (!path.starts_with('$'))
        return std::optional<std::string>(std::string(path));
    size_t name_end = path.find('/');
    // The name runs from after "$" to the first "/" or the end, and rest keeps that "/". For
    // example, "$HOME/notes" gives the name "HOME" and the rest "/notes", and "$HOME" gives an
    // empty rest.
    std::string_view name = path.substr(1, name_end == std::string_view::npos ? std::string_view::npos : name_end - 1);
    std::string_view rest = name_end == std::string_view::npos ? std::string_view() : path.substr(name_end);
    for (const auto& [variable, directory] : variables) {
        if (variable != name)
            continue;
        auto base = lookup(directory);
        // A directory the lookup leaves undefined is a success holding nullopt, which is distinct
        // from the error for an unknown name.
        if (!base)
            return std::optional<std::string>();
        // With a lookup giving "/d" for AppData, "$APPDATA/x" becomes "/d/x", and no separator is
        // added or removed.
        return std::optional<std::string>(*base + std::string(rest));
    }
    // Names must match exactly, so a bare "$" or a lower-case "$home" reaches this error.
    return Error{"unknown path variable $" + std::string(name) + " in \"" + std::string(path) + "\""};
}

} // namespace vinca
