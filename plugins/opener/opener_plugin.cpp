/*
 * Registers the opener's three commands and runs them. Each call's arguments are parsed on the
 * invoking thread, and the rest of the work moves to a blocking runtime task. That task reads
 * scope entries from the call's scope values, checks the target against them, builds the launcher
 * command and waits for the child process or the file manager. initialize() stores settings and
 * replaces the directory lookup used to resolve path variables. on_exit() triggers the stop source
 * whose token every wait receives. The command lambdas capture this, so the plug-in has to stay
 * alive while any task runs.
 */
#include "opener/opener_plugin.hpp"

#include <filesystem>
#include <system_error>

#include "opener/opener_errors.hpp"
#include "opener/opener_js.hpp"
#include "opener/scope_check.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/base_directory.hpp"
#include "vinca/command_args.hpp"
#include "vinca/file_manager.hpp"
#include "vinca/file_uri.hpp"
#include "vinca/process.hpp"

namespace vinca::opener {
namespace {

// The view points into the optional's string, so it must not outlive text.
std::optional<std::string_view> view(const std::optional<std::string>& text)
{
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

struct ScopeEntries {
    std::vector<ScopeEntry> allowed;
    std::vector<ScopeEntry> denied;
};

// If either list fails to read, the call fails; allowed is read first, so its error is the one
// reported when both are bad.
Result<ScopeEntries> read_scope(const ScopeValues& scope, const DirectoryLookup& directories)
{
    VINCA_TRY(auto allowed, read_scope_entries(scope.allowed, directories));
    VINCA_TRY(auto denied, read_scope_entries(scope.denied, directories));
    return ScopeEntries{std::move(allowed), std::move(denied)};
}

// The command's own scope values first, then the plug-in's global ones.
ScopeValues scope_values(const CommandScopes& scopes)
{
    ScopeValues values;
    for (const Scope& scope : scopes.command) {
        values.allowed.insert(values.allowed.end(), scope.allow.begin(), scope.allow.end());
        values.denied.insert(values.denied.end(), scope.deny.begin(), scope.deny.end());
    }
    values.allowed.insert(values.allowed.end(), scopes.global.allow.begin(), scopes.global.allow.end());
    values.denied.insert(values.denied.end(), scopes.global.deny.begin(), scopes.global.deny.end());
    return values;
}

// Reads a call's arguments on the main thread, then runs the command on a
// thread for blocking work: it waits for a child process or the file manager.
template <typename Args>
CommandHandler blocking_command(std::string_view command, Result<Args> (*read)(const CommandArgs&),
    std::function<Result<void>(const Args&, const ScopeValues&)> run)
{
    // The command name is copied into a string, so the handler does not keep the caller's
    // string_view.
    return [command = std::string(command), read, run = std::move(run)](AppHandle& app, Invoke invoke) {
        // Parsing happens here, before spawning, so a malformed body is rejected without starting
        // a task.
        auto args = read(CommandArgs(command, invoke.request.body));
        if (!args) {
            invoke.resolver.reject(args.error().message);
            return;
        }
        app.runtime().spawn_blocking(
            [run, args = std::move(args).value(), scope = scope_values(invoke.scopes), resolver = invoke.resolver] {
                // Success resolves with null, and any failure rejects with its message text.
                if (auto done = run(args, scope); !done)
                    resolver.reject(done.error().message);
                else
                    resolver.resolve(nullptr);
            });
    };
}

// The target under its key ("url" or "path"), then the optional application.
template <typename Args> Result<Args> read_target_args(const CommandArgs& args, std::string_view target_key)
{
    // The target is required and "with" is optional; if either read fails, its error returns
    // before Args is built.
    VINCA_TRY(auto target, args.required<std::string>(target_key));
    VINCA_TRY(auto with, args.optional<std::string>("with"));
    return Args{std::move(target), std::move(with)};
}

Result<OpenUrlArgs> read_open_url(const CommandArgs& args)
{
    return read_target_args<OpenUrlArgs>(args, "url");
}

Result<OpenPathArgs> read_open_path(const CommandArgs& args)
{
    return read_target_args<OpenPathArgs>(args, "path");
}

Result<RevealItemInDirArgs> read_reveal_item_in_dir(const CommandArgs& args)
{
    VINCA_TRY(auto paths, args.required<std::vector<std::string>>("paths"));
    return RevealItemInDirArgs{std::move(paths)};
}

} // namespace

OpenerPlugin::OpenerPlugin(Launcher launcher)
    : m_launcher(std::move(launcher))
    , m_commands(make_commands())
    // Until initialize() knows the application, no path variable names a directory.
    , m_directories([](BaseDirectory) { return std::optional<std::string>(); })
{
}

Result<void> OpenerPlugin::initialize(AppHandle& app, const nlohmann::json& settings)
{
    VINCA_TRY(auto read, OpenerSettings::read(settings));
    m_settings = read;
    // The lookup captures the application identifier by value, so base directories resolve for
    // this application from now on.
    m_directories = [identifier = app.context().config.identity.identifier](
                        BaseDirectory directory) { return base_directory(directory, identifier); };
    return {};
}

CommandTable OpenerPlugin::make_commands()
{
    CommandTable table;
    // Each run lambda captures this; the run functions are const and take everything else from
    // their arguments.
    table["open_url"] = blocking_command<OpenUrlArgs>("open_url", read_open_url,
        [this](const OpenUrlArgs& args, const ScopeValues& scope) { return open_url(args, scope); });
    table["open_path"] = blocking_command<OpenPathArgs>("open_path", read_open_path,
        [this](const OpenPathArgs& args, const ScopeValues& scope) { return open_path(args, scope); });
    table["reveal_item_in_dir"] = blocking_command<RevealItemInDirArgs>("reveal_item_in_dir", read_reveal_item_in_dir,
        [this](const RevealItemInDirArgs& args, const ScopeValues&) { return reveal_item_in_dir(args); });
    return table;
}

void OpenerPlugin::on_exit(AppHandle&)
{
    // Requesting stop on the shared source reaches every token already handed to run_process and
    // to the file manager, including ones that are still waiting.
    m_stop.request_stop();
}

std::optional<std::string> OpenerPlugin::page_script() const
{
    // The script is always returned, so the optional is never empty.
    return std::string(js::click_intercept());
}

Result<void> OpenerPlugin::open_url(const OpenUrlArgs& args, const ScopeValues& scope) const
{
    // Scope entries are rebuilt from the JSON on every call, so path variables resolve with
    // whatever lookup is current at that moment.
    VINCA_TRY(auto entries, read_scope(scope, m_directories));
    // The check uses the application name exactly as the page sent it, "inAppBrowser" included;
    // only after that is the name mapped for the launch.
    if (auto admitted = check_url(args.url, view(args.with), entries.allowed, entries.denied); !admitted)
        return admitted;
    // The address goes on exactly as the page sent it.
    return launch(args.url, application_to_launch(view(args.with)));
}

Result<void> OpenerPlugin::open_path(const OpenPathArgs& args, const ScopeValues& scope) const
{
    VINCA_TRY(auto entries, read_scope(scope, m_directories));
    // leading_dot from the settings decides whether path wildcards may match a leading dot.
    if (auto admitted = check_path(args.path, view(args.with), entries.allowed, entries.denied, m_settings.leading_dot);
        !admitted)
        return admitted;
    return launch(args.path, application_to_launch(view(args.with)));
}

Result<void> OpenerPlugin::reveal_item_in_dir(const RevealItemInDirArgs& args) const
{
    // Every path must resolve before any is shown: the first failure returns, and the file manager
    // receives nothing.
    std::vector<std::string> uris;
    for (const std::string& path : args.paths) {
        std::error_code error;
        // canonical needs the path to exist and resolves symlinks and ".." components; any error
        // is reported with the path as the page gave it.
        std::filesystem::path canonical = std::filesystem::canonical(std::filesystem::path(path), error);
        if (error)
            return Error{path + ": " + error.message()};
        // A root such as "/" has no containing directory to show it in.
        if (canonical == canonical.root_path())
            return no_parent_error(canonical.string());
        auto uri = file_uri_from_path(canonical.string());
        if (!uri)
            return file_url_error();
        uris.push_back(std::move(uri).value());
    }
    return show_items_in_file_manager(uris, m_stop.get_token());
}

Result<void> OpenerPlugin::launch(const std::string& target, std::optional<std::string_view> app) const
{
    // Errors from building the command, such as a target beginning with a dash under xdg-open,
    // return before any process starts.
    VINCA_TRY(auto command, m_launcher.command(target, app));
    VINCA_TRY(auto exit, run_process(command, m_stop.get_token()));
    // A process that starts but exits unsuccessfully yields the quoted command line and its exit
    // description.
    if (!exit.success)
        return launcher_error(command, exit.description);
    return {};
}

} // namespace vinca::opener
