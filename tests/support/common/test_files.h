#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace orbelin::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds when it goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "orbelin-test") {
#ifdef _WIN32
        std::random_device random;
        for (int attempt = 0; attempt < 100 && mPath.empty(); ++attempt) {
            const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                               (std::string(prefix) + "." + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(path)) mPath = path;
        }
        if (mPath.empty()) std::abort();
#else
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        mPath = pattern;
#endif
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(std::string_view name) const { return mPath / name; }

private:
    std::filesystem::path mPath;
};

// A file of length bytes that holds zeros (a hole where the file system
// allows, so it takes no room) except for the bytes set within it.
inline bool MakeSparseFile(const std::filesystem::path& path, std::uint64_t length,
                           std::initializer_list<std::pair<std::uint64_t, std::uint8_t>> bytes = {}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    std::error_code error;
    std::filesystem::resize_file(path, length, error);
    if (error) return false;
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [offset, byte] : bytes) {
        if (offset >= length) continue;
        file.seekp(static_cast<std::streamoff>(offset));
        file.put(static_cast<char>(byte));
    }
    return static_cast<bool>(file);
}

// Overwrites the bytes at offset, leaving the rest of the file as it is.
inline bool WriteAt(const std::filesystem::path& path, std::uint64_t offset, std::string_view bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

#ifdef _WIN32
// Files that are not regular files, as Windows has them.

// The character device every Windows system has.
inline constexpr std::string_view kCharacterDevice = "NUL";

// A named pipe, \\.\pipe\NAME, with a server end that accepts a client and
// never writes: an open that waited for data would hang.
class NamedPipe {
public:
    explicit NamedPipe(std::string_view name) : mPath("\\\\.\\pipe\\" + std::string(name)) {
        mServer = ::CreateNamedPipeA(mPath.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 4, 4096, 4096, 0,
                                     nullptr);
    }
    ~NamedPipe() {
        if (mServer != INVALID_HANDLE_VALUE) ::CloseHandle(mServer);
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool Made() const { return mServer != INVALID_HANDLE_VALUE; }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    HANDLE mServer = INVALID_HANDLE_VALUE;
};
#else
// The character device every POSIX system has.
inline constexpr std::string_view kCharacterDevice = "/dev/zero";

// A FIFO at path, with no writer: an open for reading that waits would hang.
inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// A socket file at path; a bound socket leaves its file behind after the
// descriptor closes.
inline bool MakeSocketFile(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
#endif

}  // namespace orbelin::test
