// Test builds only, loaded with LD_PRELOAD: holds a process's first connect to
// an instance socket ("..._si.sock") until it can read a line from the FIFO
// named by LUMORA_CONNECT_GATE. Start-up spreads launches over many
// milliseconds; with the gate, a test releases them all at the guard's own
// decision point at once.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace {

bool is_instance_socket(const sockaddr* address, socklen_t length)
{
    if (address->sa_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
        return false;
    std::string_view path(reinterpret_cast<const sockaddr_un*>(address)->sun_path);
    return path.ends_with("_si.sock");
}

void wait_at_gate(const char* gate)
{
    const int fifo = ::open(gate, O_RDONLY | O_CLOEXEC);
    if (fifo < 0)
        return;
    char byte;
    while (::read(fifo, &byte, 1) == 1 && byte != '\n') { }
    ::close(fifo);
}

} // namespace

extern "C" int connect(int socket, const sockaddr* address, socklen_t length)
{
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    static const auto real_connect = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "connect"));
    static std::atomic_flag passed;
    const char* gate = std::getenv("LUMORA_CONNECT_GATE");
    if (gate && is_instance_socket(address, length) && !passed.test_and_set())
        wait_at_gate(gate);
    return real_connect(socket, address, length);
}
