#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbelin::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds when it goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "orbelin-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        mPath = pattern;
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

}  // namespace orbelin::test
