/*
 * Builds the WebKit context that keeps cookies and local storage under the user's data and cache
 * directories, one subdirectory per identifier, both made private before WebKit sees them. The
 * cookie store is a SQLite file inside the data directory. The download hook and, when given, the
 * trusted certificate are attached last; if the certificate cannot be read, the context is
 * released and only the error returns, so a caller gets either a finished context or none.
 */
#include "vinca/gtk/gtk_web_context.hpp"

#include "vinca/gtk/file_mode_mask.hpp"
#include "vinca/host_answers.hpp"
#include "vinca/private_directory.hpp"

namespace vinca::gtk {
namespace {

// GLib joins the parts with the platform's separator; the result is copied so GLib's buffer can be
// freed. Example: base "/home/u/.local/share" and name "app" give "/home/u/.local/share/app".
std::string in_directory(const char* base, const std::string& name)
{
    char* path = g_build_filename(base, name.c_str(), nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

Result<void> trust_certificate(WebKitWebContext* context, const TrustedCertificate& certificate)
{
    GError* error = nullptr;
    GTlsCertificate* tls = g_tls_certificate_new_from_file(certificate.pem_path.c_str(), &error);
    if (!tls) {
        // The message is copied into the Error before the GError that holds it is freed.
        Error failure{"cannot read the certificate " + certificate.pem_path + ": " + error->message};
        g_error_free(error);
        return failure;
    }
    // The exception covers this one host only.
    webkit_web_context_allow_tls_certificate_for_host(context, tls, certificate.host.c_str());
    g_object_unref(tls);
    return {};
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    switch (answer_download()) {
    case DownloadAnswer::Cancel:
        // Cancelled before a destination is chosen, so no file is ever created.
        webkit_download_cancel(download);
        break;
    }
}

} // namespace

Result<WebKitWebContext*> create_web_context(
    const std::string& identifier, const std::optional<TrustedCertificate>& trusted_certificate)
{
    // Cookies and local storage persist per application, so the site stays
    // signed in across restarts; WebKitGTK keeps cookies in memory otherwise.
    // They hold the session: no other user may read them.
    std::string data_directory = in_directory(g_get_user_data_dir(), identifier);
    std::string cache_directory = in_directory(g_get_user_cache_dir(), identifier);
    // Comes before any directory or cookie file is created here.
    make_new_files_private();
    for (const std::string& directory : {data_directory, cache_directory}) {
        // The first failure returns at once; the cache directory is not attempted if the data
        // directory fails.
        if (auto ready = ensure_private_directory(directory); !ready)
            return ready.error();
    }
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
        "base-data-directory", data_directory.c_str(), "base-cache-directory", cache_directory.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(data_manager);
    // Example: data directory "/home/u/.local/share/app" gives
    // "/home/u/.local/share/app/cookies.sqlite".
    webkit_cookie_manager_set_persistent_storage(cookies,
        in_directory(data_directory.c_str(), "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    // Dropped only after the cookie manager has been set up; the context keeps the manager alive
    // from here on.
    g_object_unref(data_manager);
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
    if (trusted_certificate) {
        if (auto trusted = trust_certificate(context, *trusted_certificate); !trusted) {
            // Releases the context made above, since the caller receives only the error.
            g_object_unref(context);
            return trusted.error();
        }
    }
    return context;
}

} // namespace vinca::gtk
