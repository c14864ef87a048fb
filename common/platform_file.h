#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_failure.h"

namespace orbelin {

// How a file will be read, so the system can read ahead for a forward walk.
enum class ReadPattern { Random, Sequential };

// A regular file open for reading. Opening never blocks (a FIFO without a
// writer would hang the caller in open) and never creates the file; anything
// but a regular file is refused with a reason, so a pipe or a device handed
// over by mistake costs a message, not a frozen window. Paths are UTF-8; on
// Windows the file is shared for reading, writing and deleting, so the host
// may go on working with a file it handed over.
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
    bool Open(const std::string& path, FileFailure& failure, ReadPattern pattern = ReadPattern::Random);
    void Close();

    bool IsOpen() const { return mHandle != kNoHandle; }
    // The length when the file was opened.
    std::uint64_t Length() const { return mLength; }
    // The path it was opened by.
    const std::string& Path() const { return mPath; }

    // Reads up to size bytes from offset into out; got is short only at the
    // end of the file. False with the path and the system's reason when a
    // read fails.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size, std::size_t& got, FileFailure& failure) const;

private:
    // A descriptor on POSIX, a HANDLE on Windows; -1 is "none" on both.
    static constexpr std::intptr_t kNoHandle = -1;

    std::intptr_t mHandle = kNoHandle;
    std::uint64_t mLength = 0;
    std::string mPath;
};

// The separator between a folder and a name in the paths the programs show
// and open: '\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// folder, the separator and name.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace orbelin
