#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "rtf_document.h"

namespace faq {

enum class RtfError {
    None,
    NotRtf,          // does not begin with "{\rtf"
    Truncated,       // ends inside a group, a control word, an escape or \bin data
    Unbalanced,      // a '}' with no group open, or data after the closing '}'
    TooDeep,         // groups nested deeper than kMaxRtfGroupDepth
    BadEscape,       // \' not followed by two hexadecimal digits
    BadControlWord,  // a control word or its number longer than RTF allows
    TooLarge,        // more to lay out than the caller allows
};

inline constexpr int kMaxRtfGroupDepth = 100;

// What a page costs to lay out: each byte of text, each paragraph and run
// count one, each picture and table cell kCellLayoutCost, and each entry of
// the font, colour and list tables one. Picture data is free.
inline constexpr std::size_t kCellLayoutCost = 16;
inline constexpr std::size_t kNoLayoutLimit = std::numeric_limits<std::size_t>::max();

std::string_view RtfErrorText(RtfError error);

// Strict reader: any error leaves document empty. Single pass over the bytes,
// so its time is linear in the input whatever the input holds. A page whose
// layout cost passes maxLayoutCost is refused with TooLarge as soon as it does.
RtfError ParseRtf(std::string_view bytes, RtfDocument& document, std::size_t maxLayoutCost = kNoLayoutLimit);

// All the text of a document, paragraphs joined by '\n', a list item after its
// marker and a tab, table cells by '\t' and rows by '\n'.
std::string RtfPlainText(const RtfDocument& document);

}  // namespace faq
