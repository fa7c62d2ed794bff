/*
 * Parses version text by peeling off build metadata after the first '+', then the pre-release
 * after the first '-' before it, and reading what remains as three decimal numbers; to_string
 * writes the fields back in the same shape. The first check that fails decides the error.
 */
#include "vinca/semver.hpp"

#include <algorithm>
#include <charconv>

namespace vinca {
namespace {

bool is_identifier_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-]; numeric ones in a
// pre-release may not have leading zeros.
bool valid_identifiers(std::string_view text, bool numeric_without_leading_zero)
{
    if (text.empty())
        return false;
    size_t start = 0;
    while (true) {
        size_t end = text.find('.', start);
        std::string_view part
            = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty part, from a leading, trailing or doubled dot, fails: in "a..b" the second part
        // is empty.
        if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char))
            return false;
        bool numeric = std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (numeric_without_leading_zero && numeric && part.size() > 1 && part[0] == '0')
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

Result<std::uint64_t> parse_number(std::string_view text, std::string_view what)
{
    if (text.empty())
        return Error{"empty " + std::string(what) + " version number"};
    // Only a lone zero may start with '0': "0" passes, "01" fails.
    if (text.size() > 1 && text[0] == '0')
        return Error{"invalid leading zero in " + std::string(what) + " version number"};
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign and reports out of range above 2^64-1, so "1a", "-1" and
    // "99999999999999999999" all fail.
    if (ec != std::errc() || end != text.data() + text.size())
        return Error{"invalid " + std::string(what) + " version number \"" + std::string(text) + "\""};
    return value;
}

} // namespace

Result<SemVer> SemVer::parse(std::string_view text)
{
    SemVer version;
    std::string_view core = text;
    if (auto plus = core.find('+'); plus != std::string_view::npos) {
        version.build_metadata = std::string(core.substr(plus + 1));
        if (!valid_identifiers(version.build_metadata, false))
            return Error{"invalid build metadata in \"" + std::string(text) + "\""};
        core = core.substr(0, plus);
    }
    // Searched only before the '+', so a '-' in build metadata is not taken for a pre-release;
    // "1.0.0-rc-1" gives the pre-release "rc-1".
    if (auto dash = core.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(core.substr(dash + 1));
        if (!valid_identifiers(version.pre_release, true))
            return Error{"invalid pre-release in \"" + std::string(text) + "\""};
        core = core.substr(0, dash);
    }

    std::string_view names[] = {"major", "minor", "patch"};
    std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3; ++i) {
        size_t dot = core.find('.');
        if ((i < 2) != (dot != std::string_view::npos))
            return Error{"expected major.minor.patch in \"" + std::string(text) + "\""};
        VINCA_TRY(auto number, parse_number(core.substr(0, dot), names[i]));
        *fields[i] = number;
        core = dot == std::string_view::npos ? std::string_view() : core.substr(dot + 1);
    }
    return version;
}

std::string SemVer::to_string() const
{
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // An empty string means absent; parse never stores an empty part, since valid_identifiers
    // rejects empty text.
    if (!pre_release.empty())
        text += "-" + pre_release;
    if (!build_metadata.empty())
        text += "+" + build_metadata;
    return text;
}

} // namespace vinca
