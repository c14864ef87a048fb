/*
 * Opens regular files for reading with POSIX calls and reads them at given offsets. Open refuses
 * anything that is not a regular file and names its kind in the reason. The descriptor, length and
 * path are kept together until Close or the next Open.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform_file.h"

namespace orbelin {

namespace {

// A directory gets the system's own text for EISDIR; the other kinds get a fixed English reason.
std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "Not a regular file (a FIFO)";
    if (S_ISCHR(mode)) return "Not a regular file (a character device)";
    if (S_ISBLK(mode)) return "Not a regular file (a block device)";
    if (S_ISSOCK(mode)) return "Not a regular file (a socket)";
    return "Not a regular file";
}

}  // namespace

bool ReadOnlyFile::Open(const std::string& path, FileFailure& failure, ReadPattern pattern) {
    Close();
    const auto fail = [&](std::string reason) {
        failure = {path, std::move(reason)};
        return false;
    };
    // O_NONBLOCK keeps a FIFO without a writer from stalling here; O_NOCTTY stops a terminal from
    // becoming the controlling one; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd < 0) {
        // A socket refuses the open itself (ENXIO); name its kind all the same.
        const int error = errno;
        // The open's errno is saved first, because stat may overwrite it.
        const bool special = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        return fail(special ? NotRegularReason(info.st_mode) : std::strerror(error));
    }
    // fstat checks the opened descriptor rather than the path, so the file judged is the one read.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(NotRegularReason(info.st_mode));
    }
    // Back to ordinary reads for the regular file.
    const int flags = ::fcntl(fd, F_GETFL);
    // If F_GETFL fails, the descriptor is kept as it is.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Offset 0 and length 0 give the advice for the whole file.
    if (pattern == ReadPattern::Sequential) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    mHandle = fd;
    mLength = static_cast<std::uint64_t>(info.st_size);
    mPath = path;
    return true;
}

void ReadOnlyFile::Close() {
    if (mHandle != kNoHandle) ::close(static_cast<int>(mHandle));
    mHandle = kNoHandle;
    mLength = 0;
    mPath.clear();
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t size, std::size_t& got,
                          FileFailure& failure) const {
    got = 0;
    auto* bytes = static_cast<char*>(out);
    while (got < size) {
        // pread leaves the descriptor's own position alone, which lets this method stay const.
        const ssize_t n = ::pread(static_cast<int>(mHandle), bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = {mPath, std::strerror(errno)};
            return false;
        }
        // Zero bytes means end of file, so got stays short of size.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace orbelin
