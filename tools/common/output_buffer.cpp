#include "output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbelin {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

OutputBuffer::OutputBuffer() : mBuffer(new char[kBufferSize]), mCapacity(kBufferSize) {}

char* OutputBuffer::Reserve(std::size_t size) {
    if (mUsed + size <= mCapacity) return mBuffer.get() + mUsed;
    Flush();
    if (size > mCapacity) {
        mBuffer.reset(new char[size]);
        mCapacity = size;
    }
    return mBuffer.get();
}

void OutputBuffer::Append(std::string_view text) {
    std::memcpy(Reserve(text.size()), text.data(), text.size());
    Commit(text.size());
}

bool OutputBuffer::Flush() {
    WriteAll(mBuffer.get(), mUsed);
    mUsed = 0;
    return !Failed();
}

void OutputBuffer::WriteAll(const char* data, std::size_t size) {
    while (size > 0 && mError == 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0) {
            if (errno != EINTR) mError = errno;
            continue;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace orbelin
