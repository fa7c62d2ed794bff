/*
 * Resolves the window a command acts on from a label, the "label" argument or the caller's own,
 * and fails with the label named when no native window has it.
 */
#include "builtin/window_target.hpp"

#include "vinca/command_args.hpp"

namespace vinca::builtin {
namespace {

Result<NativeWindow*> window_labelled(AppHandle& app, const std::string& label)
{
    // A null pointer from native_window means no window has this label.
    if (NativeWindow* window = app.native_window(label))
        return window;
    return Error{"no window labelled \"" + label + "\""};
}

} // namespace

Result<NativeWindow*> target_window(AppHandle& app, const Invoke& invoke, std::string_view command)
{
    VINCA_TRY(auto label, CommandArgs(command, invoke.request.body).optional<std::string>("label"));
    // An absent "label" falls back to the caller's window label.
    return window_labelled(app, label.value_or(invoke.caller.window_label));
}

Result<NativeWindow*> caller_window(AppHandle& app, const Invoke& invoke)
{
    return window_labelled(app, invoke.caller.window_label);
}

} // namespace vinca::builtin
