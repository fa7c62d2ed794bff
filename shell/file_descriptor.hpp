/*
 * Move-only owner of a POSIX file descriptor, with -1 marking the empty state. A move transfers
 * ownership and leaves the source empty, so each descriptor is closed by exactly one owner.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace lumora::shell {

// Owns one open file descriptor and closes it when dropped.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~FileDescriptor() { reset(); }

    FileDescriptor(FileDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // Without this guard, a self-move would have reset() close the descriptor and then store
        // the -1 it had just written.
        if (this != &other) {
            reset();
            m_descriptor = std::exchange(other.m_descriptor, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_descriptor; }
    bool is_open() const { return m_descriptor >= 0; }

    void reset()
    {
        // exchange stores -1 before close runs, so a second reset or the destructor never closes
        // the same number again; the result of close is ignored.
        if (m_descriptor >= 0)
            ::close(std::exchange(m_descriptor, -1));
    }

private:
    int m_descriptor = -1;
};

} // namespace lumora::shell
