/*
 * Parses shortcut text such as "CmdOrCtrl+Shift+N" into an Accelerator. parse_accelerator splits
 * off the key after the last "+" and names it through key_named, then folds each modifier found by
 * modifier_named into a bit set. Names are compared in lower case, and keys come out as X keysym
 * names. CmdOrCtrl resolves by the target OS passed in. Any unknown name ends the parse with an
 * error that quotes the whole text.
 */
#include "vinca/accelerator_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vinca {
namespace {

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

// Expects a name that is already lower-cased. An unknown name gives nullopt, which the caller
// reports as an error.
std::optional<Modifiers> modifier_named(const std::string& name, TargetOs os)
{
    if (name == "cmdorctrl" || name == "commandorcontrol" || name == "cmdorcontrol" || name == "commandorctrl")
        return os == TargetOs::MacOS ? Modifiers::Super : Modifiers::Control;
    if (name == "ctrl" || name == "control")
        return Modifiers::Control;
    if (name == "shift")
        return Modifiers::Shift;
    if (name == "alt" || name == "option")
        return Modifiers::Alt;
    if (name == "super" || name == "cmd" || name == "command" || name == "meta")
        return Modifiers::Super;
    return std::nullopt;
}

struct KeyName {
    std::string_view written; // lower case
    std::string_view keysym; // the X keysym name, which backends look up
};

// Searched in order by lower-cased written name. Several spellings may share one keysym, as enter
// and return do.
constexpr std::array key_names = {
    KeyName{"enter", "Return"},
    KeyName{"return", "Return"},
    KeyName{"space", "space"},
    KeyName{"tab", "Tab"},
    KeyName{"backspace", "BackSpace"},
    KeyName{"delete", "Delete"},
    KeyName{"escape", "Escape"},
    KeyName{"esc", "Escape"},
    KeyName{"home", "Home"},
    KeyName{"end", "End"},
    KeyName{"pageup", "Page_Up"},
    KeyName{"pagedown", "Page_Down"},
    KeyName{"up", "Up"},
    KeyName{"down", "Down"},
    KeyName{"left", "Left"},
    KeyName{"right", "Right"},
    KeyName{"insert", "Insert"},
    KeyName{"plus", "plus"},
    KeyName{"minus", "minus"},
};

std::optional<std::string> key_named(std::string_view written)
{
    // A single printable character is the key itself, lower-cased, so "N" yields "n" and "+"
    // yields "+". One-letter text never reaches the table below.
    if (written.size() == 1 && std::isgraph(static_cast<unsigned char>(written[0])))
        return lower(written);
    const std::string name = lower(written);
    // Function keys are "f" followed by one or two digits. For example, "F12" lower-cases to
    // "f12", parses to 12 and gives "F12". "f0" and "f25" fall through to the table and are
    // refused.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f'
        && std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
        const int number = std::stoi(name.substr(1));
        if (number >= 1 && number <= 24)
            return "F" + std::to_string(number);
    }
    for (const KeyName& key : key_names) {
        if (key.written == name)
            return std::string(key.keysym);
    }
    return std::nullopt;
}

} // namespace

Result<Accelerator> parse_accelerator(std::string_view text, TargetOs os)
{
    // Used only in the error messages.
    const std::string quoted = "\"" + std::string(text) + "\"";
    // The key is what follows the last "+", or "+" itself when the text ends in "++".
    std::string_view modifiers_text;
    std::string_view key_text = text;
    if (text == "+") {
        key_text = text;
    } else if (text.ends_with("++")) {
        key_text = "+";
        modifiers_text = text.substr(0, text.size() - 2);
    } else if (const std::size_t plus = text.rfind('+'); plus != std::string_view::npos) {
        key_text = text.substr(plus + 1);
        modifiers_text = text.substr(0, plus);
    }

    // Text with no "+" at all is the key alone, with no modifiers.
    auto key = key_named(key_text);
    if (!key)
        return Error{"unknown key in shortcut " + quoted};
    Accelerator accelerator{std::move(*key), Modifiers::None};
    // Each pass takes the text up to the next "+", so "Ctrl+Shift" yields Control and then Shift.
    // A repeated modifier changes nothing, since values are combined with |.
    while (!modifiers_text.empty()) {
        const std::size_t plus = modifiers_text.find('+');
        const std::string_view token = modifiers_text.substr(0, plus);
        auto modifier = modifier_named(lower(token), os);
        // A remainder that ends in "+" would leave an empty last token, so it is refused too. For
        // example, "Ctrl+++" gives key "+" and then fails on the modifiers "Ctrl+".
        if (!modifier || (plus != std::string_view::npos && plus + 1 == modifiers_text.size()))
            return Error{"unknown modifier in shortcut " + quoted};
        accelerator.modifiers = accelerator.modifiers | *modifier;
        modifiers_text = plus == std::string_view::npos ? std::string_view() : modifiers_text.substr(plus + 1);
    }
    return accelerator;
}

} // namespace vinca
