#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

enum class RtfUnderline { None, Single, Double, Dotted, Dashed, DashDot, DashDotDot, Wave, Thick, Words };

enum class RtfScript { Normal, Subscript, Superscript };

enum class RtfCaps { Normal, SmallCaps, AllCaps };

struct RtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    RtfUnderline Underline = RtfUnderline::None;
    bool Strike = false;
    RtfScript Script = RtfScript::Normal;
    int Raise = 0;  // half-points above the baseline (\up), below it when negative (\dn)
    RtfCaps Caps = RtfCaps::Normal;
    int HalfPoints = 24;
    std::string FontName;                // empty: the viewer's own font
    std::optional<RtfColor> Color;       // empty: the automatic text colour
    std::optional<RtfColor> Background;  // highlighting or character shading
    std::string Link;                    // the target of a hyperlink field's result; empty: no link
    bool operator==(const RtfCharFormat&) const = default;
};

enum class RtfPictureKind { Png, Jpeg, Bitmap, Emf, Wmf, Other };

// A picture as the page stores it, with the size it is shown at.
struct RtfPicture {
    RtfPictureKind Kind = RtfPictureKind::Other;
    std::string Bytes;
    int Width = 0;   // twips, goal size times scale
    int Height = 0;  // twips
};

// Text is UTF-8; a \line break is U+2028 and a \tab is '\t'. A run that holds
// a picture has no text.
struct RtfRun {
    std::string Text;
    RtfCharFormat Format;
    std::optional<RtfPicture> Picture;
};

enum class RtfAlignment { Left, Center, Right, Justify };

// Line spacing as \sl and \slmult give it: none, a multiple of single
// spacing in 240ths, at least so many twips, or exactly so many twips.
enum class RtfLineSpacing { Single, Multiple, AtLeast, Exactly };

enum class RtfTabKind { Left, Center, Right, Decimal };

struct RtfTabStop {
    int Position = 0;  // twips from the left margin
    RtfTabKind Kind = RtfTabKind::Left;
    bool operator==(const RtfTabStop&) const = default;
};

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
    std::vector<RtfTabStop> TabStops;
};

enum class RtfNumbering { None, Bullet, Decimal, UpperRoman, LowerRoman, UpperLetter, LowerLetter };

struct RtfTable;

// A paragraph, or a table when Table holds one (and Runs is empty).
struct RtfParagraph : RtfParagraphFormat {
    RtfNumbering Numbering = RtfNumbering::None;
    int ListLevel = -1;      // 0 for the outermost level of a list item, -1 outside lists
    std::string ListMarker;  // what a list item shows before its text: "3.", "iv)", "•"
    std::vector<RtfRun> Runs;
    std::vector<RtfTable> Table;
};

enum class RtfSide { Top, Left, Bottom, Right };

enum class RtfBorderStyle { Single, Double, Dotted, Dashed, Thick };

struct RtfBorder {
    int Width = 0;  // twips; 0: none
    RtfBorderStyle Style = RtfBorderStyle::Single;
    std::optional<RtfColor> Color;  // empty: the automatic colour
    bool operator==(const RtfBorder&) const = default;
};

struct RtfTableCell {
    int Right = 0;                 // the cell's right edge, twips from the left margin
    bool MergedIntoLeft = false;   // part of the cell on its left (\clmrg)
    bool MergedIntoAbove = false;  // part of the cell above (\clvmrg)
    std::optional<RtfColor> Shading;
    RtfBorder Borders[4];  // by RtfSide
    std::vector<RtfParagraph> Paragraphs;
};

struct RtfTableRow {
    int Left = 0;  // the row's left edge, twips from the left margin
    std::vector<RtfTableCell> Cells;
};

struct RtfTable {
    std::vector<RtfTableRow> Rows;
};

struct RtfDocument {
    std::vector<RtfParagraph> Paragraphs;
    int DefaultTab = 720;  // twips between the tab stops a paragraph does not set (\deftab)
};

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
