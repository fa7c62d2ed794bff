/*
 * Opens addresses and paths with an external application and shows files in the file manager.
 * initialize reads the settings and binds path variables to the base directories of the
 * application's identifier; before that, the directory lookup resolves nothing. open_url and
 * open_path read the caller's scope values into allowed and denied entries on every call, check
 * the target against them and only then launch it through the launcher's command and run_process.
 * Every child process and file-manager call receives the stop token that on_exit triggers.
 */
#include "bridge/opener/opener_plugin.hpp"

#include <filesystem>
#include <system_error>

#include "bridge/opener/opener_errors.hpp"
#include "bridge/opener/opener_js.hpp"
#include "bridge/opener/scope_check.hpp"
#include "vinca/app.hpp"
#include "vinca/base_directory.hpp"
#include "vinca/file_manager.hpp"
#include "vinca/file_uri.hpp"
#include "vinca/process.hpp"

namespace vinca::opener {
namespace {

// Borrows the stored name without copying it; an absent name stays absent.
std::optional<std::string_view> view(const std::optional<std::string>& text)
{
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

struct ScopeEntries {
    std::vector<ScopeEntry> allowed;
    std::vector<ScopeEntry> denied;
};

// Both lists use the same directory lookup; the allowed list is read first, so its error wins when
// both are malformed.
Result<ScopeEntries> read_scope(const ScopeValues& scope, const DirectoryLookup& directories)
{
    auto allowed = read_scope_entries(scope.allowed, directories);
    if (!allowed)
        return allowed.error();
    auto denied = read_scope_entries(scope.denied, directories);
    if (!denied)
        return denied.error();
    return ScopeEntries{std::move(allowed).value(), std::move(denied).value()};
}

} // namespace

OpenerPlugin::OpenerPlugin(Launcher launcher)
    : m_launcher(std::move(launcher))
    // Until initialize() knows the application, no path variable names a directory.
    , m_directories([](BaseDirectory) { return std::optional<std::string>(); })
{
}

Result<void> OpenerPlugin::initialize(App& app, const nlohmann::json& settings)
{
    auto read = OpenerSettings::read(settings);
    if (!read)
        return read.error();
    // A settings error returns before anything is replaced, so a failed initialize leaves the
    // earlier settings and lookup in place.
    m_settings = read.value();
    // The identifier is captured by value, so the lookup does not depend on app outliving this
    // call.
    m_directories = [identifier = app.context().config.identity.identifier](
                        BaseDirectory directory) { return base_directory(directory, identifier); };
    return {};
}

void OpenerPlugin::on_exit(App&)
{
    m_stop.request_stop();
}

std::optional<std::string> OpenerPlugin::page_script() const
{
    return std::string(js::click_intercept());
}

Result<void> OpenerPlugin::open_url(const OpenUrlArgs& args, const ScopeValues& scope) const
{
    // Scope is read from the values passed in on each call, not cached.
    auto entries = read_scope(scope, m_directories);
    if (!entries)
        return entries.error();
    if (auto admitted = check_url(args.url, view(args.with), entries.value().allowed, entries.value().denied);
        !admitted)
        return admitted;
    // The address goes on exactly as the page sent it.
    return launch(args.url, application_to_launch(view(args.with)));
}

Result<void> OpenerPlugin::open_path(const OpenPathArgs& args, const ScopeValues& scope) const
{
    auto entries = read_scope(scope, m_directories);
    if (!entries)
        return entries.error();
    // Unlike addresses, paths are also checked against the leading_dot setting.
    if (auto admitted = check_path(
            args.path, view(args.with), entries.value().allowed, entries.value().denied, m_settings.leading_dot);
        !admitted)
        return admitted;
    return launch(args.path, application_to_launch(view(args.with)));
}

Result<void> OpenerPlugin::reveal_item_in_dir(const RevealItemInDirArgs& args) const
{
    std::vector<std::string> uris;
    // Each path must exist, since canonical resolves symbolic links and dot segments; the first
    // bad path fails the whole call before the file manager is asked.
    for (const std::string& path : args.paths) {
        std::error_code error;
        std::filesystem::path canonical = std::filesystem::canonical(std::filesystem::path(path), error);
        if (error)
            return Error{path + ": " + error.message()};
        // The filesystem root has no directory to be shown in: "/" canonicalises to itself and
        // equals its own root path.
        if (canonical == canonical.root_path())
            return no_parent_error(canonical.string());
        auto uri = file_uri_from_path(canonical.string());
        if (!uri)
            return file_url_error();
        uris.push_back(std::move(uri).value());
    }
    return show_items_in_file_manager(uris, m_stop.get_token());
}

// A process that runs but reports failure becomes a launcher error carrying the command and the
// exit description.
Result<void> OpenerPlugin::launch(const std::string& target, std::optional<std::string_view> app) const
{
    auto command = m_launcher.command(target, app);
    if (!command)
        return command.error();
    auto exit = run_process(command.value(), m_stop.get_token());
    if (!exit)
        return exit.error();
    if (!exit.value().success)
        return launcher_error(command.value(), exit.value().description);
    return {};
}

} // namespace vinca::opener
