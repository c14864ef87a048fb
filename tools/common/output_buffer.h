#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orbelin {

// Standard output through one large buffer, so a tool writes millions of
// short lines in few system calls. Keeps the reason of the first write that
// failed; after it, nothing more is written.
class OutputBuffer {
public:
    OutputBuffer();

    // Room for size bytes after what is held; Commit says how many were used.
    // A piece larger than the buffer gets a buffer of its own.
    char* Reserve(std::size_t size);
    void Commit(std::size_t size) { mUsed += size; }
    void Append(std::string_view text);

    // Writes what is held; false once any write has failed.
    bool Flush();
    bool Failed() const { return !mError.empty(); }
    // The system's reason for the write that failed.
    const std::string& Error() const { return mError; }

private:
    void WriteAll(const char* data, std::size_t size);

    std::unique_ptr<char[]> mBuffer;
    std::size_t mCapacity;
    std::size_t mUsed = 0;
    std::string mError;
};

}  // namespace orbelin
