#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_failure.h"

namespace dravel {

// Room for many pages: one reads at most 1000 bytes and the instruction that
// starts at the last of them.
inline constexpr std::size_t kPageWindowSize = std::size_t{64} << 10;

// The bytes of the file listed: either all held in memory, or the open file
// and a window of its bytes that moves to wherever a read lands outside it,
// so that a page costs one small read whatever the file's size. Reads at or
// past the length give 0 at any distance, and so do bytes the file lost
// after it was opened.
class FileWindow {
public:
    void Assign(std::vector<std::uint8_t> bytes);

    // Opens path without reading; its length now is the end of the data. On
    // failure (anything but a regular file, 4 GiB or more) nothing changes.
    bool Open(const std::string& path, std::size_t windowSize, orbelin::FileFailure& failure);

    std::uint64_t Length() const { return mLength; }

    std::uint8_t At(std::uint64_t index) const {
        const std::uint64_t inWindow = index - mStart;
        return inWindow < mSpan ? mBytes[inWindow] : Miss(index);
    }

private:
    std::uint8_t Miss(std::uint64_t index) const;

    orbelin::ReadOnlyFile mFile;
    std::uint64_t mLength = 0;
    std::size_t mWindowSize = 0;
    // mSpan bytes of the data from offset mStart; moved by reads, hence mutable.
    mutable std::vector<std::uint8_t> mBytes;
    mutable std::uint64_t mStart = 0;
    mutable std::uint64_t mSpan = 0;
};

}  // namespace dravel
