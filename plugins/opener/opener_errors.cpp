/*
 * Builds the error texts the opener returns to pages. Each function joins fixed wording with the
 * inputs it is given, and launcher_error quotes every part of the command so the failing line can
 * be read back.
 */
#include "opener/opener_errors.hpp"

namespace vinca::opener {
namespace {

std::string with_suffix(std::optional<std::string_view> app)
{
    // An empty optional adds nothing, so the text ends at the url or path with no trailing "
    // with".
    return app ? " with " + std::string(*app) : std::string();
}

// A part of a command line in double quotes; quotes and backslashes inside it
// are escaped, so the line reads back unambiguously.
std::string quoted(std::string_view part)
{
    // Example: the part a"b\c becomes "a\"b\\c", quotes included.
    std::string text = "\"";
    for (char c : part) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + "\"";
}

} // namespace

Error forbidden_url_error(std::string_view url, std::optional<std::string_view> app)
{
    return Error{"Not allowed to open url " + std::string(url) + with_suffix(app)};
}

Error forbidden_path_error(std::string_view path, std::optional<std::string_view> app)
{
    return Error{"Not allowed to open path " + std::string(path) + with_suffix(app)};
}

Error launcher_error(const std::vector<std::string>& command, std::string_view status)
{
    std::string text = "Launcher";
    // Each part gets a leading space, so {"/usr/bin/open", "--", "x"} gives Launcher
    // "/usr/bin/open" "--" "x" before the status.
    for (const std::string& part : command)
        text += " " + quoted(part);
    return Error{text + " failed with " + std::string(status)};
}

Error unsupported_platform_error()
{
    return Error{"API not supported on the current platform"};
}

Error no_parent_error(std::string_view path)
{
    return Error{"Path doesn't have a parent: " + std::string(path)};
}

Error file_url_error()
{
    return Error{"Failed to convert path to file:// url"};
}

} // namespace vinca::opener
