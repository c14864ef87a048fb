#pragma once

// The readers of the destinations that are not text: the font, colour and
// list tables, pictures and field instructions. The reader hands each the
// words and bytes of its group.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtf_code_pages.h"
#include "rtf_control_words.h"
#include "rtf_document.h"
#include "rtf_layout_cost.h"

namespace faq {

inline constexpr int kMaxIndent = 31680;  // 22 inches, the page width RTF allows
inline constexpr int kMaxListLevels = 9;
inline constexpr std::size_t kMaxMarker = 64;
inline constexpr std::size_t kMaxFieldInstruction = 2048;

struct RtfFontEntry {
    std::string Name;
    int CodePage = 0;  // 0: the document's; -1: one the reader does not decode
    RtfSymbolFont Symbol = RtfSymbolFont::None;
};

// \fonttbl: "\f1\fcharset161 Tahoma;" an entry, with or without a group around it.
class RtfFontTable {
public:
    RtfFontTable(const int& ansiCodePage, RtfLayoutCost& cost) : mAnsiCodePage(ansiCodePage), mCost(cost) {}

    void OnWord(RtfWord what, int param);
    void OnByte(unsigned char byte, bool escaped);
    void OnText(std::string_view bytes);
    // Ends the entry being read, as the table's group closes.
    void Finish();

    // nullptr when the table does not name the font.
    const RtfFontEntry* At(int number) const;

private:
    const int& mAnsiCodePage;
    RtfLayoutCost& mCost;
    std::map<int, RtfFontEntry> mFonts;
    bool mOpen = false;
    int mNumber = 0;
    int mCodePage = 0;
    int mCharset = 0;
    std::string mBytes;
};

// \colortbl: "\red255\green0\blue0;" an entry; an empty entry is the automatic colour.
class RtfColorTable {
public:
    explicit RtfColorTable(RtfLayoutCost& cost) : mCost(cost) {}

    void OnWord(RtfWord what, int param);
    void OnByte(unsigned char byte, bool escaped);

    // Empty for index 0, the automatic colour, and for one the table lacks.
    std::optional<RtfColor> At(int index) const;

private:
    RtfLayoutCost& mCost;
    std::vector<std::optional<RtfColor>> mColors;
    RtfColor mColor;
    bool mSet = false;
};

// \pict: the picture's kind and sizes, and its data in hexadecimal or after \bin.
class RtfPictureReader {
public:
    void Start();
    void OnWord(RtfWord what, int value, int param);
    // Hexadecimal digits, straight into the picture's bytes; what follows them
    // in the page tells how many more there are.
    void OnHex(std::string_view digits, std::string_view following);
    void OnBinary(std::string_view data);
    // The picture at the size it is shown: its goal size, or its own size where
    // the page gives none; nothing when that size is empty.
    std::optional<RtfPicture> Finish();

private:
    RtfPicture mPicture;
    int mWidth = 0, mHeight = 0, mGoalWidth = 0, mGoalHeight = 0, mScaleX = 100, mScaleY = 100;
    int mNibble = -1;
};

struct RtfListLevelDef {
    int Format = 0;  // \levelnfc
    int Start = 1;
    int Font = -1;
    std::u32string Text;  // \leveltext: its length first, level numbers as 0-8, bytes as U+F000 + byte
};

struct RtfListDef {
    int Id = 0;
    std::vector<RtfListLevelDef> Levels;
};

// \listtable and \listoverridetable: the lists, their levels, and which list a \ls number stands for.
class RtfListTables {
public:
    explicit RtfListTables(RtfLayoutCost& cost) : mCost(cost) {}

    void OnListWord(RtfWord what, int param);
    void OnOverrideWord(RtfWord what, int param);
    // Starts the \leveltext of the level being read; false when there is none.
    bool OpenLevelText();
    void AppendLevelText(char32_t c);

    // The list a paragraph's \ls number names, and its id.
    const RtfListDef* Find(int listOverride, int& listId) const;

private:
    RtfLayoutCost& mCost;
    std::vector<RtfListDef> mLists;
    std::map<int, int> mOverrides;  // \ls number to \listid
    int mOverrideList = 0;
};

struct RtfEquationPiece {
    std::string Text;
    RtfScript Script = RtfScript::Normal;
};

// The text of an equation field's instruction (EQ \s\do5(2), \f(1,2), ...),
// for a field that gives no result: its switches' arguments, a fraction's
// parts joined by '/', what \s\up and \s\do raise and lower as super- and
// subscripts; empty for any other field.
std::vector<RtfEquationPiece> EquationText(std::string_view instruction);

// \field: its instruction (\fldinst), the link its result (\fldrslt) is, and
// whether that result showed any text.
class RtfFieldReader {
public:
    // A \field word in a group at depth.
    void Begin(std::size_t depth);
    void OpenInstruction() { mInstruction.clear(); }
    void AppendInstruction(std::string_view utf8);
    // The result begins when shown bytes of text have been shown; what it
    // links to, or nothing.
    std::string OpenResult(std::size_t shown);
    // Whether the field's group is the one at depth.
    bool EndsAt(std::size_t depth) const { return mDepth != 0 && mDepth == depth; }
    // Ends the field: the text an equation field shows when it wrote no result of its own.
    std::vector<RtfEquationPiece> Finish(std::size_t shown);

private:
    static constexpr std::size_t kNoResult = SIZE_MAX;

    std::string mInstruction;
    std::size_t mDepth = 0;                // 0: no field open
    std::size_t mResultShown = kNoResult;  // the text shown when the result began
};

// Appends as much of utf8 as keeps text within most bytes, in whole characters.
void AppendCapped(std::string& text, std::string_view utf8, std::size_t most);

// The target of a hyperlink field's instruction: HYPERLINK "target" or
// HYPERLINK target, \l "name" for a place in the page itself ("#name");
// empty for any other field.
std::string HyperlinkTarget(std::string_view instruction);

}  // namespace faq
