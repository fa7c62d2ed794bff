/*
 * Turns the three ways a page can name an image into a decoded Image: a resource id in the
 * caller's webview table, a file path, or a list of encoded bytes. load_image_file reads at most
 * max_image_file_size bytes, then decodes them and puts the path before any error.
 * read_image_argument gives no image when the optional read yields no value, and ties other errors
 * to the argument's key.
 */
#include "builtin/image_resource.hpp"

#include <limits>

#include "builtin/byte_args.hpp"
#include "vinca/image_decoder.hpp"
#include "vinca/regular_file.hpp"

namespace vinca::builtin {

Result<Image> load_image_file(const std::string& path)
{
    VINCA_TRY(auto encoded, read_regular_file(path, max_image_file_size));
    auto image = decode_image(encoded);
    if (!image)
        return Error{path + ": " + image.error().message};
    return image;
}

Result<Image> read_image_value(AppHandle& app, std::string_view webview_label, const nlohmann::json& value)
{
    if (value.is_number_integer()) {
        // Numbers outside the ResourceId range, such as -1, are reported as a missing image before
        // narrowing, so they never wrap into a valid rid.
        if (value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > std::numeric_limits<ResourceId>::max())
            return Error{"no image with rid " + value.dump()};
        const auto rid = ResourceId(value.get<std::int64_t>());
        auto resource = app.resources(webview_label).get<ImageResource>(rid);
        if (!resource)
            return Error{"no image with rid " + std::to_string(rid)};
        // Returns a copy of the stored image, so the result does not depend on the resource
        // staying in the table.
        return resource->image();
    }
    if (value.is_string())
        return load_image_file(value.get<std::string>());
    if (value.is_array()) {
        // The elements are checked as bytes from 0 to 255 before the list is decoded as an encoded
        // image.
        VINCA_TRY(auto encoded, byte_list(value));
        return decode_image(encoded);
    }
    return Error{"expected an image rid, a path or the bytes of an image, got " + value.dump()};
}

Result<std::optional<Image>> read_image_argument(
    AppHandle& app, std::string_view webview_label, const CommandArgs& args, std::string_view key)
{
    VINCA_TRY(auto value, args.optional<nlohmann::json>(key));
    if (!value)
        return std::optional<Image>();
    auto image = read_image_value(app, webview_label, *value);
    if (!image)
        return args.failure(key, image.error().message);
    return std::optional<Image>(std::move(image).value());
}

} // namespace vinca::builtin
