#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "vinca/platform.hpp"
#include "vinca/result.hpp"

namespace vinca::gtk {

// The one web context every window shares: cookies and local storage kept per
// application in private directories, downloads refused, and, in test builds,
// one certificate trusted for one host. The caller owns the reference.
Result<WebKitWebContext*> create_web_context(
    const std::string& identifier, const std::optional<TrustedCertificate>& trusted_certificate);

} // namespace vinca::gtk
