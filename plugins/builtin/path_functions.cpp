/*
 * Pure string arithmetic on "/"-separated paths: normalize_path is the core, join_paths and
 * resolve_paths build a path and hand it to it, and the name functions first trim trailing
 * slashes.
 */
#include "builtin/path_functions.hpp"

namespace vinca::builtin {
namespace {

// Every slash splits, so empty segments stay; the <= lets a trailing slash give a last empty
// segment, for example "/a//b/" gives "", "a", "", "b", "".
std::vector<std::string_view> segments(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The path without the slashes that end it, "/" staying "/".
std::string_view without_trailing_slashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::string normalize_path(std::string_view path)
{
    if (path.empty())
        return ".";
    bool absolute = path.front() == '/';
    bool trailing = path.back() == '/';
    std::vector<std::string_view> kept;
    for (std::string_view part : segments(path)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." removes the segment before it; at the root of an absolute path it is dropped,
            // in a relative path it is kept: "a/../../b" gives "../b" and "/../x" gives "/x".
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(part);
            continue;
        }
        kept.push_back(part);
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            result += '/';
        result += kept[i];
    }
    if (result.empty())
        return trailing ? "./" : ".";
    if (trailing && result != "/")
        result += '/';
    return result;
}

std::string join_paths(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += '/';
        joined += part;
    }
    return normalize_path(joined);
}

std::string resolve_paths(const std::vector<std::string>& parts, std::string_view base)
{
    std::string resolved;
    // Scanning from the right stops as soon as the built path is absolute: ["/a", "b", "/c", "d"]
    // gives "d", then "/c/d", and "/a" and "b" are never used.
    for (auto part = parts.rbegin(); part != parts.rend() && !path_is_absolute(resolved); ++part) {
        if (part->empty())
            continue;
        resolved = resolved.empty() ? *part : *part + "/" + resolved;
    }
    if (!path_is_absolute(resolved))
        resolved = resolved.empty() ? std::string(base) : std::string(base) + "/" + resolved;
    // The trailing slash is cut after normalising, so "/" stays "/".
    return std::string(without_trailing_slashes(normalize_path(resolved)));
}

std::string path_dirname(std::string_view path)
{
    if (path.empty())
        return ".";
    std::string_view trimmed = without_trailing_slashes(path);
    size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // "/a/b/" trims to "/a/b" and gives "/a"; "/a" leaves an empty parent and gives "/"; a name
    // without a slash gives ".".
    std::string_view parent = without_trailing_slashes(trimmed.substr(0, slash));
    return parent.empty() ? "/" : std::string(parent);
}

std::string path_basename(std::string_view path, std::string_view suffix)
{
    std::string_view trimmed = without_trailing_slashes(path);
    if (trimmed == "/")
        return "";
    // When there is no slash, npos + 1 wraps to 0 and the whole trimmed path is the name.
    std::string_view name = trimmed.substr(trimmed.rfind('/') + 1);
    // The suffix is cut only when it is shorter than the name: ("a.txt", ".txt") gives "a",
    // (".txt", ".txt") stays ".txt".
    if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix))
        name.remove_suffix(suffix.size());
    return std::string(name);
}

std::string path_extname(std::string_view path)
{
    std::string name = path_basename(path);
    size_t dot = name.rfind('.');
    // ".." is excluded by name because its last dot is not at position 0.
    if (dot == std::string::npos || dot == 0 || name == "..")
        return "";
    return name.substr(dot);
}

bool path_is_absolute(std::string_view path)
{
    return path.starts_with('/');
}

} // namespace vinca::builtin
