#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "vinca/app_handle.hpp"
#include "vinca/command_args.hpp"
#include "vinca/image.hpp"
#include "vinca/resource_table.hpp"

namespace vinca::builtin {

// An image a page made, in its webview's resource table. Images are
// immutable: menus and tray icons that show one keep their own copy.
class ImageResource final : public Resource {
public:
    explicit ImageResource(Image image)
        : m_image(std::move(image))
    {
    }

    const Image& image() const { return m_image; }

private:
    Image m_image;
};

// The largest image file read from a path.
inline constexpr std::size_t max_image_file_size = 32 * 1024 * 1024;

// Decodes an image file; see decode_image.
Result<Image> load_image_file(const std::string& path);

// An image value as the page API sends it (transformImage): the rid of an
// image of the caller's webview, the path of an image file, or the bytes of
// an encoded image. The error is the reason alone.
Result<Image> read_image_value(AppHandle& app, std::string_view webview_label, const nlohmann::json& value);

// An image argument as the page API sends it (transformImage): the rid of an
// image of the caller's webview, the path of an image file, or the bytes of
// an encoded image. Null or absent gives nothing.
Result<std::optional<Image>> read_image_argument(
    AppHandle& app, std::string_view webview_label, const CommandArgs& args, std::string_view key);

} // namespace vinca::builtin
