/*
 * Classifies a page address as local or remote. PageOrigins keeps a small cache of recent answers
 * in front of decide_page_origin.
 */
#include "vinca/page_origin.hpp"

#include <algorithm>

#include "vinca/url.hpp"

namespace vinca {

PageOrigin decide_page_origin(std::string_view page_url, const LocalOriginRules& rules)
{
    auto page = Url::parse(page_url);
    if (!page)
        return PageOrigin::remote(std::string(page_url));

    const Url& local = rules.local_base;
    // The local scheme matches on scheme and host only, while the front end's address below must
    // also match on port.
    if (page.value().scheme == local.scheme && page.value().host == local.host)
        return PageOrigin::local();

    const Url& base = rules.frontend_url ? *rules.frontend_url : rules.local_base;
    if (page.value().scheme == base.scheme && page.value().host == base.host && page.value().port == base.port)
        return PageOrigin::local();

    if (std::find(rules.app_schemes.begin(), rules.app_schemes.end(), page.value().scheme) != rules.app_schemes.end())
        return PageOrigin::local();
    return PageOrigin::remote(std::string(page_url));
}

PageOrigin PageOrigins::of(std::string_view page_url)
{
    if (page_url.size() > longest_remembered)
        return decide_page_origin(page_url, m_rules);
    for (const auto& [address, origin] : m_recent) {
        if (address == page_url)
            return origin;
    }
    // Eviction follows insertion order: a hit does not move its entry, so the oldest decided
    // address goes first once four are held.
    if (m_recent.size() == remembered)
        m_recent.erase(m_recent.begin());
    m_recent.emplace_back(page_url, decide_page_origin(page_url, m_rules));
    return m_recent.back().second;
}

} // namespace vinca
