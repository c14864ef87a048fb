#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// What a command-line tool takes from the system as it starts: its arguments
// in UTF-8 (on Windows read from the wide command line, so any path can be
// named), and standard streams that pass bytes as they are (no LF to CR LF on
// Windows), so the output is the same bytes on every system.
class ToolStartup {
public:
    ToolStartup(int argc, char** argv);
    ToolStartup(const ToolStartup&) = delete;
    ToolStartup& operator=(const ToolStartup&) = delete;

    int Count() const { return static_cast<int>(mPointers.size()) - 1; }
    char** Arguments() { return mPointers.data(); }

private:
    std::vector<std::string> mArguments;
    // Into mArguments, ending in a null pointer as argv does.
    std::vector<char*> mPointers;
};

// Writes all of text to standard output or standard error; false with the
// system's reason once a write fails.
bool WriteStandardOutput(std::string_view text, std::string& reason);
bool WriteStandardError(std::string_view text, std::string& reason);

}  // namespace orbelin
