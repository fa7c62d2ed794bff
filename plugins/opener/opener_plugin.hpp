#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "opener/launcher.hpp"
#include "opener/opener_settings.hpp"
#include "vinca/path_variables.hpp"
#include "vinca/plugin.hpp"

namespace vinca::opener {

// The scope values one call is checked against; each list holds the
// command's own values first, then the plug-in's global ones.
struct ScopeValues {
    std::vector<nlohmann::json> allowed;
    std::vector<nlohmann::json> denied;
};

struct OpenUrlArgs {
    std::string url;
    std::optional<std::string> with; // an application name
};

struct OpenPathArgs {
    std::string path;
    std::optional<std::string> with;
};

struct RevealItemInDirArgs {
    std::vector<std::string> paths;
};

// The plug-in "opener": hands addresses and files to the desktop, which opens
// them with the user's default application or a named one, and shows files
// in the file manager. Pages reach it through the permission check; its own
// URL and path scopes decide what it opens.
class OpenerPlugin final : public Plugin {
public:
    // launcher: how targets reach the desktop; tests point it at stand-ins.
    explicit OpenerPlugin(Launcher launcher);

    std::string_view name() const override { return "opener"; }

    // Reads the opener's settings; a section that is not exactly what the
    // opener knows fails the start.
    Result<void> initialize(AppHandle& app, const nlohmann::json& settings) override;

    // Lets waiting commands go, so that closing the application never waits
    // for a launcher that waits for the program it started.
    void on_exit(AppHandle& app) override;

    // The click-intercept script, for the top-level document of every page.
    std::optional<std::string> page_script() const override;

    // "open_url", "open_path" and "reveal_item_in_dir", for pages the
    // permission check admitted.
    const CommandTable& commands() const override { return m_commands; }

    // The commands, each from its parsed arguments to null (success) or an
    // error text. They wait for the launcher or the file manager, so they run
    // on the application's runtime (Runtime::spawn_blocking), never on the
    // main thread, and any number of them may run at once: they share nothing
    // but what initialize() stored.
    Result<void> open_url(const OpenUrlArgs& args, const ScopeValues& scope) const;
    Result<void> open_path(const OpenPathArgs& args, const ScopeValues& scope) const;
    Result<void> reveal_item_in_dir(const RevealItemInDirArgs& args) const;

private:
    Result<void> launch(const std::string& target, std::optional<std::string_view> app) const;

    CommandTable make_commands();

    Launcher m_launcher;
    CommandTable m_commands;
    OpenerSettings m_settings;
    DirectoryLookup m_directories;
    std::stop_source m_stop;
};

} // namespace vinca::opener
