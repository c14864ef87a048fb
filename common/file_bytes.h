#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_failure.h"
#include "platform_file.h"

namespace orbelin {

// The reason ReadFileBytes gives for a file longer than its limit.
inline constexpr const char* kFileTooLarge = "the file is too large";

// Reads a whole regular file; never creates it. On failure returns false and
// says why in failure. A file longer than maxSize is refused before anything
// is read.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, FileFailure& failure,
                   std::uint64_t maxSize = UINT64_MAX);

// Same, into a byte string (for the text hand-off files).
bool ReadFileText(const std::string& path, std::string& out, FileFailure& failure);

}  // namespace orbelin
