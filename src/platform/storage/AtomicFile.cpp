#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace hole {
namespace {

[[noreturn]] void Throw(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

void WriteAll(int fd, const char* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw("cannot write the temporary file", path, errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void AtomicFile::Replace(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::string temporary = path.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) Throw("cannot create a temporary file next to the target", path, errno);
    bool open = true;
    try {
        WriteAll(fd, static_cast<const char*>(data), size, temporary);
        if (::fsync(fd) != 0) Throw("cannot flush the temporary file", temporary, errno);
        // mkstemp makes the file private (0600); a replaced file gets the usual rights.
        ::fchmod(fd, 0644);
        open = false;
        if (::close(fd) != 0) Throw("cannot close the temporary file", temporary, errno);
    } catch (...) {
        if (open) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Throw("cannot move the new file into place", path, error);
    }
    // The rename lives in the folder: flush it so the new name survives a power cut.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace hole
