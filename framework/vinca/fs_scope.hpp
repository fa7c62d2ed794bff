#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vinca/pattern.hpp"
#include "vinca/result.hpp"

namespace vinca {

// The files a command may reach: a path is inside when an allowed pattern
// matches it and no denied pattern does. Patterns are wildcard patterns over
// whole absolute paths ("/home/ada/notes/*" reaches everything below notes,
// and "*" crosses "/"). The path checked is made absolute and resolved first,
// so that neither ".." nor a symbolic link leads out of the scope.
class FsScope {
public:
    // Fails with the text of the first pattern that does not compile.
    static Result<FsScope> create(
        const std::vector<std::string>& allowed, const std::vector<std::string>& denied, LeadingDot leading_dot);

    bool contains(std::string_view path) const;

private:
    FsScope() = default;

    std::vector<Pattern> m_allowed;
    std::vector<Pattern> m_denied;
    LeadingDot m_leading_dot = LeadingDot::Literal;
};

} // namespace vinca
