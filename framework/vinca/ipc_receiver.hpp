#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vinca/invoke.hpp"
#include "vinca/invoke_key.hpp"
#include "vinca/page_origin.hpp"
#include "vinca/permission_set.hpp"
#include "vinca/platform.hpp"

namespace vinca {

class AppHandle;

// The native half of the bridge: reads page calls from the "ipc" scheme and
// the "ipc" message handler, checks their invoke key and their admission by
// the permission set, and hands them to their command; the answer goes back
// the way the call came. Everything here runs on the main thread.
//
// A call is judged by the document that sent it, as the engine reports it
// (the Origin header, or the address the bridge's private world read), and
// by the document the window shows: a local grant needs both to be local, so
// a page that navigates away while its calls are in flight gains nothing.
class IpcReceiver {
public:
    IpcReceiver(AppHandle& app, InvokeKey key, PermissionSet permissions, LocalOriginRules origins);

    const InvokeKey& invoke_key() const { return m_key; }

    // Whether the page at this address is one of the application's own.
    PageOrigin origin_of(std::string_view address) { return m_origins.of(address); }

    // Before the body is read: an answer for requests that go no further,
    // the empty refusal for a wrong key among them.
    std::optional<SchemeResponse> screen_scheme_request(const SchemeRequest& head);
    void on_scheme_request(const SchemeRequest& request, SchemeResponder respond);
    void on_message(
        const std::string& window_label, std::string_view committed_url, std::string_view message, MessageReply reply);

private:
    void dispatch(InvokeRequest request, InvokeCaller caller, InvokeResolver resolver);
    InvokeCaller caller(const std::string& label, std::string_view sender, std::string_view committed_url);
    void report_wrong_key();

    AppHandle& m_app;
    InvokeKey m_key;
    PageOrigins m_origins;

    // A page can send wrong keys as fast as it likes: one line a second at most.
    std::chrono::steady_clock::time_point m_last_wrong_key_report;
    size_t m_unreported_wrong_keys = 0;

    // The set never changes after start-up; the lock is held for one lookup
    // at a time and released before the command runs.
    mutable std::mutex m_permissions_mutex;
    PermissionSet m_permissions;
};

} // namespace vinca
