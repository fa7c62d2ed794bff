/*
 * Serves the embedded front end by parsing the request address, looking its path up in the asset
 * table and returning the asset's bytes and MIME type.
 */
#include "vinca/local_scheme.hpp"

#include "vinca/url.hpp"

namespace vinca {

SchemeResponse serve_local_scheme(
    const AssetTable& assets, const SecuritySettings& security, const SchemeRequest& request)
{
    auto url = Url::parse(request.uri);
    if (!url)
        return {400, "text/plain", {}, "bad request address: " + url.error().message};

    auto asset = assets.resolve(url.value().path);
    // A path the table cannot resolve becomes a 500 that carries the table's message, not a 404.
    if (!asset)
        return {500, "text/plain", {}, asset.error().message};
    SchemeResponse response{200, asset.value().mime_type, {}, std::move(asset.value().bytes)};
    if (security.content_security_policy)
        response.headers.emplace_back("Content-Security-Policy", *security.content_security_policy);
    return response;
}

} // namespace vinca
