#include "file_window.h"

#include <algorithm>
#include <utility>

namespace dravel {

namespace {

// Offsets are shown with eight hex digits.
constexpr std::uint64_t kMaxListedLength = 0xFFFFFFFFu;

// A window placed on a miss keeps up to this many bytes before the read:
// decoders step back within an instruction, which may have begun before it.
constexpr std::uint64_t kBackRoom = 4096;

}  // namespace

void FileWindow::Assign(std::vector<std::uint8_t> bytes) {
    mFile.Close();
    mLength = bytes.size();
    mBytes = std::move(bytes);
    mStart = 0;
    mSpan = mLength;
}

bool FileWindow::Open(const std::string& path, std::size_t windowSize, orbelin::FileFailure& failure) {
    orbelin::ReadOnlyFile file;
    if (!file.Open(path, failure)) return false;
    if (file.Length() > kMaxListedLength) {
        failure = {path, "the file is 4 GiB or larger, beyond what eight-digit offsets can show"};
        return false;
    }
    mFile = std::move(file);
    mLength = mFile.Length();
    mWindowSize = std::max<std::size_t>(windowSize, 1);
    mBytes = std::vector<std::uint8_t>(std::min<std::uint64_t>(mWindowSize, mLength));
    // Empty: the first read fills it, from the file as it is then.
    mStart = 0;
    mSpan = 0;
    return true;
}

std::uint8_t FileWindow::Miss(std::uint64_t index) const {
    if (index >= mLength || !mFile.IsOpen()) return 0;
    mStart = index - std::min({index, kBackRoom, std::uint64_t{mWindowSize / 4}});
    mSpan = std::min<std::uint64_t>(mWindowSize, mLength - mStart);
    std::size_t got = 0;
    orbelin::FileFailure failure;
    if (!mFile.ReadAt(mStart, mBytes.data(), mSpan, got, failure)) got = 0;
    // Shrunk since it was opened, or unreadable: the missing bytes read as 0.
    std::fill(mBytes.begin() + static_cast<std::ptrdiff_t>(got), mBytes.begin() + static_cast<std::ptrdiff_t>(mSpan),
              std::uint8_t{0});
    return mBytes[index - mStart];
}

}  // namespace dravel
