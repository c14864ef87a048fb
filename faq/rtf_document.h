#pragma once

// The document model: what the reader makes of a page, and all that the
// window sees of it.

#include <cstdint>
#include <optional>
#include <string>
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
    int Raise = 0;  // half-points above the baseline (\up), below it when negative (\dn); HalfPoints is
                    // then the size the raised text is drawn at, already smaller where it is a script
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
    int Style = 0;                   // the paragraph style's number (\s)
    bool ContextualSpacing = false;  // no space between it and a paragraph of its style that says so too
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

}  // namespace faq
