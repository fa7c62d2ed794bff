/*
 * Serves the "app" plug-in's commands. Six of them answer read-only facts from the application
 * context or the running executable. Two add or remove page listeners kept in the calling
 * webview's resource table. value wraps a reader that cannot fail. answering wraps a function that
 * returns a Result, so a value resolves the call and an error rejects it with its text.
 */
#include "builtin/app_plugin.hpp"

#include <filesystem>
#include <system_error>

#include "vinca/app_handle.hpp"
#include "vinca/channel.hpp"
#include "vinca/command_args.hpp"
#include "vinca/version.hpp"

namespace vinca::builtin {
namespace {

// One page listener, kept in the page's resource table so it goes with the page.
class AppEventListener final : public Resource {
public:
    AppEventListener(std::string event, Channel channel)
        : event(std::move(event))
        , channel(std::move(channel))
    {
    }

    const std::string event;
    const Channel channel;
};

// The Debian package is the one bundle this application ships, and it puts
// the program under /usr; anything else runs from a build tree.
nlohmann::json bundle_type()
{
    std::error_code error;
    // The error-code overload reports failure through error instead of throwing, so an unreadable
    // link just gives a null bundle type.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.string().starts_with("/usr/"))
        return "deb";
    return nlohmann::json(nullptr);
}

CommandHandler value(std::function<nlohmann::json(AppHandle&)> read)
{
    // The reader's JSON always resolves the call; there is no rejecting path here.
    return [read = std::move(read)](AppHandle& app, Invoke invoke) { invoke.resolver.resolve(read(app)); };
}

Result<nlohmann::json> register_listener(AppHandle& app, const Invoke& invoke)
{
    CommandArgs args("register_listener", invoke.request.body);
    VINCA_TRY(auto event, args.required<std::string>("event"));
    VINCA_TRY(auto handler, args.required<nlohmann::json>("handler"));
    // The handler argument becomes a channel back to the calling webview; a bad one is reported
    // with both the argument and command names.
    auto channel = Channel::from_argument(app, invoke.caller.webview_label, handler);
    if (!channel)
        return Error{"invalid args `handler` for command `register_listener`: " + channel.error().message};
    // The id that add returns is dropped and the answer is null; the page later names this
    // listener by its event and channel id instead.
    app.resources(invoke.caller.webview_label)
        .add(std::make_shared<AppEventListener>(std::move(event), std::move(channel).value()));
    return nlohmann::json(nullptr);
}

Result<nlohmann::json> remove_listener(AppHandle& app, const Invoke& invoke)
{
    CommandArgs args("remove_listener", invoke.request.body);
    VINCA_TRY(auto event, args.required<std::string>("event"));
    VINCA_TRY(auto channel_id, args.required<std::uint32_t>("channelId"));
    ResourceTable& table = app.resources(invoke.caller.webview_label);
    // Both the event name and the channel id must match, so one channel registered for two events
    // is removed one event at a time.
    auto rid = table.find<AppEventListener>([&](const AppEventListener& listener) {
        return listener.event == event && listener.channel.id() == channel_id;
    });
    if (!rid)
        return Error{"no listener for the event \"" + event + "\" on channel " + std::to_string(channel_id)};
    // Closing the resource removes the listener from the page's table.
    table.close(*rid);
    return nlohmann::json(nullptr);
}

CommandHandler answering(Result<nlohmann::json> (*run)(AppHandle&, const Invoke&))
{
    return [run](AppHandle& app, Invoke invoke) {
        auto result = run(app, invoke);
        if (result)
            invoke.resolver.resolve(std::move(result).value());
        else
            invoke.resolver.reject(result.error().message);
    };
}

} // namespace

// Each entry maps the command name a page invokes to its handler; only the two listener commands
// can reject.
AppPlugin::AppPlugin()
    : m_commands{
        {"name", value([](AppHandle& app) { return app.context().package_info.name; })},
        {"version", value([](AppHandle& app) { return app.context().package_info.version.to_string(); })},
        {"identifier", value([](AppHandle& app) { return app.context().config.identity.identifier; })},
        {"vinca_version", value([](AppHandle&) { return std::string(framework_version); })},
        {"bundle_type", value([](AppHandle&) { return bundle_type(); })},
        {"supports_multiple_windows", value([](AppHandle&) { return true; })},
        {"register_listener", answering(register_listener)},
        {"remove_listener", answering(remove_listener)},
    }
{
}

} // namespace vinca::builtin
