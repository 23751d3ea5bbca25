#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace hole {
namespace {

bool Fail(std::string* error, const std::filesystem::path& path, const char* step, int code) {
    if (error) *error = path.string() + ": " + step + ": " + std::strerror(code);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // mkstemp wants a writable template ending in six X. Appended, not `"." + ...`: GCC 12 reports a
    // false -Wrestrict for that form in optimised builds.
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += ".tmp-XXXXXX";
    const std::string pattern = (folder / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Fail(error, path, "cannot create a temporary file", errno);
    const std::string temporary(name.data());

    auto abandon = [&](const char* step) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(error, path, step, code);
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write");
    // mkstemp makes the file private; a saved file is as readable as any other file the user writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) return abandon("cannot set the file's permissions");
    if (::fsync(fd) != 0) return abandon("cannot flush to the disk");
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, path, "cannot close", code);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, path, "cannot replace the file", code);
    }
    // The rename itself lives in the folder: flush it too, so the new name survives a power cut.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::Replace(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::string error;
    if (!Write(path, std::string_view(static_cast<const char*>(data), size), &error))
        throw std::filesystem::filesystem_error(error, path, std::make_error_code(std::errc::io_error));
}

}  // namespace hole
