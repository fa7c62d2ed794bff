// The floor for the start-up and memory benchmarks: a bare WebKitGTK window
// that loads one address, with no framework around it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv)
{
    // The address is required; an optional second argument names a PEM certificate file.
    if (argc < 2) {
        g_printerr("usage: bare_window <address> [certificate.pem]\n");
        return 2;
    }
    gtk_init(&argc, &argv);

    WebKitWebContext* context = webkit_web_context_get_default();
    // With a certificate, WebKit is told to accept that certificate for the address's host, so the
    // page loads instead of failing the TLS check; the local certificate reference is released
    // once it is registered.
    if (argc > 2) {
        GError* error = nullptr;
        GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[2], &error);
        if (!certificate) {
            g_printerr("bare_window: %s\n", error->message);
            return 1;
        }
        GUri* uri = g_uri_parse(argv[1], G_URI_FLAGS_NONE, nullptr);
        webkit_web_context_allow_tls_certificate_for_host(context, certificate, uri ? g_uri_get_host(uri) : "");
        if (uri)
            g_uri_unref(uri);
        g_object_unref(certificate);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    GtkWidget* webview = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), webview);
    // Closing the window ends gtk_main, so the program then returns 0.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(webview), argv[1]);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
