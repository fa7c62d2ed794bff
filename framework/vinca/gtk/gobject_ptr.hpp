/*
 * Deleters that let std::unique_ptr own a GObject reference or a GError, dropping them through
 * g_object_unref or g_error_free.
 */
#pragma once

#include <glib-object.h>

#include <memory>

namespace vinca::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject.
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

} // namespace vinca::gtk
