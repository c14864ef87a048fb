#pragma once

#include <string>

namespace orbelin {

// Which file could not be opened or read, as the caller named it, and why:
// the system's reason or one of ours ("Not a regular file (a FIFO)", ...).
struct FileFailure {
    std::string Path;
    std::string Reason;
};

}  // namespace orbelin
