#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace faq {

struct RtfColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const RtfColor&) const = default;
};

struct RtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int HalfPoints = 24;
    std::string FontName;           // empty: the viewer's own font
    std::optional<RtfColor> Color;  // empty: the automatic text colour
    bool operator==(const RtfCharFormat&) const = default;
};

// Text is UTF-8; a \line break is U+2028 and a \tab is '\t'.
struct RtfRun {
    std::string Text;
    RtfCharFormat Format;
};

enum class RtfAlignment { Left, Center, Right, Justify };

// Line spacing as \sl and \slmult give it: none, a multiple of single
// spacing in 240ths, at least so many twips, or exactly so many twips.
enum class RtfLineSpacing { Single, Multiple, AtLeast, Exactly };

// Indents and spacing in twips.
struct RtfParagraphFormat {
    RtfAlignment Alignment = RtfAlignment::Left;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstLineIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    RtfLineSpacing LineSpacing = RtfLineSpacing::Single;
    int LineSpacingValue = 0;
    std::vector<int> TabStops;
};

struct RtfParagraph : RtfParagraphFormat {
    std::vector<RtfRun> Runs;
};

struct RtfDocument {
    std::vector<RtfParagraph> Paragraphs;
};

enum class RtfError {
    None,
    NotRtf,          // does not begin with "{\rtf"
    Truncated,       // ends inside a group, a control word, an escape or \bin data
    Unbalanced,      // a '}' with no group open, or data after the closing '}'
    TooDeep,         // groups nested deeper than kMaxRtfGroupDepth
    BadEscape,       // \' not followed by two hexadecimal digits
    BadControlWord,  // a control word or its number longer than RTF allows
};

inline constexpr int kMaxRtfGroupDepth = 100;

std::string_view RtfErrorText(RtfError error);

// Strict reader: any error leaves document empty. Single pass over the bytes,
// so its time is linear in the input whatever the input holds.
RtfError ParseRtf(std::string_view bytes, RtfDocument& document);

// All the text of a document, paragraphs joined by '\n'.
std::string RtfPlainText(const RtfDocument& document);

}  // namespace faq
