/*
 * Parses and serialises URLs with GLib's GUri. Parsing lowers the scheme and host and drops the
 * default http and https ports. It turns an empty http or https path into "/" and rejects an http
 * or https URL with no host. to_string rebuilds the text from the parts, and percent_decode
 * unescapes to raw bytes.
 */
#include "vinca/url.hpp"

#include <glib.h>

#include <memory>

namespace vinca {
namespace {

std::string lower(const char* text)
{
    // Lowers ASCII letters only, and turns null into the empty string, so an absent host becomes
    // "".
    std::unique_ptr<char, decltype(&g_free)> lowered(g_ascii_strdown(text ? text : "", -1), g_free);
    return lowered.get();
}

} // namespace

Result<Url> Url::parse(std::string_view text)
{
    std::string owned(text);
    GError* error = nullptr;
    // ENCODED keeps escapes as written, so serialising gives the text back.
    GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_ENCODED, &error);
    if (!uri) {
        Error failure{error->message};
        g_error_free(error);
        return failure;
    }

    Url url;
    url.scheme = lower(g_uri_get_scheme(uri));
    url.host = lower(g_uri_get_host(uri));
    // A scheme's default port is not part of the address, as in the URL Standard.
    int port = g_uri_get_port(uri);
    bool default_port = (url.scheme == "https" && port == 443) || (url.scheme == "http" && port == 80);
    // GUri reports -1 when no port was given.
    if (port != -1 && !default_port)
        url.port = port;
    url.path = g_uri_get_path(uri);
    if ((url.scheme == "http" || url.scheme == "https") && url.path.empty())
        url.path = "/";
    if (const char* query = g_uri_get_query(uri))
        url.query = query;
    if (const char* fragment = g_uri_get_fragment(uri))
        url.fragment = fragment;
    g_uri_unref(uri);

    // The check uses only the copied fields, so it can come after the GUri is released.
    if ((url.scheme == "http" || url.scheme == "https") && url.host.empty())
        return Error{"empty host in \"" + owned + "\""};
    return url;
}

std::string Url::to_string() const
{
    std::string text = scheme + ":";
    // With no host, no "//" is written. So "mailto:a@b", whose path is "a@b", comes back
    // unchanged.
    if (!host.empty()) {
        text += "//" + host;
        if (port)
            text += ":" + std::to_string(*port);
    }
    text += path;
    if (query)
        text += "?" + *query;
    if (fragment)
        text += "#" + *fragment;
    return text;
}

Result<std::string> Url::percent_decode(std::string_view text)
{
    std::string owned(text);
    GError* error = nullptr;
    // No characters are refused, and the result may hold NUL bytes, so the string is built from
    // the explicit size. Example: "%41%00" gives "A" followed by a NUL.
    GBytes* bytes = g_uri_unescape_bytes(owned.c_str(), gssize(owned.size()), nullptr, &error);
    if (!bytes) {
        Error failure{error ? error->message : "malformed escape"};
        g_clear_error(&error);
        return failure;
    }
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string decoded(data ? data : "", size);
    g_bytes_unref(bytes);
    return decoded;
}

} // namespace vinca
