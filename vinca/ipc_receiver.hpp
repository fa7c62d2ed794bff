#pragma once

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

class App;

// The native half of the bridge: reads page calls from the "ipc" scheme and
// the "ipc" message handler, checks their invoke key and their admission by
// the permission set, and hands them to their command; the answer goes back
// the way the call came. Everything here runs on the main thread.
class IpcReceiver {
public:
    IpcReceiver(App& app, InvokeKey key, PermissionSet permissions, LocalOriginRules origins);

    const InvokeKey& invoke_key() const { return m_key; }

    void on_scheme_request(const SchemeRequest& request, SchemeResponder respond);
    void on_message(const std::string& window_label, std::string_view page_url, std::string_view message);

private:
    void dispatch(InvokeRequest request, InvokeCaller caller, InvokeResolver resolver);
    InvokeCaller caller(const std::string& label, std::string_view page_url) const;
    InvokeResolver message_resolver(
        const std::string& window_label, const std::string& command, std::uint32_t callback, std::uint32_t error);
    void refuse_key() const;

    App& m_app;
    InvokeKey m_key;
    LocalOriginRules m_origins;

    // The set never changes after start-up; the lock is held for one lookup
    // at a time and released before the command runs.
    mutable std::mutex m_permissions_mutex;
    PermissionSet m_permissions;
};

} // namespace vinca
