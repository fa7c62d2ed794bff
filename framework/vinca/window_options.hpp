#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vinca/image.hpp"
#include "vinca/init_script.hpp"

namespace vinca {

struct LogicalSize {
    int width = 0;
    int height = 0;
};

// What a web view shows: an address on the network, or a page of the embedded
// front end on the local scheme.
struct WebviewUrl {
    enum class Kind { External, App };
    Kind kind = Kind::App;
    std::string address; // the absolute address, or the asset path for App

    static WebviewUrl external(std::string address) { return {Kind::External, std::move(address)}; }
    static WebviewUrl app(std::string path) { return {Kind::App, std::move(path)}; }
};

// Everything the backend needs to create one window with one web view.
struct WindowOptions {
    std::string label;
    WebviewUrl url;
    std::string title;
    LogicalSize inner_size{800, 600};
    std::optional<LogicalSize> min_inner_size;
    bool resizable = true;
    bool center = false;
    std::vector<InitScript> init_scripts; // the complete list, in the order to run
    Image icon{}; // empty: the application's default icon
};

} // namespace vinca
