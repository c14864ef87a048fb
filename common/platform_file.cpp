/*
 * Gives ReadOnlyFile its moves, which hand the open handle from one object to another so that
 * exactly one of them closes it, and joins paths with the platform separator.
 */
#include "platform_file.h"

#include <utility>

namespace orbelin {

ReadOnlyFile::~ReadOnlyFile() { Close(); }

// The moved-from file is left closed, with length 0, so its destructor closes nothing.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : mHandle(std::exchange(other.mHandle, kNoHandle)),
      mLength(std::exchange(other.mLength, 0)),
      mPath(std::move(other.mPath)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this check, a self-move would close the handle and then take it back closed.
    if (this != &other) {
        Close();
        mHandle = std::exchange(other.mHandle, kNoHandle);
        mLength = std::exchange(other.mLength, 0);
        mPath = std::move(other.mPath);
    }
    return *this;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    path += kPathSeparator;
    path += name;
    return path;
}

}  // namespace orbelin
