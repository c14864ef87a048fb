#include "rtf_reader.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "code_page.h"
#include "hex_text.h"

namespace faq {

using orbelin::CodePage;
using orbelin::HexDigitValue;

namespace {

constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr int kMaxWordLetters = 32;
constexpr int kMaxParamDigits = 10;
constexpr int kAnsiCodePage = 1252;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxIndent = 31680;  // 22 inches, the page width RTF allows
constexpr std::size_t kMaxTabStops = 64;

// The code page of a \fcharset: 0 means "the document's \ansicpg"; -1 a
// multi-byte set this reader does not decode.
int CodePageOfCharset(int charset) {
    switch (charset) {
        case 77: return 10000;
        case 128:
        case 129:
        case 130:
        case 134:
        case 136: return -1;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 255: return 437;
        default: return 0;
    }
}

// Tables of the code pages met so far; nullptr for a number iconv does not know.
const CodePage* CodePageFor(int number) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    if (number <= 0 || number > 65535) return nullptr;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = pages.find(number);
    if (found == pages.end()) {
        auto page = std::make_unique<CodePage>(number == 10000 ? "MACINTOSH" : "CP" + std::to_string(number));
        if (!page->Valid()) page.reset();
        found = pages.emplace(number, std::move(page)).first;
    }
    return found->second.get();
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Bytes in a code page as UTF-8. ASCII passes through as it is; without a
// table every other byte shows as U+FFFD.
std::string DecodeBytes(std::string_view bytes, const CodePage* page) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) text += c;
        else text += page != nullptr ? page->Utf8(b) : kReplacement;
    }
    return text;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that goes straight into the text in a run of plain characters.
bool IsPlainTextByte(unsigned char c) { return c != '{' && c != '}' && c != '\\' && c >= 0x20; }

// Groups whose content is never shown. Old writers leave out the \* that
// would mark most of them as skippable.
bool IsSkippedDestination(std::string_view word) {
    // clang-format off
    static const std::unordered_set<std::string_view> kSkipped = {
        "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "colorschememapping",
        "comment", "datastore", "docvar", "falt", "filetbl", "fldinst", "fontemb", "fontfile",
        "footer", "footerf", "footerl", "footerr", "footnote", "generator", "header", "headerf",
        "headerl", "headerr", "info", "latentstyles", "levelnumbers", "leveltext", "listoverridetable",
        "listpicture", "listtable", "nonshppict", "object", "objdata", "panose", "pict", "pn",
        "revtbl", "rsidtbl", "shp", "shppict", "stylesheet", "tc", "template", "themedata", "txe",
        "userprops", "xe", "xmlnstbl",
    };
    // clang-format on
    return kSkipped.contains(word);
}

// clang-format off
enum class Word {
    Unknown, Ansicpg, B, Blue, Bullet, Cell, Cf, Cpg, Colortbl, Deff, Emdash, Emspace, Endash,
    Enspace, F, Fcharset, Fi, Fonttbl, Fs, Green, I, Ldblquote, Li, Line, Lquote, Page, Par, Pard,
    Plain, Qc, Qj, Ql, Qmspace, Qr, Rdblquote, Red, Ri, Row, Rquote, Sa, Sb, Sect, Sl, Slmult, Strike, Tab, Tx, U,
    Uc, Ul, UlNone, V,
};
// clang-format on

Word LookUp(std::string_view word) {
    // clang-format off
    static const std::unordered_map<std::string_view, Word> kWords = {
        {"ansicpg", Word::Ansicpg}, {"b", Word::B}, {"blue", Word::Blue}, {"bullet", Word::Bullet},
        {"cell", Word::Cell}, {"cf", Word::Cf}, {"cpg", Word::Cpg}, {"colortbl", Word::Colortbl},
        {"deff", Word::Deff}, {"emdash", Word::Emdash}, {"emspace", Word::Emspace},
        {"endash", Word::Endash}, {"enspace", Word::Enspace}, {"f", Word::F},
        {"fcharset", Word::Fcharset}, {"fi", Word::Fi}, {"fonttbl", Word::Fonttbl}, {"fs", Word::Fs},
        {"green", Word::Green}, {"i", Word::I}, {"ldblquote", Word::Ldblquote}, {"li", Word::Li},
        {"line", Word::Line}, {"lquote", Word::Lquote}, {"page", Word::Page}, {"par", Word::Par},
        {"pard", Word::Pard}, {"plain", Word::Plain}, {"qc", Word::Qc}, {"qj", Word::Qj},
        {"ql", Word::Ql}, {"qmspace", Word::Qmspace}, {"qr", Word::Qr},
        {"rdblquote", Word::Rdblquote}, {"red", Word::Red}, {"ri", Word::Ri}, {"row", Word::Row},
        {"rquote", Word::Rquote}, {"sa", Word::Sa}, {"sb", Word::Sb}, {"sect", Word::Sect}, {"sl", Word::Sl}, {"slmult", Word::Slmult},
        {"strike", Word::Strike}, {"striked", Word::Strike}, {"tab", Word::Tab}, {"tx", Word::Tx}, {"u", Word::U},
        {"uc", Word::Uc}, {"ul", Word::Ul}, {"uld", Word::Ul}, {"uldash", Word::Ul},
        {"uldashd", Word::Ul}, {"uldashdd", Word::Ul}, {"uldb", Word::Ul}, {"ulhwave", Word::Ul},
        {"ulldash", Word::Ul}, {"ulth", Word::Ul}, {"ulthd", Word::Ul}, {"ulthdash", Word::Ul},
        {"ulthdashd", Word::Ul}, {"ulthdashdd", Word::Ul}, {"ulthldash", Word::Ul},
        {"ululdbwave", Word::Ul}, {"ulw", Word::Ul}, {"ulwave", Word::Ul}, {"ulnone", Word::UlNone},
        {"v", Word::V},
    };
    // clang-format on
    const auto found = kWords.find(word);
    return found == kWords.end() ? Word::Unknown : found->second;
}

enum class Destination { Text, Skip, FontTable, ColorTable };

// What \plain resets.
struct CharacterState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Hidden = false;
    int HalfPoints = 24;
    int FontNumber = -1;  // -1: the document's default font
    int ColorIndex = 0;
};

// What \pard resets. \sl and \slmult come in either order, so both are kept
// as given and the format's line spacing is worked out again from the two.
struct ParagraphState {
    RtfParagraphFormat Format;
    int Sl = 0;  // 0 single; 240ths of a line under \slmult1, else twips, at least (> 0) or exactly (< 0)
    bool SlMult = false;
};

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
    Destination Dest = Destination::Text;
    CharacterState Character;
    int FallbackCount = 1;
    ParagraphState Paragraph;
};

struct FontEntry {
    std::string Name;
    int CodePage = 0;
};

class Parser {
public:
    explicit Parser(std::string_view bytes) : mIn(bytes) {}

    RtfError Run(RtfDocument& document);

private:
    GroupState& State() { return mStack.back(); }
    bool AtEnd() const { return mPos >= mIn.size(); }

    RtfError OpenGroup();
    RtfError CloseGroup(RtfDocument& document);
    RtfError ControlSequence(RtfDocument& document);
    RtfError ControlWord(RtfDocument& document);
    RtfError HexEscape();
    RtfError Binary(long long count);
    void ApplyWord(std::string_view word, bool hasParam, int param, RtfDocument& document);
    void TextWord(Word word, bool hasParam, int param, RtfDocument& document);
    void PlainText();
    void TextByte(unsigned char byte);
    void EscapedByte(unsigned char byte);
    void DecodedByte(unsigned char byte);
    void Unicode(int param);
    void AppendText(std::string_view utf8);
    void AppendCodePoint(char32_t cp);
    void FlushSurrogate();
    void EndParagraph(RtfDocument& document);
    void FinishFont();
    bool TakeFallback();

    const FontEntry* CurrentFont();
    const CodePage* TextCodePage();
    RtfCharFormat CurrentFormat();

    std::string_view mIn;
    std::size_t mPos = 0;
    std::vector<GroupState> mStack;
    int mFallbackLeft = 0;
    char16_t mHighSurrogate = 0;
    std::vector<RtfRun> mRuns;  // of the paragraph being read

    int mAnsiCodePage = kAnsiCodePage;
    int mDefaultFont = -1;
    std::map<int, FontEntry> mFonts;
    bool mFontOpen = false;
    int mFontNumber = 0;
    int mFontCodePage = 0;
    std::string mFontBytes;

    std::vector<std::optional<RtfColor>> mColors;
    RtfColor mColor;
    bool mColorSet = false;
};

RtfError Parser::Run(RtfDocument& document) {
    if (!mIn.starts_with(kRtfStart)) return RtfError::NotRtf;
    while (!AtEnd()) {
        const auto c = static_cast<unsigned char>(mIn[mPos]);
        RtfError error = RtfError::None;
        if (c == '{') {
            error = OpenGroup();
        } else if (c == '}') {
            error = CloseGroup(document);
            if (error == RtfError::None && mStack.empty()) {
                // Writers often end the file with a line break or NULs.
                const auto rest = mIn.substr(mPos);
                const bool blank = std::all_of(rest.begin(), rest.end(), [](char r) {
                    return r == '\r' || r == '\n' || r == ' ' || r == '\t' || r == '\0';
                });
                return blank ? RtfError::None : RtfError::Unbalanced;
            }
        } else if (c == '\\') {
            error = ControlSequence(document);
        } else if (c == '\r' || c == '\n') {
            ++mPos;
        } else if (State().Dest == Destination::Text && mFallbackLeft == 0 && IsPlainTextByte(c)) {
            PlainText();
        } else {
            ++mPos;
            TextByte(c);
        }
        if (error != RtfError::None) return error;
    }
    return RtfError::Truncated;
}

RtfError Parser::OpenGroup() {
    ++mPos;
    if (mStack.size() >= static_cast<std::size_t>(kMaxRtfGroupDepth)) return RtfError::TooDeep;
    mStack.push_back(mStack.empty() ? GroupState{} : mStack.back());
    mFallbackLeft = 0;
    return RtfError::None;
}

RtfError Parser::CloseGroup(RtfDocument& document) {
    ++mPos;
    if (mStack.empty()) return RtfError::Unbalanced;
    if (State().Dest == Destination::FontTable && mFontOpen) FinishFont();
    if (mStack.size() == 1) {
        FlushSurrogate();
        if (!mRuns.empty()) EndParagraph(document);
    }
    mStack.pop_back();
    mFallbackLeft = 0;
    return RtfError::None;
}

RtfError Parser::ControlSequence(RtfDocument& document) {
    ++mPos;
    if (AtEnd()) return RtfError::Truncated;
    const char c = mIn[mPos];
    if (IsLetter(c)) return ControlWord(document);
    ++mPos;
    if (c == '\'') return HexEscape();
    if (c == '\\' || c == '{' || c == '}') {
        TextByte(static_cast<unsigned char>(c));
        return RtfError::None;
    }
    if (TakeFallback()) return RtfError::None;
    if (State().Dest != Destination::Text) {
        if (c == '*') State().Dest = Destination::Skip;
        return RtfError::None;
    }
    switch (c) {
        case '*': State().Dest = Destination::Skip; break;
        case '~': AppendCodePoint(0x00A0); break;
        case '_': AppendCodePoint(0x2011); break;
        case '\r':
        case '\n': EndParagraph(document); break;
        default: break;  // \- optional hyphen, \| \: index marks and unknown symbols
    }
    return RtfError::None;
}

RtfError Parser::ControlWord(RtfDocument& document) {
    const std::size_t start = mPos;
    while (!AtEnd() && IsLetter(mIn[mPos])) {
        if (++mPos - start > kMaxWordLetters) return RtfError::BadControlWord;
    }
    if (AtEnd()) return RtfError::Truncated;
    const std::string_view word = mIn.substr(start, mPos - start);

    bool negative = false;
    if (mIn[mPos] == '-') {
        if (mPos + 1 >= mIn.size()) return RtfError::Truncated;
        if (IsDigit(mIn[mPos + 1])) {
            negative = true;
            ++mPos;
        }
    }
    bool hasParam = false;
    long long value = 0;
    if (IsDigit(mIn[mPos])) {
        hasParam = true;
        int digits = 0;
        while (!AtEnd() && IsDigit(mIn[mPos])) {
            if (++digits > kMaxParamDigits) return RtfError::BadControlWord;
            value = value * 10 + (mIn[mPos] - '0');
            ++mPos;
        }
        if (AtEnd()) return RtfError::Truncated;
    }
    if (negative) value = -value;
    if (mIn[mPos] == ' ') ++mPos;

    if (word == "bin") return Binary(hasParam ? value : 0);
    const int param = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    ApplyWord(word, hasParam, param, document);
    return RtfError::None;
}

RtfError Parser::HexEscape() {
    if (mIn.size() - mPos < 2) return RtfError::Truncated;
    const int high = HexDigitValue(mIn[mPos]);
    const int low = HexDigitValue(mIn[mPos + 1]);
    if (high < 0 || low < 0) return RtfError::BadEscape;
    mPos += 2;
    EscapedByte(static_cast<unsigned char>(high * 16 + low));
    return RtfError::None;
}

RtfError Parser::Binary(long long count) {
    TakeFallback();
    if (count <= 0) return RtfError::None;
    if (static_cast<unsigned long long>(count) > mIn.size() - mPos) return RtfError::Truncated;
    mPos += static_cast<std::size_t>(count);
    return RtfError::None;
}

void Parser::ApplyWord(std::string_view word, bool hasParam, int param, RtfDocument& document) {
    if (TakeFallback()) return;
    GroupState& state = State();
    if (state.Dest == Destination::Skip) return;
    if (IsSkippedDestination(word)) {
        state.Dest = Destination::Skip;
        return;
    }
    const Word known = LookUp(word);
    if (known == Word::Uc) {
        state.FallbackCount = std::clamp(param, 0, 255);
        return;
    }
    switch (state.Dest) {
        case Destination::FontTable:
            if (known == Word::F) {
                if (mFontOpen) FinishFont();
                mFontOpen = true;
                mFontNumber = param;
                mFontCodePage = 0;
                mFontBytes.clear();
            } else if (known == Word::Fcharset) {
                mFontCodePage = CodePageOfCharset(param);
            } else if (known == Word::Cpg) {
                mFontCodePage = param;
            }
            return;
        case Destination::ColorTable:
            if (known == Word::Red || known == Word::Green || known == Word::Blue) {
                const auto level = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
                (known == Word::Red ? mColor.Red : known == Word::Green ? mColor.Green : mColor.Blue) = level;
                mColorSet = true;
            }
            return;
        case Destination::Text: TextWord(known, hasParam, param, document); return;
        case Destination::Skip: return;
    }
}

void Parser::TextWord(Word word, bool hasParam, int param, RtfDocument& document) {
    GroupState& state = State();
    CharacterState& character = state.Character;
    RtfParagraphFormat& paragraph = state.Paragraph.Format;
    const bool on = !hasParam || param != 0;
    const int indent = std::clamp(param, -kMaxIndent, kMaxIndent);
    switch (word) {
        case Word::Fonttbl: state.Dest = Destination::FontTable; break;
        case Word::Colortbl: state.Dest = Destination::ColorTable; break;
        case Word::Ansicpg:
            if (CodePageFor(param) != nullptr) mAnsiCodePage = param;
            break;
        case Word::Deff: mDefaultFont = param; break;
        case Word::B: character.Bold = on; break;
        case Word::I: character.Italic = on; break;
        case Word::Ul: character.Underline = on; break;
        case Word::UlNone: character.Underline = false; break;
        case Word::Strike: character.Strike = on; break;
        case Word::V: character.Hidden = on; break;
        case Word::F: character.FontNumber = param; break;
        case Word::Fs: character.HalfPoints = hasParam ? std::clamp(param, 1, kMaxHalfPoints) : 24; break;
        case Word::Cf: character.ColorIndex = param; break;
        case Word::Plain: character = CharacterState{}; break;
        case Word::Pard: state.Paragraph = ParagraphState{}; break;
        case Word::Ql: paragraph.Alignment = RtfAlignment::Left; break;
        case Word::Qc: paragraph.Alignment = RtfAlignment::Center; break;
        case Word::Qr: paragraph.Alignment = RtfAlignment::Right; break;
        case Word::Qj: paragraph.Alignment = RtfAlignment::Justify; break;
        case Word::Li: paragraph.LeftIndent = indent; break;
        case Word::Ri: paragraph.RightIndent = indent; break;
        case Word::Fi: paragraph.FirstLineIndent = indent; break;
        case Word::Sb: paragraph.SpaceBefore = std::max(indent, 0); break;
        case Word::Sa: paragraph.SpaceAfter = std::max(indent, 0); break;
        case Word::Sl:
            state.Paragraph.Sl = indent;
            SetLineSpacing(state.Paragraph);
            break;
        case Word::Slmult:
            state.Paragraph.SlMult = on;
            SetLineSpacing(state.Paragraph);
            break;
        case Word::Tx:
            if (paragraph.TabStops.size() < kMaxTabStops) paragraph.TabStops.push_back(std::max(indent, 0));
            break;
        case Word::Par:
        case Word::Sect:
        case Word::Page:
        case Word::Row: EndParagraph(document); break;
        case Word::Line: AppendText(kLineSeparator); break;
        case Word::Tab:
        case Word::Cell: AppendText("\t"); break;
        case Word::Emdash: AppendCodePoint(0x2014); break;
        case Word::Endash: AppendCodePoint(0x2013); break;
        case Word::Emspace: AppendCodePoint(0x2003); break;
        case Word::Enspace: AppendCodePoint(0x2002); break;
        case Word::Qmspace: AppendCodePoint(0x2005); break;
        case Word::Bullet: AppendCodePoint(0x2022); break;
        case Word::Lquote: AppendCodePoint(0x2018); break;
        case Word::Rquote: AppendCodePoint(0x2019); break;
        case Word::Ldblquote: AppendCodePoint(0x201C); break;
        case Word::Rdblquote: AppendCodePoint(0x201D); break;
        case Word::U:
            if (hasParam) Unicode(param);
            break;
        // Unknown words are ignored, as RTF asks of readers; the font and
        // colour table words mean nothing in text, and \uc is taken before.
        case Word::Unknown:
        case Word::Uc:
        case Word::Fcharset:
        case Word::Cpg:
        case Word::Red:
        case Word::Green:
        case Word::Blue: break;
    }
}

// A run of ordinary characters, decoded in one go.
void Parser::PlainText() {
    const std::size_t start = mPos;
    while (!AtEnd() && IsPlainTextByte(static_cast<unsigned char>(mIn[mPos]))) ++mPos;
    const std::string_view bytes = mIn.substr(start, mPos - start);
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        AppendText(bytes);
        return;
    }
    AppendText(DecodeBytes(bytes, TextCodePage()));
}

void Parser::TextByte(unsigned char byte) {
    if (TakeFallback()) return;
    switch (State().Dest) {
        case Destination::Text: DecodedByte(byte); return;
        case Destination::FontTable:
            if (byte == ';') FinishFont();
            else if (mFontOpen && byte >= 0x20) mFontBytes += static_cast<char>(byte);
            return;
        case Destination::ColorTable:
            if (byte == ';') {
                mColors.push_back(mColorSet ? std::optional<RtfColor>(mColor) : std::nullopt);
                mColor = RtfColor{};
                mColorSet = false;
            }
            return;
        case Destination::Skip: return;
    }
}

void Parser::EscapedByte(unsigned char byte) {
    if (TakeFallback()) return;
    switch (State().Dest) {
        case Destination::Text: DecodedByte(byte); return;
        case Destination::FontTable:
            if (mFontOpen) mFontBytes += static_cast<char>(byte);
            return;
        case Destination::ColorTable:
        case Destination::Skip: return;
    }
}

// A byte of text in the current font's code page; control bytes other than tab are dropped.
void Parser::DecodedByte(unsigned char byte) {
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

void Parser::Unicode(int param) {
    const int unit = param < 0 ? param + 65536 : param;
    mFallbackLeft = State().FallbackCount;
    if (unit < 0 || unit > 0xFFFF) {
        AppendText(kReplacement);
        return;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        FlushSurrogate();
        mHighSurrogate = static_cast<char16_t>(unit);
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (mHighSurrogate == 0) {
            AppendText(kReplacement);
            return;
        }
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(mHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
        mHighSurrogate = 0;
        AppendCodePoint(cp);
        return;
    }
    if (unit == '\t' || unit >= 0x20) AppendCodePoint(static_cast<char32_t>(unit));
}

void Parser::AppendCodePoint(char32_t cp) {
    std::string text;
    AppendUtf8(text, cp);
    AppendText(text);
}

void Parser::AppendText(std::string_view utf8) {
    FlushSurrogate();
    if (State().Character.Hidden || utf8.empty()) return;
    RtfCharFormat format = CurrentFormat();
    if (mRuns.empty() || !(mRuns.back().Format == format)) mRuns.push_back(RtfRun{{}, std::move(format)});
    mRuns.back().Text += utf8;
}

// A high surrogate that no low one follows stands for a character we cannot show.
void Parser::FlushSurrogate() {
    if (mHighSurrogate == 0) return;
    mHighSurrogate = 0;
    AppendText(kReplacement);
}

void Parser::EndParagraph(RtfDocument& document) {
    FlushSurrogate();
    document.Paragraphs.push_back(RtfParagraph{State().Paragraph.Format, std::move(mRuns)});
    mRuns.clear();
}

void Parser::FinishFont() {
    if (!mFontOpen) return;
    mFontOpen = false;
    std::string name = DecodeBytes(mFontBytes, CodePageFor(mAnsiCodePage));
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    mFonts[mFontNumber] = FontEntry{std::move(name), mFontCodePage};
}

// True when the character at hand is one of the fallback characters after a
// \u, which the reader drops because it took the \u instead.
bool Parser::TakeFallback() {
    if (mFallbackLeft <= 0) return false;
    --mFallbackLeft;
    return true;
}

// nullptr when the font table does not name the font in force.
const FontEntry* Parser::CurrentFont() {
    const int number = State().Character.FontNumber;
    const auto font = mFonts.find(number < 0 ? mDefaultFont : number);
    return font == mFonts.end() ? nullptr : &font->second;
}

const CodePage* Parser::TextCodePage() {
    const FontEntry* font = CurrentFont();
    if (font != nullptr && font->CodePage != 0) return font->CodePage < 0 ? nullptr : CodePageFor(font->CodePage);
    return CodePageFor(mAnsiCodePage);
}

RtfCharFormat Parser::CurrentFormat() {
    const CharacterState& character = State().Character;
    RtfCharFormat format;
    format.Bold = character.Bold;
    format.Italic = character.Italic;
    format.Underline = character.Underline;
    format.Strike = character.Strike;
    format.HalfPoints = character.HalfPoints;
    if (const FontEntry* font = CurrentFont()) format.FontName = font->Name;
    if (character.ColorIndex > 0 && static_cast<std::size_t>(character.ColorIndex) < mColors.size()) {
        format.Color = mColors[static_cast<std::size_t>(character.ColorIndex)];
    }
    return format;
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
    }
    return "unknown error";
}

RtfError ParseRtf(std::string_view bytes, RtfDocument& document) {
    document = RtfDocument{};
    Parser parser(bytes);
    const RtfError error = parser.Run(document);
    if (error != RtfError::None) document = RtfDocument{};
    return error;
}

std::string RtfPlainText(const RtfDocument& document) {
    std::string text;
    for (std::size_t p = 0; p < document.Paragraphs.size(); ++p) {
        if (p > 0) text += '\n';
        for (const RtfRun& run : document.Paragraphs[p].Runs) text += run.Text;
    }
    return text;
}

}  // namespace faq
