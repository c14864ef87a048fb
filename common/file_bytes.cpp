/*
 * Reads a whole file into a byte vector or a string through one template: open it, refuse it by
 * length, do one sized read, then read 64 KiB steps until nothing more comes; any failure empties
 * out.
 */
#include "file_bytes.h"

namespace orbelin {

namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, FileFailure& failure, std::uint64_t maxSize) {
    ReadOnlyFile file;
    if (!file.Open(path, failure)) return false;
    // The length from the open is checked before anything is allocated or read.
    if (file.Length() > maxSize) {
        failure = {path, kFileTooLarge};
        return false;
    }
    // One sized read; a file that grew meanwhile goes on in 64 KiB steps.
    out.assign(static_cast<std::size_t>(file.Length()), 0);
    std::size_t got = 0;
    if (!file.ReadAt(0, out.data(), out.size(), got, failure)) {
        out.clear();
        return false;
    }
    // A short read means the file shrank after the open; the bytes read are kept and the call
    // succeeds.
    if (got < out.size()) {
        out.resize(got);
        return true;
    }
    char chunk[65536];
    for (;;) {
        std::size_t more = 0;
        if (!file.ReadAt(out.size(), chunk, sizeof chunk, more, failure)) {
            out.clear();
            return false;
        }
        if (more == 0) return true;
        // The limit is checked again on each step, since a file growing after the open could pass
        // it.
        if (out.size() + more > maxSize) {
            failure = {path, kFileTooLarge};
            out.clear();
            return false;
        }
        out.insert(out.end(), chunk, chunk + more);
    }
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, FileFailure& failure,
                   std::uint64_t maxSize) {
    return ReadInto(path, out, failure, maxSize);
}

// The text hand-off files are read with no size limit.
bool ReadFileText(const std::string& path, std::string& out, FileFailure& failure) {
    return ReadInto(path, out, failure, UINT64_MAX);
}

}  // namespace orbelin
