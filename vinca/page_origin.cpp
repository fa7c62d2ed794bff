/*
 * Decides whether a page address counts as the application's own (local) or as remote, by
 * comparing it with the local base, the frontend URL and the application schemes in turn.
 */
#include "vinca/page_origin.hpp"

#include <algorithm>

#include "vinca/url.hpp"

namespace vinca {

PageOrigin decide_page_origin(std::string_view page_url, const LocalOriginRules& rules)
{
    auto page = Url::parse(page_url);
    // An address that cannot be parsed is treated as remote.
    if (!page)
        return PageOrigin::remote(std::string(page_url));

    // The local base is compared on scheme and host only, so any port on it is local.
    if (auto local = Url::parse(rules.local_base)) {
        if (page.value().scheme == local.value().scheme && page.value().host == local.value().host)
            return PageOrigin::local();
    }

    // When there is no frontend URL the local base is used again, this time with the port required
    // to match.
    if (auto base = Url::parse(rules.frontend_url.value_or(rules.local_base))) {
        if (page.value().scheme == base.value().scheme && page.value().host == base.value().host
            && page.value().port == base.value().port)
            return PageOrigin::local();
    }

    // Any page served on one of the application's schemes is local.
    if (std::find(rules.app_schemes.begin(), rules.app_schemes.end(), page.value().scheme) != rules.app_schemes.end())
        return PageOrigin::local();
    return PageOrigin::remote(std::string(page_url));
}

} // namespace vinca
