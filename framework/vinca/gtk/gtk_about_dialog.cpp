#include "vinca/gtk/gtk_about_dialog.hpp"

namespace vinca::gtk {

GtkWidget* make_about_dialog(const AboutMetadata& about)
{
    GtkAboutDialog* dialog = GTK_ABOUT_DIALOG(gtk_about_dialog_new());
    if (about.name)
        gtk_about_dialog_set_program_name(dialog, about.name->c_str());
    if (about.version)
        gtk_about_dialog_set_version(dialog, about.version->c_str());
    if (about.copyright)
        gtk_about_dialog_set_copyright(dialog, about.copyright->c_str());
    // Any response, including closing the window, destroys the dialog; the unary + turns the
    // captureless lambda into a function pointer for G_CALLBACK.
    g_signal_connect(dialog, "response",
        G_CALLBACK(+[](GtkDialog* answered, gint, gpointer) { gtk_widget_destroy(GTK_WIDGET(answered)); }), nullptr);
    return GTK_WIDGET(dialog);
}

} // namespace vinca::gtk
