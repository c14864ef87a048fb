/*
 * Reads the page's non-text destinations and keeps what later text lookups need. The font table
 * gathers an entry's name bytes until an unescaped ';' and decodes them with the document's ANSI
 * code page. The colour table adds one entry at each ';'. The picture reader turns hex digits or
 * \bin data into bytes and works out the shown size in twips when it finishes. The list tables
 * build lists, their levels and the \ls-to-\listid map. The field reader keeps an instruction that
 * HyperlinkTarget and EquationText parse. Every table entry adds one to the shared layout cost.
 */
#include "rtf_destinations.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "hex_text.h"

namespace faq {

// A new \f first closes any entry still open, so an entry with no ';' before the next \f is still
// kept; then the per-entry state starts fresh.
void RtfFontTable::OnWord(RtfWord what, int param) {
    switch (what) {
        case RtfWord::Font:
            Finish();
            mOpen = true;
            mNumber = param;
            mCodePage = 0;
            mCharset = 0;
            mBytes.clear();
            break;
        case RtfWord::FontCharset:
            mCharset = param;
            // A \cpg after \fcharset overrides the code page the charset implies, because it is
            // read later.
            mCodePage = CodePageOfCharset(param);
            break;
        case RtfWord::FontCodePage: mCodePage = param; break;
        default: break;
    }
}

// An unescaped ';' ends the entry. Other bytes are kept only while an entry is open, and control
// bytes below 0x20 are kept only when they came escaped as \'xx.
void RtfFontTable::OnByte(unsigned char byte, bool escaped) {
    if (!escaped && byte == ';') Finish();
    else if (mOpen && (escaped || byte >= 0x20)) mBytes += static_cast<char>(byte);
}

void RtfFontTable::OnText(std::string_view bytes) {
    for (const char c : bytes) OnByte(static_cast<unsigned char>(c), false);
}

void RtfFontTable::Finish() {
    // mOpen makes a second call harmless, as when the table's group closes just after a ';'.
    if (!mOpen) return;
    mOpen = false;
    std::string name = DecodeBytes(mBytes, CodePageFor(mAnsiCodePage));
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    // Both ends are trimmed of spaces, so " Tahoma " becomes "Tahoma"; a name of only spaces
    // becomes empty.
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    const RtfSymbolFont symbol = SymbolFontOf(name, mCharset);
    // Tables of fonts, colours and lists count towards the cap too, which
    // bounds the memory they take whatever the page.
    mCost.Add(1);
    // A repeated font number replaces the earlier entry, though both count towards the cost.
    // Symbol fonts always get kAnsiCodePage, whatever \cpg said.
    mFonts[mNumber] = RtfFontEntry{std::move(name), symbol != RtfSymbolFont::None ? kAnsiCodePage : mCodePage, symbol};
}

const RtfFontEntry* RtfFontTable::At(int number) const {
    const auto font = mFonts.find(number);
    return font == mFonts.end() ? nullptr : &font->second;
}

void RtfColorTable::OnWord(RtfWord what, int param) {
    if (what != RtfWord::Red && what != RtfWord::Green && what != RtfWord::Blue) return;
    // Levels are clamped, so \red300 gives 255 and \red-5 gives 0.
    const auto level = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    (what == RtfWord::Red ? mColor.Red : what == RtfWord::Green ? mColor.Green : mColor.Blue) = level;
    mSet = true;
}

void RtfColorTable::OnByte(unsigned char byte, bool escaped) {
    // The entry's index is the number of ';' before it. An entry with no colour word is stored
    // empty, which is why index 0 in "\colortbl;\red255..." is automatic.
    if (escaped || byte != ';') return;
    mColors.push_back(mSet ? std::optional<RtfColor>(mColor) : std::nullopt);
    mCost.Add(1);
    mColor = RtfColor{};
    mSet = false;
}

std::optional<RtfColor> RtfColorTable::At(int index) const {
    // Negative indexes and index 0 are always empty.
    if (index > 0 && static_cast<std::size_t>(index) < mColors.size()) return mColors[static_cast<std::size_t>(index)];
    return std::nullopt;
}

void RtfPictureReader::Start() {
    mPicture = RtfPicture{};
    mWidth = mHeight = mGoalWidth = mGoalHeight = 0;
    mScaleX = mScaleY = 100;
    // -1 means no hex digit is waiting for its partner.
    mNibble = -1;
}

void RtfPictureReader::OnWord(RtfWord what, int value, int param) {
    // Sizes are clamped to 0..3,168,000 (kMaxIndent times 100); scales are clamped to 1..1000
    // percent.
    const int size = std::clamp(param, 0, kMaxIndent * 100);
    switch (what) {
        // The table row's Value carries the picture kind for \pngblip, \jpegblip and the like.
        case RtfWord::PictureKind: mPicture.Kind = static_cast<RtfPictureKind>(value); break;
        case RtfWord::PictureWidth: mWidth = size; break;
        case RtfWord::PictureHeight: mHeight = size; break;
        case RtfWord::GoalWidth: mGoalWidth = size; break;
        case RtfWord::GoalHeight: mGoalHeight = size; break;
        case RtfWord::ScaleX: mScaleX = std::clamp(param, 1, 1000); break;
        case RtfWord::ScaleY: mScaleY = std::clamp(param, 1, 1000); break;
        default: break;
    }
}

void RtfPictureReader::OnHex(std::string_view digits, std::string_view following) {
    // The table is built once; a negative entry marks a byte that is not a hex digit.
    static const std::array<signed char, 256> kValues = [] {
        std::array<signed char, 256> values{};
        for (int c = 0; c < 256; ++c)
            values[static_cast<std::size_t>(c)] =
                static_cast<signed char>(orbelin::HexDigitValue(static_cast<char>(c)));
        return values;
    }();
    std::string& bytes = mPicture.Bytes;
    // This reserves only on the first call for a picture. For example, 10 digits now and 90 more
    // before the '}' reserve 50 bytes; line breaks among the digits only make the estimate a
    // little high.
    if (bytes.empty() && mNibble < 0) {
        // The data runs to the group's end: room for all of it at once, so
        // that a picture of hundreds of megabytes takes its size and no more.
        const std::size_t end = following.find('}');
        bytes.reserve((digits.size() + (end == std::string_view::npos ? following.size() : end)) / 2);
    }
    const auto* at = reinterpret_cast<const unsigned char*>(digits.data());
    const auto* end = at + digits.size();
    int nibble = mNibble;
    while (at < end) {
        // Whole bytes two digits at a time, gathered a block at a time; a
        // lone digit or anything else one at a time.
        if (nibble < 0) {
            char block[4096];
            std::size_t filled = 0;
            while (end - at >= 2 && filled < sizeof block) {
                const int high = kValues[at[0]];
                const int low = kValues[at[1]];
                if ((high | low) < 0) break;
                block[filled++] = static_cast<char>(high << 4 | low);
                at += 2;
            }
            bytes.append(block, filled);
            if (filled == sizeof block) continue;
            if (at == end) break;
        }
        // Slow path: one character at a time. Non-digits are skipped, so "A\n5" still gives 0xA5.
        // A lone digit waits in mNibble for the next call.
        const int digit = kValues[*at++];
        if (digit < 0) continue;
        if (nibble < 0) {
            nibble = digit;
        } else {
            bytes.push_back(static_cast<char>(nibble * 16 + digit));
            nibble = -1;
        }
    }
    mNibble = nibble;
}

// \bin data is already raw bytes and is appended as it stands.
void RtfPictureReader::OnBinary(std::string_view data) { mPicture.Bytes.append(data); }

std::optional<RtfPicture> RtfPictureReader::Finish() {
    // Metafiles give their own size in hundredths of a millimetre, bitmaps in pixels.
    const bool metafile = mPicture.Kind == RtfPictureKind::Emf || mPicture.Kind == RtfPictureKind::Wmf;
    // Metafile sizes go from hundredths of a millimetre to twips: 2540 gives 1440. Pixels go at 15
    // twips each: 100 pixels give 1500.
    const auto own = [metafile](int size) { return metafile ? size * 1440 / 2540 : size * 15; };
    // A goal size wins over the picture's own size, and the scale is applied after. For example,
    // \picwgoal2880 with \picscalex50 gives 1440.
    const long long width = static_cast<long long>(mGoalWidth > 0 ? mGoalWidth : own(mWidth)) * mScaleX / 100;
    const long long height = static_cast<long long>(mGoalHeight > 0 ? mGoalHeight : own(mHeight)) * mScaleY / 100;
    mPicture.Width = static_cast<int>(std::clamp<long long>(width, 0, kMaxIndent));
    mPicture.Height = static_cast<int>(std::clamp<long long>(height, 0, kMaxIndent));
    // The reader is reset even when the picture is dropped, so it is ready for the next \pict.
    RtfPicture picture = std::move(mPicture);
    Start();
    if (picture.Width == 0 || picture.Height == 0) return std::nullopt;  // nothing to draw
    return picture;
}

void RtfListTables::OnListWord(RtfWord what, int param) {
    switch (what) {
        case RtfWord::List:
            // Each \list starts a new list; the words that follow fill in the last one.
            mLists.emplace_back();
            mCost.Add(1);
            return;
        case RtfWord::ListId:
            if (!mLists.empty()) mLists.back().Id = param;
            return;
        case RtfWord::ListLevelDef:
            // At most kMaxListLevels (9) levels are kept for each list.
            if (!mLists.empty() && mLists.back().Levels.size() < kMaxListLevels) mLists.back().Levels.emplace_back();
            return;
        default: break;
    }
    // Level words that come before any \listlevel are ignored.
    if (mLists.empty() || mLists.back().Levels.empty()) return;
    RtfListLevelDef& level = mLists.back().Levels.back();
    switch (what) {
        case RtfWord::LevelFormat: level.Format = param; break;
        case RtfWord::LevelStart: level.Start = param; break;
        case RtfWord::Font: level.Font = param; break;
        default: break;
    }
}

void RtfListTables::OnOverrideWord(RtfWord what, int param) {
    if (what == RtfWord::ListId) {
        // The \listid is remembered until the \ls that closes the override entry. A repeated \ls
        // number replaces its earlier mapping.
        mOverrideList = param;
    } else if (what == RtfWord::ListOverride) {
        mOverrides[param] = mOverrideList;
        mCost.Add(1);
    }
}

bool RtfListTables::OpenLevelText() {
    if (mLists.empty() || mLists.back().Levels.empty()) return false;
    // Cleared so that a second \leveltext for the same level does not add to the first.
    mLists.back().Levels.back().Text.clear();
    return true;
}

void RtfListTables::AppendLevelText(char32_t c) {
    // A list opened inside the level text leaves it nothing to write to.
    if (mLists.empty() || mLists.back().Levels.empty()) return;
    std::u32string& text = mLists.back().Levels.back().Text;
    // Markers stop at kMaxMarker (64) code points.
    if (text.size() < kMaxMarker) text += c;
}

const RtfListDef* RtfListTables::Find(int listOverride, int& listId) const {
    const auto found = mOverrides.find(listOverride);
    // An \ls missing from the override table is taken as a \listid itself. listId is set whether
    // or not a list is found; if several lists share an id, the first one wins.
    listId = found == mOverrides.end() ? listOverride : found->second;
    const auto list = std::find_if(mLists.begin(), mLists.end(), [&](const RtfListDef& l) { return l.Id == listId; });
    return list == mLists.end() ? nullptr : &*list;
}

// Depth 0 means no field is open, so EndsAt never matches a field begun at depth 0.
void RtfFieldReader::Begin(std::size_t depth) {
    mDepth = depth;
    mResultShown = kNoResult;
    mInstruction.clear();
}

void RtfFieldReader::AppendInstruction(std::string_view utf8) {
    AppendCapped(mInstruction, utf8, kMaxFieldInstruction);
}

std::string RtfFieldReader::OpenResult(std::size_t shown) {
    // Records how much text had been shown when the result began, so Finish can tell whether the
    // result added any.
    mResultShown = shown;
    return HyperlinkTarget(mInstruction);
}

std::vector<RtfEquationPiece> RtfFieldReader::Finish(std::size_t shown) {
    mDepth = 0;
    // The equation text is returned only when no result was opened or the result showed nothing.
    // For example, a result opened at 120 and finished at 120 gets it; finished at 135, it does
    // not.
    if (mResultShown != kNoResult && mResultShown != shown) return {};
    return EquationText(mInstruction);
}

void AppendCapped(std::string& text, std::string_view utf8, std::size_t most) {
    if (text.size() >= most) return;
    std::size_t take = std::min(utf8.size(), most - text.size());
    while (take > 0 && take < utf8.size() && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80) --take;
    text += utf8.substr(0, take);
}

std::string HyperlinkTarget(std::string_view instruction) {
    const auto start = instruction.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    instruction.remove_prefix(start);
    constexpr std::string_view kHyperlink = "HYPERLINK";
    if (instruction.size() < kHyperlink.size()) return {};
    for (std::size_t k = 0; k < kHyperlink.size(); ++k) {
        // The HYPERLINK keyword is matched without regard to case.
        if (std::toupper(static_cast<unsigned char>(instruction[k])) != kHyperlink[k]) return {};
    }
    instruction.remove_prefix(kHyperlink.size());
    std::string target;
    bool place = false;
    while (!instruction.empty()) {
        const auto begin = instruction.find_first_not_of(' ');
        if (begin == std::string_view::npos) break;
        instruction.remove_prefix(begin);
        std::string_view token;
        // A quoted token runs to the next quote, or to the end if there is none; an unquoted token
        // runs to the next space.
        if (instruction.front() == '"') {
            const auto end = instruction.find('"', 1);
            token = instruction.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
            instruction.remove_prefix(end == std::string_view::npos ? instruction.size() : end + 1);
        } else {
            const auto end = instruction.find(' ');
            token = instruction.substr(0, end);
            instruction.remove_prefix(end == std::string_view::npos ? instruction.size() : end);
        }
        // \l makes the next plain token "#name", but only if no target is set yet. So HYPERLINK
        // "page.html" \l "top" gives "page.html", and HYPERLINK \l "top" gives "#top".
        if (token == "\\l") {
            place = true;
        } else if (token.starts_with('\\')) {
            continue;
        } else if (place) {
            if (target.empty()) target = "#" + std::string(token);
            place = false;
        } else if (target.empty()) {
            target = token;
        }
    }
    return target;
}

namespace {

// Walks an EQ instruction, descending into each parenthesised argument list. It gathers the text
// into pieces, and consecutive text in the same script shares one piece.
class EquationReader {
public:
    explicit EquationReader(std::string_view text) : mText(text) {}

    // Reads up to the ')' or ',' that ends an argument at depth, or to the end.
    void Sequence(RtfScript script, int depth);

    std::vector<RtfEquationPiece> Pieces;

private:
    static constexpr int kMaxDepth = 16;

    void Arguments(RtfScript script, std::string_view separator, int depth);
    void Append(std::string_view text, RtfScript script);

    std::string_view mText;
    std::size_t mPos = 0;
};

void EquationReader::Sequence(RtfScript script, int depth) {
    RtfScript next = script;  // of the arguments that follow: \up and \do raise and lower them
    std::string_view separator = " ";
    while (mPos < mText.size()) {
        const char c = mText[mPos];
        // Inside arguments, a ')' or ',' belongs to the enclosing Arguments call. At depth 0 they
        // are plain text.
        if ((c == ')' || c == ',') && depth > 0) return;
        // Beyond kMaxDepth (16), a '(' is no longer a group and is appended as text.
        if (c == '(' && depth < kMaxDepth) {
            ++mPos;
            Arguments(next, separator, depth + 1);
            next = script;
            separator = " ";
            continue;
        }
        if (c != '\\') {
            Append(std::string_view(&mText[mPos], 1), script);
            ++mPos;
            continue;
        }
        const std::size_t start = ++mPos;
        while (mPos < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mPos]))) ++mPos;
        std::string name(mText.substr(start, mPos - start));
        for (char& letter : name) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        if (name.empty()) {
            // An escaped character stands for itself.
            if (mPos < mText.size()) Append(std::string_view(&mText[mPos++], 1), script);
            continue;
        }
        while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos]))) ++mPos;
        while (mPos < mText.size() && mText[mPos] == ' ') ++mPos;
        if (name == "do") next = RtfScript::Subscript;
        else if (name == "up") next = RtfScript::Superscript;
        else if (name == "f") separator = "/";
    }
}

// For example, "\f(1,2)" reads "1", appends "/" at the ',', reads "2", and returns at ')', giving
// "1/2". An unclosed list ends with the text.
void EquationReader::Arguments(RtfScript script, std::string_view separator, int depth) {
    for (;;) {
        Sequence(script, depth);
        if (mPos >= mText.size()) return;
        if (mText[mPos++] == ')') return;
        Append(separator, script);
    }
}

void EquationReader::Append(std::string_view text, RtfScript script) {
    // A new piece starts only where the script changes.
    if (Pieces.empty() || Pieces.back().Script != script) Pieces.push_back({{}, script});
    Pieces.back().Text += text;
}

}  // namespace

std::vector<RtfEquationPiece> EquationText(std::string_view instruction) {
    const auto start = instruction.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    instruction.remove_prefix(start);
    if (instruction.size() < 2 || std::toupper(static_cast<unsigned char>(instruction[0])) != 'E' ||
        std::toupper(static_cast<unsigned char>(instruction[1])) != 'Q')
        return {};
    instruction.remove_prefix(2);
    // "EQ" must be followed by a space, a backslash or nothing, so "EQUATION" is not taken as an
    // equation.
    if (!instruction.empty() && instruction.front() != ' ' && instruction.front() != '\\') return {};
    instruction.remove_prefix(std::min(instruction.find_first_not_of(' '), instruction.size()));
    EquationReader reader(instruction);
    reader.Sequence(RtfScript::Normal, 0);
    // Trailing pieces made only of spaces are dropped; spaces inside earlier pieces stay.
    while (!reader.Pieces.empty() && reader.Pieces.back().Text.find_first_not_of(' ') == std::string::npos)
        reader.Pieces.pop_back();
    return std::move(reader.Pieces);
}

}  // namespace faq
