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
    if (page.value().scheme == local.scheme && page.value().host == local.host)
        return PageOrigin::local();

    const Url& base = rules.frontend_url ? *rules.frontend_url : rules.local_base;
    if (page.value().scheme == base.scheme && page.value().host == base.host && page.value().port == base.port)
        return PageOrigin::local();

    if (std::find(rules.app_schemes.begin(), rules.app_schemes.end(), page.value().scheme) != rules.app_schemes.end())
        return PageOrigin::local();
    return PageOrigin::remote(std::string(page_url));
}

} // namespace vinca
