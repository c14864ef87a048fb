#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "file_failure.h"
#include "rtf_reader.h"

namespace faq {

// The largest page file ReadPageFile reads. A page may hold pictures of many
// megabytes, stored as hexadecimal digits and often twice; this bounds the
// memory a page takes.
inline constexpr std::uint64_t kMaxPageFileBytes = 64 * 1024 * 1024;

// Why a page could not be read: the file's failure (missing, unreadable, not
// a regular file, too large) or the reader's error.
struct PageLoad {
    std::optional<orbelin::FileFailure> File;
    RtfError Reader = RtfError::None;

    bool Loaded() const { return !File && Reader == RtfError::None; }
};

// Reads and parses a page file; path is UTF-8 on every system. A page that
// costs the view more to lay out than CheckLayoutCost allows is refused with
// TooLarge. On failure document is left empty.
PageLoad ReadPageFile(const std::string& path, RtfDocument& document);

}  // namespace faq
