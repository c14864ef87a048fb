#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orbelin {

namespace {

std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "Not a regular file (a FIFO)";
    if (S_ISCHR(mode)) return "Not a regular file (a character device)";
    if (S_ISBLK(mode)) return "Not a regular file (a block device)";
    if (S_ISSOCK(mode)) return "Not a regular file (a socket)";
    return "Not a regular file";
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() { Close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : mFd(std::exchange(other.mFd, -1)), mLength(std::exchange(other.mLength, 0)), mPath(std::move(other.mPath)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        Close();
        mFd = std::exchange(other.mFd, -1);
        mLength = std::exchange(other.mLength, 0);
        mPath = std::move(other.mPath);
    }
    return *this;
}

bool ReadOnlyFile::Open(const std::string& path, FileFailure& failure) {
    Close();
    const auto fail = [&](std::string reason) {
        failure = {path, std::move(reason)};
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd < 0) {
        // A socket refuses the open itself (ENXIO); name its kind all the same.
        const int error = errno;
        const bool special = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        return fail(special ? NotRegularReason(info.st_mode) : std::strerror(error));
    }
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
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    mFd = fd;
    mLength = static_cast<std::uint64_t>(info.st_size);
    mPath = path;
    return true;
}

void ReadOnlyFile::Close() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    mLength = 0;
    mPath.clear();
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t size, std::size_t& got,
                          FileFailure& failure) const {
    got = 0;
    auto* bytes = static_cast<char*>(out);
    while (got < size) {
        const ssize_t n = ::pread(mFd, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = {mPath, std::strerror(errno)};
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, FileFailure& failure, std::uint64_t maxSize) {
    ReadOnlyFile file;
    if (!file.Open(path, failure)) return false;
    if (file.Length() > maxSize) {
        failure = {path, kFileTooLarge};
        return false;
    }
    // One sized read; a file that grew meanwhile goes on in 64 KiB steps.
    out.assign(static_cast<std::size_t>(file.Length()), 0);
    std::size_t got = 0;
    if (!file.ReadAt(0, out.data(), out.size(), got, failure)) {
        out.clear();
        return false;
    }
    if (got < out.size()) {
        out.resize(got);
        return true;
    }
    char chunk[65536];
    for (;;) {
        std::size_t more = 0;
        if (!file.ReadAt(out.size(), chunk, sizeof chunk, more, failure)) {
            out.clear();
            return false;
        }
        if (more == 0) return true;
        if (out.size() + more > maxSize) {
            failure = {path, kFileTooLarge};
            out.clear();
            return false;
        }
        out.insert(out.end(), chunk, chunk + more);
    }
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, FileFailure& failure,
                   std::uint64_t maxSize) {
    return ReadInto(path, out, failure, maxSize);
}

bool ReadFileText(const std::string& path, std::string& out, FileFailure& failure) {
    return ReadInto(path, out, failure, UINT64_MAX);
}

}  // namespace orbelin
