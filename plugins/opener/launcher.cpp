/*
 * Builds the argument vector that hands a target to the desktop. The style is picked at compile
 * time by for_this_platform() or set by the factory used. command() puts an end-of-options marker
 * before the target when the program accepts one, and refuses a target beginning with a dash when
 * it does not.
 */
#include "opener/launcher.hpp"

#include "opener/opener_errors.hpp"

namespace vinca::opener {

Result<Launcher> Launcher::for_this_platform()
{
#if defined(__APPLE__)
    return mac_open();
#elif defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    return free_desktop();
#else
    return unsupported_platform_error();
#endif
}

Launcher Launcher::mac_open(std::string program)
{
    // The same program is stored in both fields, so a named-application launch on macOS runs the
    // same binary with "-a".
    return {Style::MacOpen, program, program};
}

Launcher Launcher::free_desktop(std::string program, std::string app_program)
{
    return {Style::FreeDesktop, std::move(program), std::move(app_program)};
}

Result<std::vector<std::string>> Launcher::command(std::string_view target, std::optional<std::string_view> app) const
{
    std::string owned(target);
    switch (style) {
    case Style::MacOpen:
        if (app)
            return std::vector<std::string>{app_program, "-a", std::string(*app), "--", owned};
        return std::vector<std::string>{program, "--", owned};
    case Style::FreeDesktop:
        if (app)
            return std::vector<std::string>{app_program, "--", std::string(*app), owned};
        // Only the default-application case is checked: with an app named, gtk-launch's "--"
        // already comes before both the app and the target.
        if (target.starts_with('-'))
            return Error{
                "Not opening " + owned + ": " + program + " would read a target beginning with \"-\" as an option"};
        return std::vector<std::string>{program, owned};
    }
    // Reached only if style holds a value outside the two enumerators.
    return unsupported_platform_error();
}

} // namespace vinca::opener
