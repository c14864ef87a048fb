/*
 * Gathers output in a 1 MiB buffer and writes it to standard output only when a reservation would
 * not fit or Flush is called; Reserve then Commit let a caller write in place.
 */
#include "output_buffer.h"

#include <cstring>

#include "platform_console.h"

namespace orbelin {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

OutputBuffer::OutputBuffer() : mBuffer(new char[kBufferSize]), mCapacity(kBufferSize) {}

char* OutputBuffer::Reserve(std::size_t size) {
    if (mUsed + size <= mCapacity) return mBuffer.get() + mUsed;
    Flush();
    // Held bytes are flushed first, so a 3 MiB request swaps in a 3 MiB buffer without losing
    // output, and that larger buffer stays.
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
    if (size == 0 || Failed()) return;
    std::string reason;
    if (!WriteStandardOutput({data, size}, reason)) mError = reason.empty() ? "write failed" : reason;
}

}  // namespace orbelin
