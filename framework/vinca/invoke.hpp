#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "vinca/invoke_resolver.hpp"
#include "vinca/page_origin.hpp"
#include "vinca/permission_set.hpp"

namespace vinca {

class AppHandle;

using Bytes = std::vector<std::uint8_t>;

// The arguments of a call: JSON, or raw bytes for an ArrayBuffer, typed array
// or list of byte values.
using InvokeBody = std::variant<nlohmann::json, Bytes>;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One call from a page, as read from the scheme request or the message.
struct InvokeRequest {
    std::string cmd; // the full command name, e.g. "plugin:opener|open_url"
    std::uint32_t callback = 0; // id of the page's success callback
    std::uint32_t error = 0; // id of the page's failure callback
    InvokeBody body = nlohmann::json();
    HeaderList headers; // request headers (scheme) or the options' headers (message)
    std::string invoke_key;
    // The origin (scheme) or address (message) of the document that sent the
    // call, as the engine knows it, not as the page says.
    std::string sender;

    // The first header of that name, compared without regard to case.
    std::optional<std::string_view> header(std::string_view name) const;
};

// Who made a call.
struct InvokeCaller {
    std::string window_label;
    std::string webview_label;
    PageOrigin origin;
};

// The scopes an admitted command is checked against.
struct CommandScopes {
    Scope global; // the plug-in's global scope
    std::vector<Scope> command; // the scopes named by the admitting grants
};

// One admitted call, handed to its command's handler.
struct Invoke {
    InvokeRequest request;
    InvokeCaller caller;
    CommandScopes scopes;
    InvokeResolver resolver;
};

// Runs one command on the main thread. A handler that blocks or takes long
// moves its work to the application's runtime and answers from there; the
// resolver may be used from any thread.
using CommandHandler = std::function<void(AppHandle&, Invoke)>;

// A plug-in's commands by their names ("open_url").
using CommandTable = std::map<std::string, CommandHandler, std::less<>>;

} // namespace vinca
