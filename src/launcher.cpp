// The Lumora desktop client: one window on the Lumora web application, made to
// behave like a native program.
//
// The executable itself only claims the single instance: a launch that finds
// the client running hands over and ends before the toolkit and the web engine
// are loaded. The rest of the client is a library beside it, loaded by path.

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lumora/build_settings.hpp"
#include "shell/launch_claim.hpp"
#include "src/client_entry.hpp"
#include "src/fatal.hpp"

namespace {

std::string executable_directory()
{
    std::string path(4096, '\0');
    ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || size_t(length) >= path.size())
        return {};
    path.resize(size_t(length));
    return path.substr(0, path.rfind('/'));
}

// Where the package installs the library, then beside the executable, as in
// the build tree. Only these two absolute paths are tried: the library search
// path is never consulted.
lumora::ClientEntry load_client(std::string& failure)
{
    std::string directory = executable_directory();
    if (directory.empty()) {
        failure = "cannot find the client's own executable";
        return nullptr;
    }
    for (const char* relative : {LUMORA_CLIENT_LIBRARY_INSTALLED, LUMORA_CLIENT_LIBRARY}) {
        std::string path = directory + "/" + relative;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failure = ::dlerror();
            return nullptr;
        }
        if (void* entry = ::dlsym(library, lumora::client_entry_name))
            return reinterpret_cast<lumora::ClientEntry>(entry);
        failure = path + " has no client entry";
        return nullptr;
    }
    failure = "cannot find " LUMORA_CLIENT_LIBRARY " in " + directory;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace lumora;

    shell::LaunchClaim claim
        = shell::claim_launch(build_settings::identifier, std::vector<std::string>(argv, argv + argc));
    std::string failure;
    ClientEntry run_client = load_client(failure);
    if (!run_client) {
        if (auto* first = std::get_if<shell::FirstInstance>(&claim.claim)) {
            ::unlink(claim.socket_path.c_str());
            first->lock.release();
        }
        fatal("Lumora桌面客户端启动失败: " + failure);
    }
    return run_client(&claim);
}
