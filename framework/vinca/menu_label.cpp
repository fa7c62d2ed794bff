#include "vinca/menu_label.hpp"

namespace vinca {
namespace {

// Walks a stored label, calling on_marker for a mnemonic marker and on_char
// for every character that is shown.
template <typename Marker, typename Char> void walk_label(std::string_view stored, Marker on_marker, Char on_char)
{
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '&') {
            on_char(stored[i]);
        } else if (i + 1 < stored.size() && stored[i + 1] == '&') {
            on_char('&');
            ++i;
        } else if (i + 1 < stored.size()) {
            on_marker(); // a trailing "&" marks nothing and is dropped
        }
    }
}

} // namespace

std::string display_label(std::string_view stored)
{
    std::string shown;
    walk_label(
        stored, [] {}, [&](char c) { shown += c; });
    return shown;
}

std::string underscore_mnemonics(std::string_view stored)
{
    std::string converted;
    walk_label(
        stored, [&] { converted += '_'; },
        [&](char c) {
            if (c == '_')
                converted += '_';
            converted += c;
        });
    return converted;
}

std::string escape_mnemonics(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    return escaped;
}

} // namespace vinca
