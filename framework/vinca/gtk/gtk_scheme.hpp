#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "vinca/gtk/main_loop.hpp"
#include "vinca/platform.hpp"

namespace vinca::gtk {

// A custom scheme as the backend keeps it, for the life of the backend.
struct RegisteredScheme {
    SchemeHandler handler;
    SchemeOptions options;
    AliveFlag alive; // false once the backend is gone: late answers are dropped
};

// Has the engine send the scheme's requests to its handler: each one is
// screened on its head, its body read without blocking, and finished on the
// main thread whichever thread answers.
void register_scheme_with_engine(WebKitWebContext* context, const std::string& name, RegisteredScheme* scheme);

} // namespace vinca::gtk
