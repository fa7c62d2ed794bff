/*
 * Compiles lists of allowed and denied path patterns and tests whether a path lies inside the
 * scope. create fails as a whole when any pattern fails to compile. contains first turns the path
 * absolute and resolves it, then requires a match among allowed patterns and none among denied
 * ones, all matched under the leading-dot setting kept at creation.
 */
#include "vinca/fs_scope.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vinca {
namespace {

Result<std::vector<Pattern>> compile_all(const std::vector<std::string>& texts)
{
    std::vector<Pattern> patterns;
    for (const std::string& text : texts) {
        VINCA_TRY(auto pattern, Pattern::compile(text));
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

} // namespace

Result<FsScope> FsScope::create(
    const std::vector<std::string>& allowed, const std::vector<std::string>& denied, LeadingDot leading_dot)
{
    // The first pattern that fails to compile ends creation, and its error is the one returned.
    VINCA_TRY(auto allowed_patterns, compile_all(allowed));
    VINCA_TRY(auto denied_patterns, compile_all(denied));
    FsScope scope;
    scope.m_allowed = std::move(allowed_patterns);
    scope.m_denied = std::move(denied_patterns);
    scope.m_leading_dot = leading_dot;
    return scope;
}

bool FsScope::contains(std::string_view path) const
{
    // An empty path is never contained, and neither is one whose resolution reports an error.
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error)
        return false;
    // Resolves the part that exists and removes "." and ".." from the rest.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    if (error)
        return false;
    std::string text = resolved.string();
    auto matches = [&](const Pattern& pattern) { return pattern.matches(text, m_leading_dot); };
    // An empty allowed list contains nothing; a deny match overrides every allow match.
    return std::any_of(m_allowed.begin(), m_allowed.end(), matches)
        && std::none_of(m_denied.begin(), m_denied.end(), matches);
}

} // namespace vinca
