#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vinca/asset_table.hpp"
#include "vinca/image.hpp"
#include "vinca/permission_set.hpp"
#include "vinca/semver.hpp"
#include "vinca/url.hpp"

namespace vinca {

struct Identity {
    std::string product_name;
    std::string version;
    std::string identifier; // reverse-domain, e.g. "org.example.app.desktop"
};

struct BuildSettings {
    Url dev_url; // never read at run time
    std::string frontend_dist; // a local directory: pages are served from the asset table
};

struct AppSettings {
    bool with_global_bridge = false; // inject the global bridge scripts into every page
};

struct SecuritySettings {
    std::optional<std::string> content_security_policy;
    bool freeze_prototype = false;
    bool asset_protocol_enabled = false;
    bool isolation = false;
};

struct BundleSettings {
    std::vector<std::string> icons;
    std::optional<std::string> copyright;
    std::optional<std::string> publisher;
};

// Everything a configuration file would say, fixed at build time.
struct Config {
    Identity identity;
    BuildSettings build;
    AppSettings app;
    SecuritySettings security;
    BundleSettings bundle;
    nlohmann::json plugin_settings = nlohmann::json::object(); // plug-in name -> its settings
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// The read-only record the application is built from: created once at start-up,
// owned by the running application, read from any thread without locking.
struct Context {
    Config config;
    PackageInfo package_info;
    Image default_window_icon;
    AssetTable assets;
    std::vector<std::string> global_bridge_scripts; // run in every page after the plug-ins' scripts
    PermissionSet permissions;
};

} // namespace vinca
