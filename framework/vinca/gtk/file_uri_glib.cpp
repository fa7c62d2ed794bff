/*
 * Turns a local path into a file URI with GLib, which rejects relative paths; the failure's
 * message becomes the Error.
 */
#include "vinca/file_uri.hpp"

#include <glib.h>

#include <memory>

#include "vinca/gtk/gobject_ptr.hpp"

namespace vinca {

Result<std::string> file_uri_from_path(const std::string& path)
{
    GError* raw_error = nullptr;
    std::unique_ptr<char, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, &raw_error), g_free);
    if (!uri)
        return Error{gtk::GErrorPtr(raw_error)->message};
    return std::string(uri.get());
}

} // namespace vinca
