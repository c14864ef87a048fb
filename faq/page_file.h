#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "file_failure.h"
#include "rtf_reader.h"

namespace faq {

// The largest page file ReadPageFile reads. A page this large is pictures:
// a camera's photo as a word processor saves it is hexadecimal digits, often
// twice (the picture and a copy for older readers), some 300 MB for 24
// megapixels. What a page holds beside its pictures is bounded by the guard
// of layout_cost.h. This bounds the memory a page takes while it is read.
inline constexpr std::uint64_t kMaxPageFileBytes = 512 * 1024 * 1024;

// Why a page could not be read: the file's failure (missing, unreadable, not
// a regular file, too large) or the reader's error.
struct PageLoad {
    std::optional<orbelin::FileFailure> File;
    RtfError Reader = RtfError::None;

    bool Loaded() const { return !File && Reader == RtfError::None; }
};

// Parses a page's bytes as ReadPageFile does: a page that costs the view
// more to lay out than CheckLayoutCost allows is refused with TooLarge. On
// failure document is left empty.
RtfError ParsePage(std::string_view bytes, RtfDocument& document);

// Reads and parses a page file with ParsePage; path is UTF-8 on every
// system. On failure document is left empty.
PageLoad ReadPageFile(const std::string& path, RtfDocument& document);

}  // namespace faq
