#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>
#include <string>

namespace vinca::gtk {

using BodyDone = std::function<void(std::string body, bool too_large)>;

// Reads a scheme request's body, up to limit bytes, without blocking the main
// thread, and calls done once on the main thread with it (empty and too_large
// when it is longer).
void read_scheme_body(WebKitURISchemeRequest* request, size_t limit, BodyDone done);

} // namespace vinca::gtk
