#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "vinca/image.hpp"
#include "vinca/menu_node.hpp"
#include "vinca/result.hpp"
#include "vinca/window_geometry.hpp"

namespace vinca {

// A click on the icon that the system reports, at a point of the screen.
struct TrayClick {
    enum class Button { Left, Right, Middle };
    Button button = Button::Left;
    PhysicalPosition position;
};

// Wheel steps over the icon.
struct TrayScroll {
    enum class Direction { Up, Down, Left, Right };
    int delta = 0;
    Direction direction = Direction::Up;
};

using TrayEvent = std::variant<TrayClick, TrayScroll>;

// What a tray icon starts with.
struct TrayIconOptions {
    std::string id; // unique among the process's tray icons
    Image icon;
    std::shared_ptr<MenuNode> menu; // null for none
    std::optional<std::string> tooltip;
    std::optional<std::string> title;
    // A directory the framework has checked (see check_icon_directory), for
    // backends that hand the system their icon as a file; none for their own.
    std::optional<std::string> temp_dir_path;
    bool icon_as_template = false;
    bool menu_on_left_click = true;
};

// An icon in the system's tray or status area, as the backend keeps it. It
// stays there until the object goes. Every method runs on the main thread,
// and so does every callback.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    // Fails when the backend cannot hand the image to the system (a file it
    // cannot write); the icon shown before stays.
    virtual Result<void> set_icon(const Image& icon) = 0;
    // A live menu, shown as it changes; null for none.
    virtual void set_menu(std::shared_ptr<MenuNode> menu) = 0;
    virtual void set_tooltip(std::optional<std::string> tooltip) = 0;
    virtual void set_title(std::optional<std::string> title) = 0;
    virtual void set_visible(bool visible) = 0;
    // A checked directory (see check_icon_directory) for the backend's files;
    // none for the backend's own place.
    virtual Result<void> set_temp_dir_path(std::optional<std::string> path) = 0;
    // macOS draws template icons in the menu bar's colours.
    virtual void set_icon_as_template(bool as_template) = 0;
    virtual void set_menu_on_left_click(bool on_left) = 0;

    // Clicks and wheel steps, as far as the system reports them.
    std::function<void(const TrayEvent&)> on_event;
    // A standard item of the icon's menu was chosen.
    std::function<void(const PredefinedItem&)> on_menu_item;
};

} // namespace vinca
