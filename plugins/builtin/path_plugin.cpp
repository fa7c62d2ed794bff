/*
 * Serves the page's path commands: resolve_directory turns a page's directory code into a base
 * directory, and the other commands apply the pure path functions to the request's arguments. Each
 * handler builds CommandArgs from the request body, computes, and resolves with the result as JSON
 * or rejects with the error's message. initialize stores the app identifier, which
 * resolve_directory reads when it runs, and fills the plugin's script template with the separator
 * object.
 */
#include "builtin/path_plugin.hpp"

#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "builtin/builtin_js.hpp"
#include "builtin/path_functions.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/base_directory.hpp"
#include "vinca/command_args.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/script_template.hpp"

namespace vinca::builtin {
namespace {

// Filled into the plugin's script, so the page sees "/" as the separator and ":" as the list
// delimiter.
const nlohmann::json path_separators = {{"sep", "/"}, {"delimiter", ":"}};

// The codes pages send for the directories (the page API's BaseDirectory).
enum class DirectoryCode {
    // Codes count up from 1 in declaration order (Resource is 11, Executable 19, Template 23), so
    // inserting a member shifts every later code the page sends.
    Audio = 1,
    Cache,
    Config,
    Data,
    LocalData,
    Document,
    Download,
    Picture,
    Public,
    Video,
    Resource,
    Temp,
    AppConfig,
    AppData,
    AppLocalData,
    AppCache,
    AppLog,
    Desktop,
    Executable,
    Font,
    Home,
    Runtime,
    Template,
};

// Holds the 20 codes that map one to one; Executable, Resource and Font are handled in the switch
// instead.
constexpr std::array<std::pair<DirectoryCode, BaseDirectory>, 20> system_directories{{
    {DirectoryCode::Audio, BaseDirectory::Audio},
    {DirectoryCode::Cache, BaseDirectory::Cache},
    {DirectoryCode::Config, BaseDirectory::Config},
    {DirectoryCode::Data, BaseDirectory::Data},
    {DirectoryCode::LocalData, BaseDirectory::LocalData},
    {DirectoryCode::Document, BaseDirectory::Document},
    {DirectoryCode::Download, BaseDirectory::Download},
    {DirectoryCode::Picture, BaseDirectory::Picture},
    {DirectoryCode::Public, BaseDirectory::Public},
    {DirectoryCode::Video, BaseDirectory::Video},
    {DirectoryCode::Temp, BaseDirectory::Temp},
    {DirectoryCode::AppConfig, BaseDirectory::AppConfig},
    {DirectoryCode::AppData, BaseDirectory::AppData},
    {DirectoryCode::AppLocalData, BaseDirectory::AppLocalData},
    {DirectoryCode::AppCache, BaseDirectory::AppCache},
    {DirectoryCode::AppLog, BaseDirectory::AppLog},
    {DirectoryCode::Desktop, BaseDirectory::Desktop},
    {DirectoryCode::Home, BaseDirectory::Home},
    {DirectoryCode::Runtime, BaseDirectory::Runtime},
    {DirectoryCode::Template, BaseDirectory::Template},
}};

std::optional<std::string> executable_directory()
{
    std::error_code error;
    // Reads the Linux procfs link to the running program; where it cannot be read the result is
    // empty and the command reports that there is no such directory.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return executable.parent_path().string();
}

Result<std::string> directory_for(int code, std::string_view identifier)
{
    auto named = [&](std::string_view name, std::optional<std::string> path) -> Result<std::string> {
        if (!path)
            return Error{"this system has no " + std::string(name) + " directory"};
        return std::move(*path);
    };
    // Any int may come from the page; a value outside the enum, such as 0 or 99, falls through the
    // switch and the loop and ends in "unknown base directory 99".
    switch (static_cast<DirectoryCode>(code)) {
    case DirectoryCode::Executable:
        return named("executable", executable_directory());
    // The program's files lie beside it: the package installs none elsewhere.
    case DirectoryCode::Resource:
        return named("resource", executable_directory());
    case DirectoryCode::Font: {
        auto data = base_directory(BaseDirectory::Data, identifier);
        // Fonts are taken as the "fonts" folder under the data directory, and fail with it.
        return named("font", data ? std::optional(*data + "/fonts") : std::nullopt);
    }
    default:
        break;
    }
    for (const auto& [known, directory] : system_directories) {
        if (static_cast<int>(known) == code)
            return named("such", base_directory(directory, identifier));
    }
    return Error{"unknown base directory " + std::to_string(code)};
}

// Each command reads its arguments, computes, and answers at once.
template <typename Compute> CommandHandler command(std::string name, Compute compute)
{
    // The handler ignores the app; the result converts to JSON by its type, a string or a bool
    // here.
    return [name = std::move(name), compute](AppHandle&, Invoke invoke) {
        auto result = compute(CommandArgs(name, invoke.request.body));
        if (result)
            invoke.resolver.resolve(nlohmann::json(std::move(result).value()));
        else
            invoke.resolver.reject(result.error().message);
    };
}

Result<std::string> current_directory()
{
    std::error_code error;
    // Read on each call, so a changed working directory shows in the next resolve.
    auto path = std::filesystem::current_path(error);
    if (error)
        return Error{"cannot read the working directory: " + error.message()};
    return path.string();
}

} // namespace

PathPlugin::PathPlugin()
{
    m_commands = {
        {"resolve_directory",
            command("resolve_directory",
                [this](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto code, args.required<int>("directory"));
                    VINCA_TRY(auto path, args.optional<std::string>("path"));
                    VINCA_TRY(auto directory, directory_for(code, m_identifier));
                    if (!path)
                        return directory;
                    // The directory and path are joined and normalised, so an absolute path does
                    // not replace the directory: directory "/d" with "/x" gives "/d/x", with
                    // "logs/a" gives "/d/logs/a".
                    return join_paths({directory, *path});
                })},
        {"resolve",
            command("resolve",
                [](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto paths, args.required<std::vector<std::string>>("paths"));
                    // The working directory is the base only when none of the paths is absolute.
                    VINCA_TRY(auto base, current_directory());
                    return resolve_paths(paths, base);
                })},
        {"join",
            command("join",
                [](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto paths, args.required<std::vector<std::string>>("paths"));
                    return join_paths(paths);
                })},
        {"normalize",
            command("normalize",
                [](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto path, args.required<std::string>("path"));
                    return normalize_path(path);
                })},
        {"dirname",
            command("dirname",
                [](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto path, args.required<std::string>("path"));
                    return path_dirname(path);
                })},
        {"extname",
            command("extname",
                [](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto path, args.required<std::string>("path"));
                    return path_extname(path);
                })},
        {"basename",
            command("basename",
                [](const CommandArgs& args) -> Result<std::string> {
                    VINCA_TRY(auto path, args.required<std::string>("path"));
                    VINCA_TRY(auto suffix, args.optional<std::string>("ext"));
                    // Without "ext" the suffix is empty and nothing is cut.
                    return path_basename(path, suffix.value_or(""));
                })},
        {"is_absolute",
            command("is_absolute",
                [](const CommandArgs& args) -> Result<bool> {
                    VINCA_TRY(auto path, args.required<std::string>("path"));
                    return path_is_absolute(path);
                })},
    };
}

Result<void> PathPlugin::initialize(AppHandle& app, const nlohmann::json&)
{
    // Kept for resolve_directory, which passes it to base_directory for the application's own
    // directories.
    m_identifier = app.context().config.identity.identifier;
    // The separator object becomes a script expression and fills the "separators" slot; on any
    // failure initialize returns the error and m_script is left as it was.
    VINCA_TRY(auto separators, json_parse_expression(path_separators));
    VINCA_TRY(auto script, fill_template(js::path_plugin(), {{"separators", separators}}));
    m_script = std::move(script);
    return {};
}

} // namespace vinca::builtin
