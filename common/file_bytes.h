#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbelin {

// The reason ReadFileBytes gives for a file longer than its limit.
inline constexpr const char* kFileTooLarge = "the file is too large";

// Reads a whole file with one sized read; never creates it. On failure
// returns false and puts the system's reason in reason. A file longer than
// maxSize is refused before anything is read.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string& reason,
                   std::uint64_t maxSize = UINT64_MAX);

// Same, into a byte string (for the text hand-off files).
bool ReadFileText(const std::string& path, std::string& out, std::string& reason);

}  // namespace orbelin
