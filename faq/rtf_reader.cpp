/*
 * Turns the bytes of an RTF page into an RtfDocument. Run pulls tokens one at a time; each '{'
 * pushes a copy of the current GroupState and each '}' pops it, so formats set inside a group end
 * with it. The group's destination decides where words, bytes and text go: the font, color and
 * list tables, the picture or field readers, \pn or \listtext gathering, or the text itself, which
 * is decoded to UTF-8, merged into formatted runs and closed into paragraphs that the table
 * builder places. Every run, byte, paragraph and picture adds to a shared layout cost, and the
 * read stops with TooLarge once it is over the cap. ParseRtf leaves the document empty whenever
 * the read fails.
 */
#include "rtf_reader.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "code_page.h"
#include "hex_text.h"
#include "rtf_code_pages.h"
#include "rtf_control_words.h"
#include "rtf_destinations.h"
#include "rtf_layout_cost.h"
#include "rtf_lists.h"
#include "rtf_tables.h"
#include "rtf_tokenizer.h"

namespace faq {

namespace {

using orbelin::CodePage;

// The page must begin with these bytes exactly; no leading space or byte-order mark is accepted.
constexpr std::string_view kRtfStart = "{\\rtf";
constexpr int kMaxHalfPoints = 3276;
// Tab stops past this many in one paragraph are dropped.
constexpr std::size_t kMaxTabStops = 64;
// The smallest share of its size a script is drawn at, in hundredths of a
// percent (\updnprop): writers use about 58 %; far less would not be read.
constexpr int kMinScriptSize = 2000;

// The formats of double-byte text where they differ from the others' (\ab, \ai, ...);
// empty: as the others.
struct AssociatedFormat {
    // Each unset optional takes the value of the matching non-associated format in CurrentFormat.
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<RtfUnderline> Underline;
    std::optional<bool> Strike;
    std::optional<RtfCaps> Caps;
    int HalfPoints = 0;  // 0: as the others
};

// What \plain resets.
struct CharacterState {
    bool Bold = false;
    bool Italic = false;
    RtfUnderline Underline = RtfUnderline::None;
    bool Strike = false;
    bool Hidden = false;
    RtfScript Script = RtfScript::Normal;
    int Raise = 0;
    int ScriptSize = 0;  // raised text drawn at so many hundredths of a percent of its size (\updnprop); 0: not scaled
    RtfCaps Caps = RtfCaps::Normal;
    // 24 half-points is 12 points; \fs with no parameter also goes back to this.
    int HalfPoints = 24;
    int FontNumber = -1;  // -1: the document's default font
    int ColorIndex = 0;
    int BackgroundIndex = 0;
    std::string Link;
    bool DoubleByte = false;  // \dbch is in force, not \loch or \hich
    // Only applied while DoubleByte is set.
    AssociatedFormat Associated;
};

// What \pard resets. \sl and \slmult come in either order, so both are kept
// as given and the format's line spacing is worked out again from the two.
struct ParagraphState {
    // Copied into each paragraph as it ends.
    RtfParagraphFormat Format;
    int Sl = 0;  // 0 single; 240ths of a line under \slmult1, else twips, at least (> 0) or exactly (< 0)
    bool SlMult = false;
    RtfTabKind NextTab = RtfTabKind::Left;
    int TableLevel = 0;  // 0 outside tables, 1 in a table, 2 in a table inside a cell, ...
    // The paragraph's \ls and \ilvl, and its \pn numbering, which a nested \pn group writes
    // through mPnOwner.
    RtfListItem List;
};

// Called after either word so the order does not matter: \sl360\slmult1 gives Multiple 360 (one
// and a half lines), \sl-360 alone gives Exactly 360 twips, \sl0 gives Single.
void SetLineSpacing(ParagraphState& paragraph) {
    RtfParagraphFormat& format = paragraph.Format;
    format.LineSpacingValue = std::abs(paragraph.Sl);
    if (paragraph.Sl == 0) {
        format.LineSpacing = RtfLineSpacing::Single;
    } else if (paragraph.SlMult) {
        format.LineSpacing = RtfLineSpacing::Multiple;
    } else {
        format.LineSpacing = paragraph.Sl > 0 ? RtfLineSpacing::AtLeast : RtfLineSpacing::Exactly;
    }
}

// What a '{' saves and the matching '}' restores.
struct GroupState {
    RtfDestination Dest = RtfDestination::Text;
    CharacterState Character;
    int FallbackCount = 1;
    ParagraphState Paragraph;
    bool Starred = false;      // a \* came first: skip unless the word is read anyway
    bool NestedProps = false;  // inside \nesttableprops
};

// Reads the tokens of a page into the document: keeps the group stack and
// the text and paragraph formats in force, hands the words and bytes of
// other destinations to their readers, and gathers runs into paragraphs.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t maxCost, RtfDocument& document)
        : mIn(bytes), mTokens(bytes), mDocument(document), mCost(maxCost) {}

    RtfError Run();

private:
    GroupState& State() { return mStack.back(); }

    RtfError OpenGroup();
    void CloseGroup();
    void OnWord(const RtfToken& token);
    void OnSymbol(unsigned char symbol);
    void OnByte(unsigned char byte, bool escaped);
    void OnText(std::string_view bytes);
    void OnBinary(std::string_view data);
    void Open(RtfDestination destination, int param);
    void TextWord(const RtfControlWord& row, const RtfToken& token);
    void Associated(const RtfControlWord& row, bool on, int param);
    void PlainText(std::string_view bytes);
    void DecodedByte(unsigned char byte);
    void Unicode(int param);
    void AppendText(std::string_view utf8);
    void AppendRun(std::string_view utf8, RtfCharFormat format);
    void FinishField();
    void AppendCodePoint(char32_t cp);
    void FlushSurrogate();
    void FinishPicture();
    void EndParagraph(int level);
    void EndCell(int level);

    const RtfFontEntry* CurrentFont() const;
    const CodePage* TextCodePage() const;
    RtfCharFormat CurrentFormat() const;

    std::string_view mIn;
    RtfTokenizer mTokens;
    RtfDocument& mDocument;
    RtfLayoutCost mCost;
    // Empty before the first '{' and again after the outermost '}'.
    std::vector<GroupState> mStack;
    char16_t mHighSurrogate = 0;
    std::vector<RtfRun> mRuns;  // of the paragraph being read
    std::string mMarkerText;    // its \listtext or \pntext

    int mAnsiCodePage = kAnsiCodePage;
    int mDefaultFont = -1;
    // Members are built in declaration order, so the font, color, list, numbering and table
    // members below must stay after the members their constructors take references to.
    RtfFontTable mFonts{mAnsiCodePage, mCost};
    RtfColorTable mColors{mCost};
    RtfFieldReader mField;
    std::size_t mShownText = 0;     // bytes of text shown so far
    std::size_t mPictureDepth = 0;  // the depth of the \pict group being read; 0: none
    RtfPictureReader mPicture;
    RtfListTables mLists{mCost};
    RtfListNumbering mNumbering{mLists, mFonts, mAnsiCodePage};
    // Index into mStack, checked against the stack size before each use since that group may have
    // closed.
    std::size_t mPnOwner = 0;  // the group whose paragraph a \pn numbers
    bool mPnAfter = false;     // \pntxta, not \pntxtb, is being read
    // Top-level paragraphs go straight into the document; the builder hands out cell containers
    // for nested ones.
    RtfTableBuilder mTables{mDocument.Paragraphs, mColors, mCost};
    int mScriptSize = 0;  // an \updnprop came before the next \up or \dn: its size; 0: none
};

RtfError Reader::Run() {
    // Rejected before any tokenizing.
    if (!mIn.starts_with(kRtfStart)) return RtfError::NotRtf;
    RtfToken token;
    for (;;) {
        if (const RtfError error = mTokens.Next(token); error != RtfError::None) return error;
        switch (token.Kind) {
            // Input ending before the outermost group closes is a cut-off document.
            case RtfTokenKind::End: return RtfError::Truncated;
            case RtfTokenKind::GroupOpen:
                if (const RtfError error = OpenGroup(); error != RtfError::None) return error;
                break;
            case RtfTokenKind::GroupClose: {
                if (mStack.empty()) return RtfError::Unbalanced;
                CloseGroup();
                // Closing the outermost group ends the read; only whitespace and NULs may follow
                // it.
                if (!mStack.empty()) break;
                // Writers often end the file with a line break or NULs.
                const std::string_view rest = mTokens.Rest();
                const bool blank = std::all_of(rest.begin(), rest.end(), [](char r) {
                    return r == '\r' || r == '\n' || r == ' ' || r == '\t' || r == '\0';
                });
                if (!blank) return RtfError::Unbalanced;
                return mCost.Over() ? RtfError::TooLarge : RtfError::None;
            }
            case RtfTokenKind::ControlWord: OnWord(token); break;
            case RtfTokenKind::Symbol: OnSymbol(token.Byte); break;
            case RtfTokenKind::Byte: OnByte(token.Byte, token.Escaped); break;
            case RtfTokenKind::Text: OnText(token.Text); break;
            case RtfTokenKind::Binary: OnBinary(token.Text); break;
        }
        // Checked after every token so an oversized page stops as soon as the cap is passed.
        if (mCost.Over()) return RtfError::TooLarge;
        // Nothing in a skipped group shows: on to its end at once.
        if (!mStack.empty() && State().Dest == RtfDestination::Skip) {
            // The room left under the depth limit bounds how deep groups inside the skipped one
            // may nest.
            const std::size_t room = static_cast<std::size_t>(kMaxRtfGroupDepth) - mStack.size();
            if (const RtfError error = mTokens.SkipGroup(room); error != RtfError::None) return error;
        }
    }
}

RtfError Reader::OpenGroup() {
    if (mStack.size() >= static_cast<std::size_t>(kMaxRtfGroupDepth)) return RtfError::TooDeep;
    // The first group starts from defaults; each later one inherits everything from its parent.
    mStack.push_back(mStack.empty() ? GroupState{} : mStack.back());
    // \* applies only to the group it begins, so a child must not inherit it.
    State().Starred = false;
    return RtfError::None;
}

void Reader::CloseGroup() {
    // These steps come before the pop so that the closing group's own state is still on top when
    // the font, picture and field are finished.
    if (State().Dest == RtfDestination::FontTable) mFonts.Finish();
    if (mPictureDepth == mStack.size()) FinishPicture();
    if (mField.EndsAt(mStack.size())) FinishField();
    // The outermost group closing ends the document: a final paragraph with text but no \par is
    // still kept.
    if (mStack.size() == 1) {
        FlushSurrogate();
        if (!mRuns.empty()) EndParagraph(State().Paragraph.TableLevel);
        mTables.SetDepth(0);
    }
    mStack.pop_back();
}

void Reader::OnWord(const RtfToken& token) {
    GroupState& state = State();
    if (state.Dest == RtfDestination::Skip) return;
    const RtfControlWord* row = FindRtfControlWord(token.Text);
    // A \* covers only the word right after it.
    const bool starred = std::exchange(state.Starred, false);
    if (row == nullptr) {
        // An unknown word after \* skips its group; an unknown word without one is ignored.
        if (starred) state.Dest = RtfDestination::Skip;
        return;
    }
    if (row->Opens == RtfDestination::Skip || (starred && !row->ReadWhenStarred)) {
        state.Dest = RtfDestination::Skip;
        return;
    }
    if (row->What == RtfWord::FallbackCount) {
        state.FallbackCount = std::clamp(token.Param, 0, 255);
        return;
    }
    if (row->Opens != RtfDestination::None) {
        Open(row->Opens, token.Param);
        return;
    }
    switch (state.Dest) {
        case RtfDestination::FontTable: mFonts.OnWord(row->What, token.Param); return;
        case RtfDestination::ColorTable: mColors.OnWord(row->What, token.Param); return;
        case RtfDestination::Picture: mPicture.OnWord(row->What, row->Value, token.Param); return;
        case RtfDestination::ListTable: mLists.OnListWord(row->What, token.Param); return;
        case RtfDestination::ListOverrideTable: mLists.OnOverrideWord(row->What, token.Param); return;
        case RtfDestination::Pn:
            // The \pn words go to the paragraph state of the enclosing group. A \pntxtb or \pntxta
            // turns this group into PnText so the text that follows is gathered as marker text.
            if (mPnOwner < mStack.size() &&
                ApplyPnWord(mStack[mPnOwner].Paragraph.List.Pn, row->What, row->Value, token.Param, mPnAfter)) {
                State().Dest = RtfDestination::PnText;
            }
            return;
        case RtfDestination::PnText:
        case RtfDestination::LevelText:
            if (row->What == RtfWord::Unicode && token.HasParam) Unicode(token.Param);
            else if (row->What == RtfWord::Character) AppendCodePoint(static_cast<char32_t>(row->Value));
            return;
        case RtfDestination::Text:
        case RtfDestination::FieldInstruction:
        case RtfDestination::MarkerText: TextWord(*row, token); return;
        default: return;
    }
}

void Reader::Open(RtfDestination destination, int param) {
    GroupState& state = State();
    const bool text = state.Dest == RtfDestination::Text;
    switch (destination) {
        case RtfDestination::FontTable:
        case RtfDestination::ColorTable:
        case RtfDestination::ListTable:
        case RtfDestination::ListOverrideTable: state.Dest = destination; break;
        case RtfDestination::FieldInstruction:
            state.Dest = RtfDestination::FieldInstruction;
            mField.OpenInstruction();
            break;
        case RtfDestination::FieldResult:
            state.Dest = RtfDestination::Text;
            // The result text takes the link found in the instruction, if any; mShownText tells
            // the field reader where the result begins.
            if (std::string link = mField.OpenResult(mShownText); !link.empty()) state.Character.Link = std::move(link);
            break;
        case RtfDestination::ShapePicture:
            // A shape's picture inside a picture stays with it; elsewhere its contents are read as
            // ordinary text.
            if (state.Dest != RtfDestination::Picture) state.Dest = RtfDestination::Text;
            break;
        case RtfDestination::Picture:
            if (text) {
                state.Dest = RtfDestination::Picture;
                // The depth lets CloseGroup finish the picture when this group closes.
                mPictureDepth = mStack.size();
                mPicture.Start();
            } else {
                state.Dest = RtfDestination::Skip;
            }
            break;
        case RtfDestination::LevelText:
            state.Dest = state.Dest == RtfDestination::ListTable && mLists.OpenLevelText() ? RtfDestination::LevelText
                                                                                           : RtfDestination::Skip;
            break;
        case RtfDestination::MarkerText:
            state.Dest = text ? RtfDestination::MarkerText : RtfDestination::Skip;
            // Only the latest \listtext before the paragraph ends is kept.
            if (text) mMarkerText.clear();
            break;
        case RtfDestination::Pn:
            // Its words number the paragraph of the group around it.
            if (text && mStack.size() >= 2) {
                // The top of the stack is the \pn group itself, so its enclosing group is one
                // below. Its \pn state starts over from defaults.
                mPnOwner = mStack.size() - 2;
                mStack[mPnOwner].Paragraph.List.Pn = RtfPnState{};
                mStack[mPnOwner].Paragraph.List.Pn.On = true;
                state.Dest = RtfDestination::Pn;
            } else {
                state.Dest = RtfDestination::Skip;
            }
            break;
        case RtfDestination::NestedTableProps: state.NestedProps = true; break;
        case RtfDestination::ScriptSize:
            // Raised or lowered text drawn at so many hundredths of a percent
            // of its size: a sub- or superscript that the page sizes itself.
            mScriptSize = param > 0 ? std::clamp(param, kMinScriptSize, 10000) : 10000;
            state.Dest = RtfDestination::Skip;
            break;
        default: break;
    }
}

void Reader::TextWord(const RtfControlWord& row, const RtfToken& token) {
    GroupState& state = State();
    CharacterState& character = state.Character;
    RtfParagraphFormat& paragraph = state.Paragraph.Format;
    const int param = token.Param;
    // A toggle word is on with no parameter or a nonzero one: \b turns bold on, \b0 off.
    const bool on = !token.HasParam || param != 0;
    const int indent = std::clamp(param, -kMaxIndent, kMaxIndent);
    // Nested cell and row words refer to a level of at least 2.
    const int nestedLevel = std::clamp(state.Paragraph.TableLevel, 2, kMaxTableLevel);
    switch (row.What) {
        case RtfWord::AnsiCodePage:
            // An unknown code page is ignored and the previous one kept.
            if (CodePageFor(param) != nullptr) mAnsiCodePage = param;
            break;
        case RtfWord::DefaultFont: mDefaultFont = param; break;
        case RtfWord::DefaultTab:
            if (param > 0) mDocument.DefaultTab = std::min(param, kMaxIndent);
            break;
        case RtfWord::Unicode:
            if (token.HasParam) Unicode(param);
            break;
        case RtfWord::Character: AppendCodePoint(static_cast<char32_t>(row.Value)); break;
        case RtfWord::Bold: character.Bold = on; break;
        case RtfWord::Italic: character.Italic = on; break;
        case RtfWord::Underline:
            character.Underline = on ? static_cast<RtfUnderline>(row.Value) : RtfUnderline::None;
            break;
        case RtfWord::Strike: character.Strike = on; break;
        case RtfWord::Hidden: character.Hidden = on; break;
        case RtfWord::Subscript:
        case RtfWord::Superscript:
            character.Script = !on                              ? RtfScript::Normal
                               : row.What == RtfWord::Subscript ? RtfScript::Subscript
                                                                : RtfScript::Superscript;
            character.ScriptSize = 0;
            break;
        case RtfWord::NoSuperSub:
            character.Script = RtfScript::Normal;
            character.Raise = 0;
            character.ScriptSize = 0;
            break;
        case RtfWord::Up:
        case RtfWord::Down: {
            const int raise = token.HasParam ? std::clamp(param, 0, kMaxHalfPoints) : 6;
            character.Raise = row.What == RtfWord::Up ? raise : -raise;
            if (const int size = std::exchange(mScriptSize, 0); size > 0 && raise != 0) {
                character.Script = row.What == RtfWord::Up ? RtfScript::Superscript : RtfScript::Subscript;
                character.ScriptSize = size;
            }
            break;
        }
        case RtfWord::SmallCaps: character.Caps = on ? RtfCaps::SmallCaps : RtfCaps::Normal; break;
        case RtfWord::AllCaps: character.Caps = on ? RtfCaps::AllCaps : RtfCaps::Normal; break;
        case RtfWord::Background: character.BackgroundIndex = std::max(param, 0); break;
        case RtfWord::Font: character.FontNumber = param; break;
        case RtfWord::FontSize:
            character.HalfPoints = token.HasParam ? std::clamp(param, 1, kMaxHalfPoints) : 24;
            break;
        case RtfWord::Color: character.ColorIndex = param; break;
        case RtfWord::DoubleByte: character.DoubleByte = row.Value != 0; break;
        case RtfWord::AssociatedBold:
        case RtfWord::AssociatedItalic:
        case RtfWord::AssociatedUnderline:
        case RtfWord::AssociatedStrike:
        case RtfWord::AssociatedSmallCaps:
        case RtfWord::AssociatedAllCaps:
        case RtfWord::AssociatedFontSize: Associated(row, on, param); break;
        case RtfWord::Plain: {
            std::string link = std::move(character.Link);
            character = CharacterState{};
            // The link is carried over because \plain resets everything else in CharacterState.
            character.Link = std::move(link);  // a link's result stays a link whatever its format
            break;
        }
        case RtfWord::ParagraphDefaults: state.Paragraph = ParagraphState{}; break;
        case RtfWord::Align: paragraph.Alignment = static_cast<RtfAlignment>(row.Value); break;
        case RtfWord::LeftIndent: paragraph.LeftIndent = indent; break;
        case RtfWord::RightIndent: paragraph.RightIndent = indent; break;
        case RtfWord::FirstIndent: paragraph.FirstLineIndent = indent; break;
        case RtfWord::SpaceBefore: paragraph.SpaceBefore = std::max(indent, 0); break;
        case RtfWord::SpaceAfter: paragraph.SpaceAfter = std::max(indent, 0); break;
        case RtfWord::LineSpacing:
            // The clamped parameter is stored as given and the spacing is worked out again from
            // both \sl and \slmult.
            state.Paragraph.Sl = indent;
            SetLineSpacing(state.Paragraph);
            break;
        case RtfWord::LineMultiple:
            state.Paragraph.SlMult = on;
            SetLineSpacing(state.Paragraph);
            break;
        case RtfWord::TabKind: state.Paragraph.NextTab = static_cast<RtfTabKind>(row.Value); break;
        case RtfWord::TabStop:
            if (paragraph.TabStops.size() < kMaxTabStops) {
                paragraph.TabStops.push_back(RtfTabStop{std::max(indent, 0), state.Paragraph.NextTab});
            }
            // The tab kind applies to one stop only; it is reset even when the stop is dropped for
            // being past the limit.
            state.Paragraph.NextTab = RtfTabKind::Left;
            break;
        // \intbl keeps any deeper level that \itap already set.
        case RtfWord::InTable: state.Paragraph.TableLevel = std::max(state.Paragraph.TableLevel, 1); break;
        case RtfWord::TableLevel: state.Paragraph.TableLevel = std::clamp(param, 0, kMaxTableLevel); break;
        case RtfWord::ListOverride: state.Paragraph.List.Override = param; break;
        case RtfWord::ListLevel: state.Paragraph.List.Level = std::clamp(param, 0, kMaxListLevels - 1); break;
        case RtfWord::Field: mField.Begin(mStack.size()); break;
        case RtfWord::Style: paragraph.Style = std::max(param, 0); break;
        case RtfWord::ContextualSpacing: paragraph.ContextualSpacing = on; break;
        case RtfWord::ParagraphEnd: EndParagraph(state.Paragraph.TableLevel); break;
        case RtfWord::CellEnd: EndCell(1); break;
        case RtfWord::NestedCellEnd: EndCell(nestedLevel); break;
        case RtfWord::RowEnd: mTables.EndRow(1); break;
        case RtfWord::NestedRowEnd: mTables.EndRow(nestedLevel); break;
        // Other words go to the table builder, at the nested level inside \nesttableprops and at
        // level 1 otherwise.
        default: mTables.OnWord(row.What, row.Value, param, state.NestedProps ? nestedLevel : 1); break;
    }
}

// An associated property counts where it follows \dbch: the same words
// after \rtlch are those of right-to-left text, which is drawn as the rest.
void Reader::Associated(const RtfControlWord& row, bool on, int param) {
    CharacterState& character = State().Character;
    // Ignored unless \dbch is in force, so text after \loch or \hich keeps the ordinary formats.
    if (!character.DoubleByte) return;
    AssociatedFormat& associated = character.Associated;
    switch (row.What) {
        case RtfWord::AssociatedBold: associated.Bold = on; break;
        case RtfWord::AssociatedItalic: associated.Italic = on; break;
        case RtfWord::AssociatedUnderline:
            associated.Underline = on ? static_cast<RtfUnderline>(row.Value) : RtfUnderline::None;
            break;
        case RtfWord::AssociatedStrike: associated.Strike = on; break;
        case RtfWord::AssociatedSmallCaps: associated.Caps = on ? RtfCaps::SmallCaps : RtfCaps::Normal; break;
        case RtfWord::AssociatedAllCaps: associated.Caps = on ? RtfCaps::AllCaps : RtfCaps::Normal; break;
        // 0 means the ordinary size is used, so \afs0 undoes an earlier \afs.
        case RtfWord::AssociatedFontSize: associated.HalfPoints = std::clamp(param, 0, kMaxHalfPoints); break;
        default: break;
    }
}

void Reader::OnSymbol(unsigned char symbol) {
    // Marks the next word or text of this group as optional.
    if (symbol == '*') {
        State().Starred = true;
        return;
    }
    // Other symbols are only shown in the text itself.
    if (State().Dest != RtfDestination::Text) return;
    switch (symbol) {
        case '~': AppendCodePoint(0x00A0); break;
        case '_': AppendCodePoint(0x2011); break;
        // An escaped line break ends the paragraph just as \par does.
        case '\r':
        case '\n': EndParagraph(State().Paragraph.TableLevel); break;
        default: break;  // \- optional hyphen, \| \: index marks and unknown symbols
    }
}

void Reader::OnByte(unsigned char byte, bool escaped) {
    GroupState& state = State();
    // A \* followed by a raw byte rather than a word skips the whole group.
    if (state.Starred && !escaped) {
        state.Dest = RtfDestination::Skip;
        return;
    }
    switch (state.Dest) {
        case RtfDestination::Text:
        case RtfDestination::FieldInstruction:
        case RtfDestination::MarkerText: DecodedByte(byte); return;
        case RtfDestination::FontTable: mFonts.OnByte(byte, escaped); return;
        case RtfDestination::ColorTable: mColors.OnByte(byte, escaped); return;
        case RtfDestination::LevelText:
            // Escaped bytes below a space are the length and the level numbers.
            if (escaped && byte < 0x20) AppendCodePoint(byte);
            else if (byte >= 0x20) AppendCodePoint(0xF000 + byte);
            return;
        case RtfDestination::PnText:
            // In \pn text only printable bytes are kept, likewise offset.
            if (byte >= 0x20) AppendCodePoint(0xF000 + byte);
            return;
        default: return;
    }
}

void Reader::OnText(std::string_view bytes) {
    GroupState& state = State();
    if (state.Starred) {
        // A \* before picture data drops the digits; anything else skips the group.
        const bool digits =
            state.Dest == RtfDestination::Picture &&
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return orbelin::HexDigitValue(c) >= 0; });
        if (!digits) state.Dest = RtfDestination::Skip;
        return;
    }
    switch (state.Dest) {
        case RtfDestination::Text:
        case RtfDestination::FieldInstruction:
        case RtfDestination::MarkerText: PlainText(bytes); return;
        case RtfDestination::Picture: mPicture.OnHex(bytes, mTokens.Rest()); return;
        case RtfDestination::FontTable: mFonts.OnText(bytes); return;
        case RtfDestination::Skip: return;  // such as the older copies of pictures, megabytes of digits
        default:
            // Remaining destinations such as \pn text and level text take their text byte by byte,
            // as unescaped bytes.
            for (const char c : bytes) OnByte(static_cast<unsigned char>(c), false);
            return;
    }
}

void Reader::OnBinary(std::string_view data) {
    // Binary data counts only inside a picture that was not flagged by \*.
    if (State().Dest == RtfDestination::Picture && !State().Starred) mPicture.OnBinary(data);
}

// A run of ordinary characters, decoded in one go.
void Reader::PlainText(std::string_view bytes) {
    const RtfFontEntry* font = CurrentFont();
    // A symbol font's bytes are each looked up in its mapping rather than decoded as a whole.
    if (font != nullptr && font->Symbol != RtfSymbolFont::None) {
        for (const char c : bytes) DecodedByte(static_cast<unsigned char>(c));
        return;
    }
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII needs no code page and is appended as it stands.
    if (ascii) {
        AppendText(bytes);
        return;
    }
    AppendText(DecodeBytes(bytes, TextCodePage()));
}

// A byte of text in the current font's code page; control bytes other than tab are dropped.
void Reader::DecodedByte(unsigned char byte) {
    const RtfFontEntry* font = CurrentFont();
    // A byte that the symbol mapping gives 0 for falls through to ordinary decoding.
    if (font != nullptr && font->Symbol != RtfSymbolFont::None && byte >= 0x20) {
        if (const char32_t symbol = SymbolCharacter(font->Symbol, byte)) {
            AppendCodePoint(symbol);
            return;
        }
    }
    if (byte == '\t') {
        AppendText("\t");
    } else if (byte >= 0x20 && byte < 0x80) {
        const char c = static_cast<char>(byte);
        AppendText(std::string_view(&c, 1));
    } else if (byte >= 0x80) {
        const CodePage* page = TextCodePage();
        AppendText(page != nullptr ? page->Utf8(byte) : kReplacement);
    }
}

void Reader::Unicode(int param) {
    const int unit = param < 0 ? param + 65536 : param;
    // The fallback characters are skipped before the unit is checked, so they go even when the
    // unit is rejected.
    mTokens.SkipFallback(State().FallbackCount);
    if (unit < 0 || unit > 0xFFFF) {
        AppendText(kReplacement);
        return;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high surrogate after another unpaired one shows that one as a replacement first.
        FlushSurrogate();
        mHighSurrogate = static_cast<char16_t>(unit);
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (mHighSurrogate == 0) {
            AppendText(kReplacement);
            return;
        }
        // The two halves join into one code point: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(mHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
        // Cleared before appending, else AppendText would flush it as a replacement character.
        mHighSurrogate = 0;
        AppendCodePoint(cp);
        return;
    }
    // Symbol fonts' characters, as word processors write them in Unicode.
    if (unit >= 0xF020 && unit <= 0xF0FF && State().Dest == RtfDestination::Text) {
        const RtfFontEntry* font = CurrentFont();
        // A unit in the symbol range is read through the current symbol font, or the Symbol
        // mapping when the font is not a symbol font.
        const RtfSymbolFont kind =
            font != nullptr && font->Symbol != RtfSymbolFont::None ? font->Symbol : RtfSymbolFont::Symbol;
        if (const char32_t symbol = SymbolCharacter(kind, static_cast<unsigned char>(unit - 0xF000))) {
            AppendCodePoint(symbol);
            return;
        }
    }
    // Control characters other than tab are dropped; a symbol unit with no mapping is kept as it
    // stands.
    if (unit == '\t' || unit >= 0x20) AppendCodePoint(static_cast<char32_t>(unit));
}

void Reader::AppendCodePoint(char32_t cp) {
    const RtfDestination dest = State().Dest;
    // Level and \pn text keep raw code points, so font bytes and placeholders can be resolved when
    // the marker is built.
    if (dest == RtfDestination::LevelText) {
        mLists.AppendLevelText(cp);
        return;
    }
    if (dest == RtfDestination::PnText) {
        if (mPnOwner >= mStack.size()) return;
        RtfPnState& pn = mStack[mPnOwner].Paragraph.List.Pn;
        std::u32string& text = mPnAfter ? pn.After : pn.Before;
        if (text.size() < kMaxMarker) text += cp;
        return;
    }
    std::string text;
    AppendUtf8(text, cp);
    AppendText(text);
}

void Reader::AppendText(std::string_view utf8) {
    // Any text flushes a waiting high surrogate first; FlushSurrogate clears it before appending,
    // so this does not recurse.
    FlushSurrogate();
    const GroupState& state = State();
    if (utf8.empty()) return;
    switch (state.Dest) {
        case RtfDestination::Text: break;
        // Hidden text still reaches field instructions and marker text; only shown text drops it.
        case RtfDestination::FieldInstruction: mField.AppendInstruction(utf8); return;
        case RtfDestination::MarkerText: AppendCapped(mMarkerText, utf8, kMaxMarker); return;
        default: return;
    }
    if (state.Character.Hidden) return;
    AppendRun(utf8, CurrentFormat());
}

void Reader::AppendRun(std::string_view utf8, RtfCharFormat format) {
    // Text joins the last run when its format is equal and the run is not a picture; otherwise a
    // new run starts, costing 1 on top of its bytes.
    if (mRuns.empty() || mRuns.back().Picture || !(mRuns.back().Format == format)) {
        mRuns.push_back(RtfRun{{}, std::move(format), {}});
        mCost.Add(1);
    }
    mRuns.back().Text += utf8;
    mCost.Add(utf8.size());
    // Field results are placed by this byte count.
    mShownText += utf8.size();
}

// An equation field that writes no result (as latex2rtf writes H{\sub 2}O)
// shows the text of its instruction instead.
void Reader::FinishField() {
    // The field reader is finished even when the text is hidden, so its state ends with the group.
    const std::vector<RtfEquationPiece> pieces = mField.Finish(mShownText);
    if (State().Character.Hidden) return;
    for (const RtfEquationPiece& piece : pieces) {
        RtfCharFormat format = CurrentFormat();
        // Each piece keeps the surrounding format, with its own sub- or superscript where it has
        // one.
        if (piece.Script != RtfScript::Normal) format.Script = piece.Script;
        AppendRun(piece.Text, std::move(format));
    }
}

// A high surrogate that no low one follows stands for a character we cannot show.
void Reader::FlushSurrogate() {
    if (mHighSurrogate == 0) return;
    mHighSurrogate = 0;
    AppendText(kReplacement);
}

void Reader::FinishPicture() {
    // Cleared first so a later group at the same depth does not finish a picture again.
    mPictureDepth = 0;
    std::optional<RtfPicture> picture = mPicture.Finish();
    if (!picture || State().Character.Hidden) return;
    // The group's \pict state is that of the text around it once it closes.
    mRuns.push_back(RtfRun{{}, CurrentFormat(), std::move(picture)});
    mCost.Add(kCellLayoutCost);
}

void Reader::EndParagraph(int level) {
    FlushSurrogate();
    const ParagraphState& state = State().Paragraph;
    // The depth is set before the paragraph is marked and placed, so Container returns the list of
    // that table level.
    mTables.SetDepth(level);
    RtfParagraph paragraph;
    // Copies the paragraph format into the RtfParagraphFormat base of the new paragraph.
    static_cast<RtfParagraphFormat&>(paragraph) = state.Format;
    // Numbering needs the runs still in place to know whether the paragraph holds text.
    mNumbering.Mark(paragraph, state.List, mMarkerText, !mRuns.empty());
    paragraph.Runs = std::move(mRuns);
    // Leaves the moved-from vector empty for the next paragraph, together with the marker text.
    mRuns.clear();
    mMarkerText.clear();
    mTables.Container(level).push_back(std::move(paragraph));
    mCost.Add(1);
}

void Reader::EndCell(int level) {
    FlushSurrogate();
    mTables.SetDepth(level);
    // A cell ending in \par\cell gets no extra empty paragraph, but a cell with nothing in it
    // still gets one.
    if (!mRuns.empty() || mTables.CellIsEmpty()) EndParagraph(level);
    mTables.EndCell();
}

// nullptr when the font table does not name the font in force.
const RtfFontEntry* Reader::CurrentFont() const {
    const int number = mStack.back().Character.FontNumber;
    // A negative font number means the \deff font.
    return mFonts.At(number < 0 ? mDefaultFont : number);
}

const CodePage* Reader::TextCodePage() const {
    const RtfFontEntry* font = CurrentFont();
    // A font with a negative code page decodes with none (nullptr); a font with 0 or no font falls
    // back to \ansicpg.
    if (font != nullptr && font->CodePage != 0) return font->CodePage < 0 ? nullptr : CodePageFor(font->CodePage);
    return CodePageFor(mAnsiCodePage);
}

RtfCharFormat Reader::CurrentFormat() const {
    const CharacterState& character = mStack.back().Character;
    RtfCharFormat format;
    format.Bold = character.Bold;
    format.Italic = character.Italic;
    format.Underline = character.Underline;
    format.Strike = character.Strike;
    format.Script = character.Script;
    format.Raise = character.Raise;
    format.Caps = character.Caps;
    format.HalfPoints = character.HalfPoints;
    // Under \dbch the associated formats replace the ordinary ones where they are set.
    if (character.DoubleByte) {
        const AssociatedFormat& associated = character.Associated;
        format.Bold = associated.Bold.value_or(format.Bold);
        format.Italic = associated.Italic.value_or(format.Italic);
        format.Underline = associated.Underline.value_or(format.Underline);
        format.Strike = associated.Strike.value_or(format.Strike);
        format.Caps = associated.Caps.value_or(format.Caps);
        if (associated.HalfPoints > 0) format.HalfPoints = associated.HalfPoints;
    }
    if (character.ScriptSize > 0) {
        // Scaled and rounded to the nearest half-point, at least 1: 24 half-points at 5800 gives
        // (139200 + 5000) / 10000 = 14.
        format.HalfPoints = std::max(1, (format.HalfPoints * character.ScriptSize + 5000) / 10000);
    }
    const RtfFontEntry* font = CurrentFont();
    // A symbol font's name is not passed on, since its characters were already turned into
    // Unicode.
    if (font != nullptr && font->Symbol == RtfSymbolFont::None) format.FontName = font->Name;
    format.Color = mColors.At(character.ColorIndex);
    format.Background = mColors.At(character.BackgroundIndex);
    format.Link = character.Link;
    return format;
}

// Paragraphs are separated by a newline; a paragraph's tables come first, with rows on separate
// lines and cells by a tab, then its marker followed by a tab, then its run text.
void AppendPlainText(const std::vector<RtfParagraph>& paragraphs, std::string& text) {
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) text += '\n';
        const RtfParagraph& paragraph = paragraphs[p];
        for (const RtfTable& table : paragraph.Table) {
            for (std::size_t r = 0; r < table.Rows.size(); ++r) {
                if (r > 0) text += '\n';
                for (std::size_t c = 0; c < table.Rows[r].Cells.size(); ++c) {
                    if (c > 0) text += '\t';
                    AppendPlainText(table.Rows[r].Cells[c].Paragraphs, text);
                }
            }
        }
        if (!paragraph.ListMarker.empty()) text += paragraph.ListMarker + '\t';
        for (const RtfRun& run : paragraph.Runs) text += run.Text;
    }
}

}  // namespace

std::string_view RtfErrorText(RtfError error) {
    switch (error) {
        case RtfError::None: return "no error";
        case RtfError::NotRtf: return "not a rich-text document";
        case RtfError::Truncated: return "the document is cut off";
        case RtfError::Unbalanced: return "the groups are unbalanced";
        case RtfError::TooDeep: return "the groups are nested too deeply";
        case RtfError::BadEscape: return "a \\' escape without two hexadecimal digits";
        case RtfError::BadControlWord: return "a control word that is too long";
        case RtfError::TooLarge: return "the document is too large to show";
    }
    // For a value outside the enumerators.
    return "unknown error";
}

RtfError ParseRtf(std::string_view bytes, RtfDocument& document, std::size_t maxLayoutCost) {
    // The document is cleared before reading and again on any error, so a caller never sees a
    // partly read one.
    document = RtfDocument{};
    const RtfError error = Reader(bytes, maxLayoutCost, document).Run();
    if (error != RtfError::None) document = RtfDocument{};
    return error;
}

std::string RtfPlainText(const RtfDocument& document) {
    std::string text;
    AppendPlainText(document.Paragraphs, text);
    return text;
}

}  // namespace faq
