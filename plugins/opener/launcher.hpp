#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/result.hpp"

namespace vinca::opener {

// How a system hands a target (an address or a path) to the user's default
// application for it, or to a named application. Whatever the system, a target
// that begins with "-" is never read as an option.
struct Launcher {
    enum class Style {
        // macOS: open [-a app] -- target
        MacOpen,
        // freedesktop.org desktops: xdg-open target, and gtk-launch -- app target
        // for a named application (an application id such as "firefox").
        // xdg-open has no end-of-options marker, so a target beginning with "-"
        // is refused; gtk-launch reads "--" as one.
        FreeDesktop,
    };

    Style style;
    std::string program; // opens a target with its default application
    std::string app_program; // opens a target with a named application

    // The launcher of the system this is built for; the programs are fixed
    // paths, never looked up at run time.
    static Result<Launcher> for_this_platform();

    static Launcher mac_open(std::string program = "/usr/bin/open");
    static Launcher free_desktop(
        std::string program = "/usr/bin/xdg-open", std::string app_program = "/usr/bin/gtk-launch");

    // The command line that opens target, with app when one is named.
    Result<std::vector<std::string>> command(std::string_view target, std::optional<std::string_view> app) const;
};

} // namespace vinca::opener
