#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

enum class SpecialKind { Fifo, Socket, Device, Folder };

// The system's reason why a test cannot have a file of kind here, or empty.
inline std::string_view SpecialKindMissing([[maybe_unused]] SpecialKind kind) {
#ifdef _WIN32
    if (kind == SpecialKind::Socket) return "Windows has no socket files";
#endif
    return {};
}

// The system's reason why it has no device that is always full, or empty.
inline std::string_view FullDeviceMissing() {
#ifdef _WIN32
    return "Windows has no device that is always full";
#else
    return {};
#endif
}

// Paths that the system itself holds and that are not regular files, each
// with the reason a read gives: other names of a device, a drive's root.
inline std::vector<std::pair<std::string, std::string>> SystemSpecialPaths() {
#ifdef _WIN32
    return {{"\\\\.\\NUL", "Not a regular file (a character device)"}, {"C:\\", "Is a directory"}};
#else
    return {{"/dev/null", "Not a regular file (a character device)"}};
#endif
}

// A path that is not a regular file, of a kind, to hand to what opens files:
// made at where for a FIFO, a socket or a folder; the system's own path for a
// device and, on Windows, for a FIFO (a named pipe whose server end lives as
// long as this and never writes, so that an open that waited would hang).
class SpecialFile {
public:
    SpecialFile(SpecialKind kind, const std::filesystem::path& where) : mPath(where.string()) {
        mProblem = std::string(SpecialKindMissing(kind));
        if (!mProblem.empty()) return;
        std::error_code error;
        switch (kind) {
            case SpecialKind::Folder:
                if (!std::filesystem::create_directory(where, error)) mProblem = "cannot make the folder " + mPath;
                break;
            case SpecialKind::Device: mPath = std::string(kCharacterDevice); break;
#ifdef _WIN32
            case SpecialKind::Fifo:
                mPipe = std::make_unique<NamedPipe>("orbelin-" + where.filename().string() + "-" +
                                                    std::to_string(::GetCurrentProcessId()));
                mPath = mPipe->Path();
                if (!mPipe->Made()) mProblem = "cannot make the named pipe " + mPath;
                break;
            case SpecialKind::Socket: break;
#else
            case SpecialKind::Fifo:
                if (!MakeFifo(mPath)) mProblem = "cannot make a FIFO at " + mPath + ": " + std::strerror(errno);
                break;
            case SpecialKind::Socket:
                if (!MakeSocketFile(mPath)) mProblem = "cannot make a socket at " + mPath + ": " + std::strerror(errno);
                break;
#endif
        }
    }

    const std::string& Path() const { return mPath; }
    bool Made() const { return mProblem.empty(); }
    // Why it was not made: the system lacks the kind, or making it failed.
    const std::string& Problem() const { return mProblem; }

private:
    std::string mPath;
    std::string mProblem;
#ifdef _WIN32
    std::unique_ptr<NamedPipe> mPipe;
#endif
};

}  // namespace orbelin::test
