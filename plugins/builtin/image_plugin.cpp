/*
 * Implements the "image" plug-in's commands, each using the calling webview's resource table. Four
 * commands go through reply_with_json, so a returned Result resolves or rejects the call. rgba is
 * registered on its own because it answers with raw bytes. New images are wrapped in an
 * ImageResource, and the page receives the id that the table's add returns.
 */
#include "builtin/image_plugin.hpp"

#include "builtin/command_reply.hpp"
#include "builtin/image_resource.hpp"
#include "builtin/byte_args.hpp"
#include "vinca/image_decoder.hpp"

namespace vinca::builtin {
namespace {

nlohmann::json add_image(AppHandle& app, const Invoke& invoke, Image image)
{
    // The id that add returns becomes the answer; the page passes it back as "rid" to reach this
    // image.
    return app.resources(invoke.caller.webview_label).add(std::make_shared<ImageResource>(std::move(image)));
}

Result<std::shared_ptr<ImageResource>> find_image(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto rid, args.required<ResourceId>("rid"));
    auto image = app.resources(invoke.caller.webview_label).get<ImageResource>(rid);
    // Only the caller's own table is searched, so a rid taken from another page fails here.
    if (!image)
        return args.failure("rid", "no image with rid " + std::to_string(rid));
    return image;
}

Result<nlohmann::json> new_image(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto width, args.required<std::uint32_t>("width"));
    // Both sides are read before the size check so the error can name the side at fault: a width
    // of 0 or above max_image_side blames width, and anything else blames height.
    VINCA_TRY(auto height, args.required<std::uint32_t>("height"));
    // The size first, so that a bad one is named before the bytes are read.
    if (auto size = check_image_size(width, height); !size)
        return args.failure(width == 0 || width > max_image_side ? "width" : "height", size.error().message);
    VINCA_TRY(auto rgba, read_byte_list(args, "rgba"));
    auto image = make_image(std::move(rgba), width, height);
    if (!image)
        return args.failure("rgba", image.error().message);
    return add_image(app, invoke, std::move(image).value());
}

Result<nlohmann::json> image_from_bytes(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto encoded, read_byte_list(args, "bytes"));
    // Decoder errors are reported under the "bytes" argument.
    auto image = decode_image(encoded);
    if (!image)
        return args.failure("bytes", image.error().message);
    return add_image(app, invoke, std::move(image).value());
}

Result<nlohmann::json> image_from_path(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto path, args.required<std::string>("path"));
    // The path is read from disk here; errors from load_image_file already begin with the path.
    VINCA_TRY(auto image, load_image_file(path));
    return add_image(app, invoke, std::move(image));
}

Result<nlohmann::json> image_size(AppHandle& app, const Invoke& invoke, const CommandArgs& args)
{
    VINCA_TRY(auto image, find_image(app, invoke, args));
    // The answer is an object with width and height, for example {"width":2,"height":2}.
    return nlohmann::json{{"width", image->image().width}, {"height", image->image().height}};
}

// Answers with raw bytes: the page gets an ArrayBuffer, not a list of numbers.
void image_rgba(AppHandle& app, Invoke invoke)
{
    // Argument errors name the command "rgba", just as the other commands name theirs.
    const CommandArgs args("rgba", invoke.request.body);
    auto image = find_image(app, invoke, args);
    if (!image)
        invoke.resolver.reject(image.error().message);
    else
        invoke.resolver.resolve_bytes(image.value()->image().rgba);
}

} // namespace

ImagePlugin::ImagePlugin()
{
    m_commands["new"] = reply_with_json("new", new_image);
    m_commands["from_bytes"] = reply_with_json("from_bytes", image_from_bytes);
    m_commands["from_path"] = reply_with_json("from_path", image_from_path);
    m_commands["size"] = reply_with_json("size", image_size);
    // Stored directly rather than through reply_with_json, so it reads its own arguments and
    // answers with resolve_bytes.
    m_commands["rgba"] = image_rgba;
}

} // namespace vinca::builtin
