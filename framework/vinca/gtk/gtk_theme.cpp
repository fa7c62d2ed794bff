/*
 * Decides light or dark from the GTK_THEME environment variable when it is set and non-empty.
 * Otherwise it uses the settings' prefer-dark flag or a theme name that ends in a dark variant.
 */
#include "vinca/gtk/gtk_theme.hpp"

#include <string_view>

namespace vinca::gtk {
namespace {

// "Adwaita-dark", "Yaru-Dark" or the variant form "Adwaita:dark".
bool names_dark_variant(const char* theme)
{
    if (!theme)
        return false;
    // Lowered first so "ADWAITA-DARK" matches as well; a plain "Adwaita" gives light.
    char* folded = g_ascii_strdown(theme, -1);
    std::string_view name(folded);
    bool dark = name.ends_with("-dark") || name.ends_with(":dark");
    g_free(folded);
    return dark;
}

} // namespace

Theme current_theme(GtkSettings* settings)
{
    if (const char* forced = g_getenv("GTK_THEME"); forced && *forced)
        return names_dark_variant(forced) ? Theme::Dark : Theme::Light;
    gboolean prefer_dark = FALSE;
    char* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
    bool dark = prefer_dark || names_dark_variant(name);
    g_free(name);
    return dark ? Theme::Dark : Theme::Light;
}

} // namespace vinca::gtk
