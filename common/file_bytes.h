#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_failure.h"

namespace orbelin {

// The reason ReadFileBytes gives for a file longer than its limit.
inline constexpr const char* kFileTooLarge = "the file is too large";

// A regular file open for reading. Opening never blocks (a FIFO without a
// writer would hang the caller in open) and never creates the file; anything
// but a regular file is refused with a reason, so a pipe or a device handed
// over by mistake costs a message, not a frozen window.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;

    // False with the path and the system's reason (or "Not a regular file
    // ...") on failure.
    bool Open(const std::string& path, FileFailure& failure);
    void Close();

    bool IsOpen() const { return mFd >= 0; }
    int Fd() const { return mFd; }
    // The length when the file was opened.
    std::uint64_t Length() const { return mLength; }
    // The path it was opened by.
    const std::string& Path() const { return mPath; }

    // Reads up to size bytes from offset into out; got is short only at the
    // end of the file. False with the path and the system's reason when a
    // read fails.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size, std::size_t& got, FileFailure& failure) const;

private:
    int mFd = -1;
    std::uint64_t mLength = 0;
    std::string mPath;
};

// Reads a whole regular file; never creates it. On failure returns false and
// says why in failure. A file longer than maxSize is refused before anything
// is read.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, FileFailure& failure,
                   std::uint64_t maxSize = UINT64_MAX);

// Same, into a byte string (for the text hand-off files).
bool ReadFileText(const std::string& path, std::string& out, FileFailure& failure);

}  // namespace orbelin
