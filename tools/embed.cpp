// Build tool: turns a file into a C++ source that defines an accessor for its
// bytes, optionally Brotli-compressed. Usage:
//   embed [--brotli] <input> <output.cpp> <qualified::function_name>
// The accessor returns std::string_view for text and std::span for compressed
// bytes; the matching declaration lives in a hand-written header.

#include <brotli/encode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool compress(const std::string& input, std::string& output)
{
    output.resize(BrotliEncoderMaxCompressedSize(input.size()));
    size_t size = output.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, input.size(),
            reinterpret_cast<const uint8_t*>(input.data()), &size, reinterpret_cast<uint8_t*>(output.data())))
        return false;
    output.resize(size);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool brotli = !args.empty() && args[0] == "--brotli";
    if (brotli)
        args.erase(args.begin());
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: embed [--brotli] <input> <output.cpp> <namespace::function>\n");
        return 2;
    }

    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (brotli) {
        std::string compressed;
        if (!compress(bytes, compressed)) {
            std::fprintf(stderr, "embed: cannot compress %s\n", args[0].c_str());
            return 1;
        }
        bytes = std::move(compressed);
    }

    const std::string& qualified = args[2];
    size_t split = qualified.rfind("::");
    std::string ns = split == std::string::npos ? "" : qualified.substr(0, split);
    std::string function = split == std::string::npos ? qualified : qualified.substr(split + 2);

    std::ostringstream out;
    out << "// Generated from " << args[0] << " by the embed tool. Do not edit.\n";
    out << "#include <cstdint>\n#include <span>\n#include <string_view>\n\n";
    if (!ns.empty())
        out << "namespace " << ns << " {\n\n";
    out << "namespace {\nconstexpr std::uint8_t bytes[] = {";
    for (size_t i = 0; i < bytes.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << unsigned(static_cast<unsigned char>(bytes[i])) << ",";
    out << "\n    0};\n}  // namespace\n\n";
    if (brotli) {
        out << "std::span<const std::uint8_t> " << function << "()\n{\n    return {bytes, " << bytes.size()
            << "};\n}\n";
    } else {
        out << "std::string_view " << function << "()\n{\n    return {reinterpret_cast<const char*>(bytes), "
            << bytes.size() << "};\n}\n";
    }
    if (!ns.empty())
        out << "\n}  // namespace " << ns << "\n";

    std::ofstream file(args[1], std::ios::binary);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "embed: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}
