#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbelin {

namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string& reason, std::uint64_t maxSize) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = std::strerror(EISDIR);
        ::close(fd);
        return false;
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > maxSize) {
        reason = kFileTooLarge;
        ::close(fd);
        return false;
    }
    // One sized read for a regular file; pipes and files that grew meanwhile
    // go on in 64 KiB steps.
    out.assign(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0, 0);
    std::size_t used = 0;
    char chunk[65536];
    for (;;) {
        const bool inPlace = used < out.size();
        const ssize_t got = inPlace ? ::read(fd, out.data() + used, out.size() - used)
                                    : ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (got == 0) break;
        if (!inPlace) out.insert(out.end(), chunk, chunk + got);
        used += static_cast<std::size_t>(got);
        if (used > maxSize) {
            reason = kFileTooLarge;
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    out.resize(used);
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string& reason,
                   std::uint64_t maxSize) {
    return ReadInto(path, out, reason, maxSize);
}

bool ReadFileText(const std::string& path, std::string& out, std::string& reason) {
    return ReadInto(path, out, reason, UINT64_MAX);
}

}  // namespace orbelin
