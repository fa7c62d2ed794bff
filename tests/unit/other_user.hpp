#pragma once

// Runs part of a test as another local user, in a child process: the only
// faithful way to show what the guard does with another user's socket or
// listener. Only root can switch users, so tests skip without it.

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace lumora::test {

class OtherUserProcess {
public:
    // The user the child becomes: nobody, where the system has one.
    static std::optional<uid_t> other_user()
    {
        if (::geteuid() != 0)
            return std::nullopt;
        const passwd* nobody = ::getpwnam("nobody");
        return nobody ? std::optional<uid_t>(nobody->pw_uid) : std::nullopt;
    }

    // Forks a child that drops to the other user and ends with body's result;
    // 125 when it could not drop. body runs in a copy of this process, so it
    // must only make system calls on descriptors it was given.
    explicit OtherUserProcess(const std::function<int()>& body)
    {
        const passwd* nobody = ::getpwnam("nobody");
        m_pid = ::fork();
        if (m_pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(125);
            ::_exit(body());
        }
    }

    // A child the test did not wait for is ended by its process id.
    ~OtherUserProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
    }

    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // The child's exit status, or -1 when it did not exit normally.
    int wait()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

} // namespace lumora::test
