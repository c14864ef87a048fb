#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform_file.h"
#include "windows_text.h"

namespace orbelin {

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

bool ReadOnlyFile::Open(const std::string& path, FileFailure& failure, ReadPattern pattern) {
    Close();
    const auto fail = [&](std::string reason) {
        failure = {path, std::move(reason)};
        return false;
    };
    const std::wstring widePath = WideFromUtf8(path);
    // Sharing all three lets the host keep, rewrite or delete the file while
    // it is open here. Opening a pipe connects without waiting for data.
    const HANDLE handle =
        ::CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, pattern == ReadPattern::Sequential ? FILE_FLAG_SEQUENTIAL_SCAN : 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder refuses the open itself; name its kind as POSIX does.
        const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return fail("Is a directory");
        }
        // Every instance of the pipe busy: a pipe all the same.
        if (error == ERROR_PIPE_BUSY) return fail("Not a regular file (a FIFO)");
        return fail(SystemErrorText(error));
    }
    const auto refuse = [&](std::string reason) {
        ::CloseHandle(handle);
        return fail(std::move(reason));
    };
    switch (::GetFileType(handle)) {
        case FILE_TYPE_DISK: break;
        case FILE_TYPE_PIPE: return refuse("Not a regular file (a FIFO)");
        case FILE_TYPE_CHAR: return refuse("Not a regular file (a character device)");
        default: return refuse("Not a regular file");
    }
    // A volume or a disk opened by its device name has no file size.
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle, &size)) return refuse("Not a regular file (a block device)");
    mHandle = reinterpret_cast<std::intptr_t>(handle);
    mLength = static_cast<std::uint64_t>(size.QuadPart);
    mPath = path;
    return true;
}

void ReadOnlyFile::Close() {
    if (mHandle != kNoHandle) ::CloseHandle(Native(mHandle));
    mHandle = kNoHandle;
    mLength = 0;
    mPath.clear();
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t size, std::size_t& got,
                          FileFailure& failure) const {
    got = 0;
    auto* bytes = static_cast<char*>(out);
    while (got < size) {
        const std::uint64_t at = offset + got;
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(at);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        const auto want = static_cast<DWORD>(std::min<std::size_t>(size - got, DWORD{1} << 30));
        DWORD n = 0;
        if (!::ReadFile(Native(mHandle), bytes + got, want, &n, &place)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF) break;
            failure = {mPath, SystemErrorText(error)};
            return false;
        }
        if (n == 0) break;
        got += n;
    }
    return true;
}

}  // namespace orbelin
