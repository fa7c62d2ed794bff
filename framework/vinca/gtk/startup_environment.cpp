#include "vinca/gtk/startup_environment.hpp"

#include <gtk/gtk.h>

#include <optional>
#include <string_view>

#include "vinca/dmabuf_guard.hpp"

namespace vinca::gtk {

void set_program_name(const std::string& identifier)
{
    // GTK takes the Wayland app_id and the WM_CLASS instance from it.
    g_set_prgname(identifier.c_str());
}

void set_program_class(const std::string& identifier)
{
    gdk_set_program_class(identifier.c_str());
}

void guard_dmabuf_renderer()
{
    // Changing the environment is safe here: no other thread reads it while
    // the platform is initialised.
    constexpr const char* variable = "WEBKIT_DISABLE_DMABUF_RENDERER";
    const char* user_value = g_getenv(variable);
    if (should_disable_dmabuf_renderer(
            std::string(nvidia_kernel_module), user_value ? std::optional<std::string_view>(user_value) : std::nullopt))
        g_setenv(variable, "1", FALSE);
}

} // namespace vinca::gtk
