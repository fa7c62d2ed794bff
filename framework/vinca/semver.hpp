#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vinca/result.hpp"

namespace vinca {

// A semantic version (major.minor.patch with optional pre-release and build
// metadata), as used for the package version.
struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
    std::string build_metadata;

    static Result<SemVer> parse(std::string_view text);
    std::string to_string() const;

    bool operator==(const SemVer&) const = default;
};

} // namespace vinca
