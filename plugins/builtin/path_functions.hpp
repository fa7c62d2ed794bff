#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vinca::builtin {

// POSIX path arithmetic on text alone, as pages know it from Node's "path"
// module: nothing here looks at the file system.

// Removes "." and empty segments and folds ".." into its parent; keeps a
// leading "/" and a trailing one; the empty path is ".".
std::string normalize_path(std::string_view path);

// The parts joined with "/" and normalised; no parts, or only empty ones, give ".".
std::string join_paths(const std::vector<std::string>& parts);

// The parts taken right to left until one is absolute, on top of `base` (an
// absolute directory, the working one) when none is; normalised, without a
// trailing "/".
std::string resolve_paths(const std::vector<std::string>& parts, std::string_view base);

std::string path_dirname(std::string_view path);

// The last segment, trailing slashes ignored, with `suffix` cut off when it
// ends the segment without being all of it.
std::string path_basename(std::string_view path, std::string_view suffix = {});

// The last segment from its last ".", unless that dot starts the segment:
// "a.txt" gives ".txt", ".profile" and "a" give "".
std::string path_extname(std::string_view path);

bool path_is_absolute(std::string_view path);

} // namespace vinca::builtin
