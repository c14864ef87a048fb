#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbelin {

// Reads a whole file with one sized read; never creates it. On failure
// returns false and puts the system's reason in reason.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string& reason);

// Same, into a byte string (for the text hand-off files).
bool ReadFileText(const std::string& path, std::string& out, std::string& reason);

}  // namespace orbelin
