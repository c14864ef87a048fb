/*
 * Keeps the arguments as the bytes the system passed and writes to the standard descriptors
 * directly, finishing the whole text.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform_console.h"

namespace orbelin {

namespace {

bool WriteAll(int fd, std::string_view text, std::string& reason) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal that arrives before anything is written is not a failure; the same write is
            // tried again.
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return false;
        }
        // A write may take only part of the text; the loop goes on from where it stopped.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

ToolStartup::ToolStartup(int argc, char** argv) : mArguments(argv, argv + argc) {
    for (std::string& argument : mArguments) mPointers.push_back(argument.data());
    mPointers.push_back(nullptr);
}

bool WriteStandardOutput(std::string_view text, std::string& reason) { return WriteAll(STDOUT_FILENO, text, reason); }

bool WriteStandardError(std::string_view text, std::string& reason) { return WriteAll(STDERR_FILENO, text, reason); }

}  // namespace orbelin
