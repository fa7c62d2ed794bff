#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vinca/result.hpp"

namespace vinca {

// Whether a page may have tray icon files kept in the directory: an absolute
// path to an existing directory (not a symbolic link) of this user that no
// other user can write in. Pages choose the path, and other local users are
// strangers, so nothing is created, changed or followed on the way.
Result<void> check_icon_directory(const std::string& path);

// The image files of one tray icon, for systems whose panels read icons from
// disk. They live in a fresh directory of their own (mode 0700, a random
// name) inside a checked parent, reached only through open descriptors, and
// are removed with it when the object goes.
class TrayIconFiles {
public:
    static Result<std::unique_ptr<TrayIconFiles>> create(const std::string& parent);
    ~TrayIconFiles();

    TrayIconFiles(const TrayIconFiles&) = delete;
    TrayIconFiles& operator=(const TrayIconFiles&) = delete;

    // The directory that holds the files.
    const std::string& directory() const { return m_path; }

    // Writes a PNG under a new name, since panels keep icons by name, and
    // removes the one before. Returns the name without ".png".
    Result<std::string> write_icon(std::string_view png);

private:
    TrayIconFiles(int parent_fd, int directory_fd, std::string name, std::string path);

    int m_parent_fd;
    int m_directory_fd;
    std::string m_name; // of the directory, in the parent
    std::string m_path;
    std::string m_current_icon; // file name, empty before the first
    unsigned m_written = 0;
};

} // namespace vinca
