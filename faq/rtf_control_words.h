#pragma once

// The control words the reader knows, one row each: what the word sets, or
// which destination it opens. A word not in the table is passed over (or,
// after \*, its group is skipped).

#include <span>
#include <string_view>

namespace faq {

// Where the text of a group goes. The values after PnText are only ever
// opened by a word, which turns them into one of the others.
enum class RtfDestination {
    None,               // a word that opens nothing
    Text,               // shown on the page
    Skip,               // never shown
    FontTable,          // \fonttbl
    ColorTable,         // \colortbl
    FieldInstruction,   // \fldinst: what a field does, such as the target of a link
    Picture,            // \pict
    ListTable,          // \listtable
    ListOverrideTable,  // \listoverridetable
    LevelText,          // \leveltext: a list level's marker
    MarkerText,         // \listtext, \pntext: the marker a list item shows
    Pn,                 // \pn: old-style paragraph numbering
    PnText,             // \pntxta, \pntxtb: the text around an old-style number
    FieldResult,        // \fldrslt: text shown, a link when the instruction is one
    ShapePicture,       // \shppict: the picture a modern reader shows
    NestedTableProps,   // \nesttableprops: the row definition of a table inside a cell
    ScriptSize,         // \updnprop: raised or lowered text is drawn smaller
};

enum class RtfWord {
    None,
    // The document.
    AnsiCodePage,
    DefaultFont,
    DefaultTab,
    FallbackCount,  // \uc
    Unicode,        // \u
    // Characters and character formats.
    Character,  // stands for the character Value
    Bold,
    Italic,
    Underline,  // Value: RtfUnderline
    Strike,
    Hidden,
    Subscript,
    Superscript,
    NoSuperSub,
    Up,
    Down,
    SmallCaps,
    AllCaps,
    Background,
    Font,
    FontSize,
    Color,
    Plain,
    DoubleByte,  // Value 1: \dbch, the text that follows is in double-byte characters; 0: \loch, \hich
    // Associated properties: those of double-byte text, where they differ.
    AssociatedBold,
    AssociatedItalic,
    AssociatedUnderline,  // Value: RtfUnderline
    AssociatedStrike,
    AssociatedSmallCaps,
    AssociatedAllCaps,
    AssociatedFontSize,
    // Paragraphs and their ends.
    ParagraphDefaults,
    Align,  // Value: RtfAlignment
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabKind,  // Value: RtfTabKind of the next \tx
    TabStop,
    InTable,
    TableLevel,
    ListOverride,
    ListLevel,
    Style,
    ContextualSpacing,
    ParagraphEnd,
    CellEnd,
    NestedCellEnd,
    RowEnd,
    NestedRowEnd,
    Field,
    // Table row definitions.
    RowDefaults,
    RowLeft,
    CellRight,
    CellMergeFirst,
    CellMerged,
    CellMergeTop,
    CellMergedAbove,
    CellShading,
    CellBorder,  // Value: RtfSide
    RowBorder,   // Value: RtfRowBorder
    ParagraphBorder,
    BorderStyle,  // Value: RtfBorderStyle
    BorderWidth,
    BorderColor,
    BorderNone,
    // The font table.
    FontCharset,
    FontCodePage,
    // The colour table.
    Red,
    Green,
    Blue,
    // Pictures.
    PictureKind,  // Value: RtfPictureKind
    PictureWidth,
    PictureHeight,
    GoalWidth,
    GoalHeight,
    ScaleX,
    ScaleY,
    // List tables.
    List,
    ListId,
    ListLevelDef,
    LevelFormat,
    LevelStart,
    // Old-style paragraph numbering.
    PnLevelBody,
    PnLevelBullet,
    PnLevel,
    PnStyle,  // Value: RtfNumbering
    PnStart,
    PnFont,
    PnTextBefore,
    PnTextAfter,
};

// The borders a row definition gives all its cells: the table's outer edges
// and the lines between its rows and its columns.
enum class RtfRowBorder { Top, Left, Bottom, Right, Horizontal, Vertical };

struct RtfControlWord {
    std::string_view Name;
    RtfWord What = RtfWord::None;
    int Value = 0;                                // what the word sets the property to, where it says
    RtfDestination Opens = RtfDestination::None;  // the destination the word opens
    bool ReadWhenStarred = false;                 // read even after a \* that marks it as skippable
};

// The row of a control word; nullptr for a word the reader does not know.
const RtfControlWord* FindRtfControlWord(std::string_view name);

// All rows, by name.
std::span<const RtfControlWord> RtfControlWords();

}  // namespace faq
