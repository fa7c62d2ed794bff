#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vinca/url.hpp"

namespace vinca {

// Where a calling page comes from: the application's own local pages, or
// anywhere else (the page's address is kept for remote grants).
struct PageOrigin {
    enum class Kind { Local, Remote };
    Kind kind = Kind::Remote;
    std::string url; // the page's address, for remote pages

    static PageOrigin local() { return {Kind::Local, {}}; }
    static PageOrigin remote(std::string url) { return {Kind::Remote, std::move(url)}; }
    bool operator==(const PageOrigin&) const = default;
};

// What makes a page local, parsed once.
struct LocalOriginRules {
    Url local_base; // the local scheme's address, "vinca://localhost"
    std::optional<Url> frontend_url; // when the front end is an address, not a directory
    std::span<const std::string> app_schemes; // custom schemes the application registered
};

// Decides anew, for every call, whether the page at this address is local:
// its scheme and host are the local base's; or it shares scheme, host and port
// with the front end's address (the local base when the front end is a
// directory); or its scheme is one the application registered. Anything else,
// an address that does not parse included, is remote.
PageOrigin decide_page_origin(std::string_view page_url, const LocalOriginRules& rules);

// decide_page_origin, remembering the last few addresses it decided: a page's
// calls come from the one address of its document, and reading that address
// anew for every call was a measurable share of a round trip. The rules
// never change, so a remembered answer is the answer. Long addresses are
// decided anew each time, so that no page makes it keep large copies of its
// own. Not thread-safe.
class PageOrigins {
public:
    explicit PageOrigins(LocalOriginRules rules)
        : m_rules(std::move(rules))
    {
    }

    PageOrigin of(std::string_view page_url);

private:
    static constexpr size_t remembered = 4;
    static constexpr size_t longest_remembered = 2048;
    LocalOriginRules m_rules;
    std::vector<std::pair<std::string, PageOrigin>> m_recent; // the newest last
};

} // namespace vinca
