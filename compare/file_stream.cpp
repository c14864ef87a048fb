#include "file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orbelin {

namespace {

// Opens read-only (never creates) and checks for a regular file.
int OpenRegular(const std::string& path, std::uint64_t& length, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        ::close(fd);
        return -1;
    }
    length = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

}  // namespace

bool MeasureFile(const std::string& path, std::uint64_t& length, std::string& reason) {
    const int fd = OpenRegular(path, length, reason);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

FileStream::~FileStream() { Close(); }

bool FileStream::Open(const std::string& path, std::string& reason, std::size_t bufferSize) {
    Close();
    mFd = OpenRegular(path, mLength, reason);
    if (mFd < 0) return false;
    ::posix_fadvise(mFd, 0, 0, POSIX_FADV_SEQUENTIAL);
    mBufferSize = std::max<std::size_t>(bufferSize, 1);
    mBuffer = std::make_unique_for_overwrite<std::uint8_t[]>(mBufferSize);
    mBufferStart = 0;
    mBufferUsed = 0;
    return true;
}

void FileStream::Close() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    mBuffer.reset();
    mBufferUsed = 0;
    mLength = 0;
}

const std::uint8_t* FileStream::At(std::uint64_t pos, std::size_t& available, std::string& reason) {
    if (mFd < 0 || pos >= mLength) {
        reason = "Read past the end of the file";
        return nullptr;
    }
    if (pos < mBufferStart || pos - mBufferStart >= mBufferUsed) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(mBufferSize, mLength - pos));
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(mFd, mBuffer.get() + got, want - got, static_cast<off_t>(pos + got));
            if (n < 0) {
                if (errno == EINTR) continue;
                reason = std::strerror(errno);
                return nullptr;
            }
            if (n == 0) {
                reason = "The file became shorter while it was read";
                return nullptr;
            }
            got += static_cast<std::size_t>(n);
        }
        mBufferStart = pos;
        mBufferUsed = got;
    }
    const auto offset = static_cast<std::size_t>(pos - mBufferStart);
    available = mBufferUsed - offset;
    return mBuffer.get() + offset;
}

}  // namespace orbelin
