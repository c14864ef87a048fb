#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
// would mark most of them as skippable. A list item's \listtext and \pntext
// are read apart, as the marker to show when no list table says more.
bool IsSkippedDestination(std::string_view word) {
    // clang-format off
    static const std::unordered_set<std::string_view> kSkipped = {
        "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "colorschememapping",
        "comment", "datastore", "docvar", "falt", "filetbl", "fontemb", "fontfile", "footer", "footerf",
        "footerl", "footerr", "footnote", "generator", "header", "headerf", "headerl", "headerr", "info",
        "latentstyles", "levelnumbers", "listpicture", "nonesttables", "nonshppict", "object", "objdata",
        "panose", "revtbl", "rsidtbl", "shp", "stylesheet", "tc", "template", "themedata", "txe", "userprops",
        "xe", "xmlnstbl",
    };
    // clang-format on
    return kSkipped.contains(word);
}

// clang-format off
enum class Word {
    Unknown, Ansicpg, B, Blue, Brdrnil, Brdrnone, Brdrw, BorderStyle, Bullet, Caps, Cb, Cell, Cellx, Cf, Chcbpat,
    Clbrdrb, Clbrdrl, Clbrdrr, Clbrdrt, Clcbpat, Clmgf, Clmrg, Clvmgf, Clvmrg, Colortbl, Cpg, Deff, Deftab, Dibitmap,
    Dn, Emdash, Emfblip, Emspace, Endash, Enspace, F, Fcharset, Fi, Field, Fldinst, Fldrslt, Fonttbl, Fs, Green,
    Highlight, I, Ilvl, Intbl, Itap, Jpegblip, Ldblquote, Leveltext, Levelnfc, Levelstartat, Li, Line, List,
    Listid, Listlevel, Listoverride, Listoverridetable, Listtable, Listtext, Lquote, Ls, Nestcell, Nestrow,
    Nesttableprops, Nosupersub, Page, Par, Pard, Pich, Pichgoal, Picscalex, Picscaley, Pict, Picw, Picwgoal,
    Plain, Pn, Pnf, Pnlcltr, Pnlcrm, Pndec, Pnlvl, Pnlvlblt, Pnlvlbody, Pnstart, Pntext, Pntxta, Pntxtb,
    Pnucltr, Pnucrm, Pngblip, Qc, Qj, Ql, Qmspace, Qr, Rdblquote, Red, Ri, Row, Rquote, Sa, Sb, Scaps, Sect,
    Shppict, Sl, Slmult, Strike, Sub, Super, Tab, Tqc, Tqdec, Tqr, Trleft, Trowd, Tx, U, Uc, Ul, UlDash, Updnprop,
    UlDashDot, UlDashDotDot, UlDouble, UlDotted, UlNone, UlThick, UlWave, UlWords, Up, V, Wbitmap, Wmetafile,
};
// clang-format on

Word LookUp(std::string_view word) {
    // clang-format off
    static const std::unordered_map<std::string_view, Word> kWords = {
        {"ansicpg", Word::Ansicpg}, {"b", Word::B}, {"blue", Word::Blue}, {"brdrnil", Word::Brdrnil},
        {"brdrnone", Word::Brdrnone}, {"brdrw", Word::Brdrw}, {"brdrs", Word::BorderStyle},
        {"brdrth", Word::BorderStyle}, {"brdrdb", Word::BorderStyle}, {"brdrdot", Word::BorderStyle},
        {"brdrdash", Word::BorderStyle}, {"brdrsh", Word::BorderStyle}, {"brdrhair", Word::BorderStyle},
        {"brdrinset", Word::BorderStyle}, {"brdroutset", Word::BorderStyle}, {"brdrtriple", Word::BorderStyle},
        {"bullet", Word::Bullet}, {"caps", Word::Caps}, {"cb", Word::Cb}, {"cell", Word::Cell},
        {"cellx", Word::Cellx}, {"cf", Word::Cf}, {"chcbpat", Word::Chcbpat}, {"clbrdrb", Word::Clbrdrb},
        {"clbrdrl", Word::Clbrdrl}, {"clbrdrr", Word::Clbrdrr}, {"clbrdrt", Word::Clbrdrt},
        {"clcbpat", Word::Clcbpat}, {"clmgf", Word::Clmgf}, {"clmrg", Word::Clmrg}, {"clvmgf", Word::Clvmgf},
        {"clvmrg", Word::Clvmrg}, {"colortbl", Word::Colortbl}, {"cpg", Word::Cpg}, {"deff", Word::Deff}, {"deftab", Word::Deftab},
        {"dibitmap", Word::Dibitmap}, {"dn", Word::Dn}, {"emdash", Word::Emdash}, {"emfblip", Word::Emfblip},
        {"emspace", Word::Emspace}, {"endash", Word::Endash}, {"enspace", Word::Enspace}, {"f", Word::F},
        {"fcharset", Word::Fcharset}, {"fi", Word::Fi}, {"field", Word::Field}, {"fldinst", Word::Fldinst},
        {"fldrslt", Word::Fldrslt}, {"fonttbl", Word::Fonttbl}, {"fs", Word::Fs}, {"green", Word::Green},
        {"highlight", Word::Highlight}, {"i", Word::I}, {"ilvl", Word::Ilvl}, {"intbl", Word::Intbl},
        {"itap", Word::Itap}, {"jpegblip", Word::Jpegblip}, {"ldblquote", Word::Ldblquote},
        {"leveltext", Word::Leveltext}, {"levelnfc", Word::Levelnfc}, {"levelnfcn", Word::Levelnfc},
        {"levelstartat", Word::Levelstartat}, {"li", Word::Li}, {"line", Word::Line}, {"list", Word::List},
        {"listid", Word::Listid}, {"listlevel", Word::Listlevel}, {"listoverride", Word::Listoverride},
        {"listoverridetable", Word::Listoverridetable}, {"listtable", Word::Listtable},
        {"listtext", Word::Listtext}, {"lquote", Word::Lquote}, {"ls", Word::Ls}, {"nestcell", Word::Nestcell},
        {"nestrow", Word::Nestrow}, {"nesttableprops", Word::Nesttableprops}, {"nosupersub", Word::Nosupersub},
        {"page", Word::Page}, {"par", Word::Par}, {"pard", Word::Pard}, {"pich", Word::Pich},
        {"pichgoal", Word::Pichgoal}, {"picscalex", Word::Picscalex}, {"picscaley", Word::Picscaley},
        {"pict", Word::Pict}, {"picw", Word::Picw}, {"picwgoal", Word::Picwgoal}, {"plain", Word::Plain},
        {"pn", Word::Pn}, {"pnf", Word::Pnf}, {"pnlcltr", Word::Pnlcltr}, {"pnlcrm", Word::Pnlcrm},
        {"pndec", Word::Pndec}, {"pnord", Word::Pndec}, {"pncard", Word::Pndec}, {"pnlvl", Word::Pnlvl},
        {"pnlvlblt", Word::Pnlvlblt}, {"pnlvlbody", Word::Pnlvlbody}, {"pnstart", Word::Pnstart},
        {"pntext", Word::Pntext}, {"pntxta", Word::Pntxta}, {"pntxtb", Word::Pntxtb}, {"pnucltr", Word::Pnucltr},
        {"pnucrm", Word::Pnucrm}, {"pngblip", Word::Pngblip}, {"qc", Word::Qc}, {"qj", Word::Qj},
        {"ql", Word::Ql}, {"qmspace", Word::Qmspace}, {"qr", Word::Qr}, {"rdblquote", Word::Rdblquote},
        {"red", Word::Red}, {"ri", Word::Ri}, {"row", Word::Row}, {"rquote", Word::Rquote}, {"sa", Word::Sa},
        {"sb", Word::Sb}, {"scaps", Word::Scaps}, {"sect", Word::Sect}, {"shppict", Word::Shppict},
        {"sl", Word::Sl}, {"slmult", Word::Slmult}, {"strike", Word::Strike}, {"striked", Word::Strike},
        {"sub", Word::Sub}, {"super", Word::Super}, {"tab", Word::Tab}, {"tqc", Word::Tqc},
        {"tqdec", Word::Tqdec}, {"tqr", Word::Tqr}, {"trleft", Word::Trleft}, {"trowd", Word::Trowd},
        {"tx", Word::Tx}, {"tb", Word::Tx}, {"u", Word::U}, {"uc", Word::Uc}, {"ul", Word::Ul},
        {"uld", Word::UlDotted}, {"uldash", Word::UlDash}, {"uldashd", Word::UlDashDot},
        {"uldashdd", Word::UlDashDotDot}, {"uldb", Word::UlDouble}, {"ulhwave", Word::UlWave},
        {"ulldash", Word::UlDash}, {"ulth", Word::UlThick}, {"ulthd", Word::UlDotted},
        {"ulthdash", Word::UlDash}, {"ulthdashd", Word::UlDashDot}, {"ulthdashdd", Word::UlDashDotDot},
        {"ulthldash", Word::UlDash}, {"ululdbwave", Word::UlWave}, {"ulw", Word::UlWords},
        {"ulwave", Word::UlWave}, {"ulnone", Word::UlNone}, {"up", Word::Up}, {"v", Word::V},
        {"wbitmap", Word::Wbitmap}, {"wmetafile", Word::Wmetafile}, {"emfblip", Word::Emfblip},
        {"macpict", Word::Wmetafile}, {"updnprop", Word::Updnprop}, {"pmmetafile", Word::Wmetafile},
    };
    // clang-format on
    const auto found = kWords.find(word);
    return found == kWords.end() ? Word::Unknown : found->second;
}

// Destinations a \* may mark that this reader reads all the same.
bool IsReadDestination(Word word) {
    switch (word) {
        case Word::Fldinst:
        case Word::Fldrslt:
        case Word::Shppict:
        case Word::Listtable:
        case Word::Listoverridetable:
        case Word::Pn:
        case Word::Updnprop:
        case Word::Nesttableprops: return true;
        default: return false;
    }
}

enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    FieldInstruction,
    Picture,
    ListTable,
    ListOverrideTable,
    LevelText,
    MarkerText,
    Pn,
    PnText,
};

// Characters that symbol fonts draw in place of the letters their bytes
// stand for, as list bullets use them; 0 for a byte not listed.
enum class SymbolFont { None, Symbol, Wingdings };

char32_t SymbolCharacter(SymbolFont font, unsigned char byte) {
    if (font == SymbolFont::Symbol) {
        switch (byte) {
            case 0xB7: return 0x2022;  // •
            case 0xA8: return 0x2666;  // ♦
            case 0xAE: return 0x2192;  // →
            case 0xDE: return 0x21D2;  // ⇒
            case 0x2D: return 0x2212;  // −
            case 0xB0: return 0x00B0;  // °
            default: return 0;
        }
    }
    switch (byte) {
        case 0x46: return 0x261E;  // ☞
        case 0x6C: return 0x25CF;  // ●
        case 0x6E: return 0x25A0;  // ■
        case 0x71: return 0x2751;  // ❑
        case 0x75: return 0x25C6;  // ◆
        case 0x76: return 0x2756;  // ❖
        case 0x77: return 0x2B25;  // ⬥
        case 0x9F: return 0x2022;  // •
        case 0xA7: return 0x25AA;  // ▪
        case 0xA8: return 0x25FB;  // ◻
        case 0xD8: return 0x27A2;  // ➢
        case 0xE0: return 0x27A2;  // ➢
        case 0xF0: return 0x21E8;  // ⇨
        case 0xFC: return 0x2714;  // ✔
        default: return 0;
    }
}

SymbolFont SymbolFontOf(std::string_view name, int charset) {
    if (name.starts_with("Wingdings") || name.starts_with("Webdings")) return SymbolFont::Wingdings;
    if (name == "Symbol" || charset == 2) return SymbolFont::Symbol;
    return SymbolFont::None;
}

// What \plain resets.
struct CharacterState {
    bool Bold = false;
    bool Italic = false;
    RtfUnderline Underline = RtfUnderline::None;
    bool Strike = false;
    bool Hidden = false;
    RtfScript Script = RtfScript::Normal;
    int Raise = 0;
    RtfCaps Caps = RtfCaps::Normal;
    int HalfPoints = 24;
    int FontNumber = -1;  // -1: the document's default font
    int ColorIndex = 0;
    int BackgroundIndex = 0;
    std::string Link;
};

// Old-style paragraph numbering (\pn), as simple editors write it.
struct PnState {
    bool On = false;
    RtfNumbering Style = RtfNumbering::Decimal;
    int Level = 0;
    int Start = 1;
    int Font = -1;
    std::u32string Before;
    std::u32string After;
};

// What \pard resets. \sl and \slmult come in either order, so both are kept
// as given and the format's line spacing is worked out again from the two.
struct ParagraphState {
    RtfParagraphFormat Format;
    int Sl = 0;  // 0 single; 240ths of a line under \slmult1, else twips, at least (> 0) or exactly (< 0)
    bool SlMult = false;
    RtfTabKind NextTab = RtfTabKind::Left;
    int TableLevel = 0;  // 0 outside tables, 1 in a table, 2 in a table inside a cell, ...
    int ListOverride = 0;
    int ListLevel = 0;
    PnState Pn;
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
    bool Starred = false;      // a \* came first: skip unless the word is read anyway
    bool NestedProps = false;  // inside \nesttableprops
};

struct FontEntry {
    std::string Name;
    int CodePage = 0;
    SymbolFont Symbol = SymbolFont::None;
};

struct ListLevelDef {
    int Format = 0;  // \levelnfc
    int Start = 1;
    int Font = -1;
    std::u32string Text;  // \leveltext: its length first, level numbers as 0-8, bytes as U+F000 + byte
};

struct ListDef {
    int Id = 0;
    std::vector<ListLevelDef> Levels;
};

constexpr int kMaxListLevels = 9;
constexpr int kMaxTableLevel = 32;
constexpr std::size_t kMaxFieldInstruction = 2048;
constexpr std::size_t kMaxMarker = 64;

struct CellDef {
    int Right = 0;
    bool MergedIntoLeft = false;
    bool MergedIntoAbove = false;
    int ShadingIndex = 0;
    int Borders[4] = {0, 0, 0, 0};
};

struct RowDef {
    int Left = 0;
    std::vector<CellDef> Cells;
};

// A table being read: the rows done, the cells of the row at hand and the
// paragraphs of the cell at hand.
struct OpenTable {
    RtfTable Table;
    std::vector<RtfTableCell> Cells;
    std::vector<RtfParagraph> Paragraphs;
};

RtfNumbering NumberingOfFormat(int format) {
    switch (format) {
        case 1: return RtfNumbering::UpperRoman;
        case 2: return RtfNumbering::LowerRoman;
        case 3: return RtfNumbering::UpperLetter;
        case 4: return RtfNumbering::LowerLetter;
        case 23: return RtfNumbering::Bullet;
        case 255: return RtfNumbering::None;
        default: return RtfNumbering::Decimal;
    }
}

std::string Roman(int number, bool upper) {
    static constexpr std::pair<int, std::string_view> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
    };
    std::string text;
    for (const auto& [value, digits] : kDigits) {
        while (number >= value) {
            text += digits;
            number -= value;
        }
    }
    if (upper) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(c - 32); });
    return text;
}

std::string FormatNumber(int number, RtfNumbering style) {
    switch (style) {
        case RtfNumbering::UpperRoman:
        case RtfNumbering::LowerRoman:
            if (number >= 1 && number < 4000) return Roman(number, style == RtfNumbering::UpperRoman);
            break;
        case RtfNumbering::UpperLetter:
        case RtfNumbering::LowerLetter:
            if (number >= 1 && number <= 26 * 20) {
                const char letter =
                    static_cast<char>((style == RtfNumbering::UpperLetter ? 'A' : 'a') + (number - 1) % 26);
                return std::string(static_cast<std::size_t>((number - 1) / 26 + 1), letter);
            }
            break;
        case RtfNumbering::None:
        case RtfNumbering::Bullet: return {};
        case RtfNumbering::Decimal: break;
    }
    return std::to_string(number);
}

// The part of a field instruction that names a hyperlink's target: HYPERLINK
// "target" or HYPERLINK target, \l "name" for a place in the page itself.
std::string HyperlinkTarget(std::string_view instruction) {
    const auto start = instruction.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    instruction.remove_prefix(start);
    constexpr std::string_view kHyperlink = "HYPERLINK";
    if (instruction.size() < kHyperlink.size()) return {};
    for (std::size_t k = 0; k < kHyperlink.size(); ++k) {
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
        if (instruction.front() == '"') {
            const auto end = instruction.find('"', 1);
            token = instruction.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
            instruction.remove_prefix(end == std::string_view::npos ? instruction.size() : end + 1);
        } else {
            const auto end = instruction.find(' ');
            token = instruction.substr(0, end);
            instruction.remove_prefix(end == std::string_view::npos ? instruction.size() : end);
        }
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

class Parser {
public:
    Parser(std::string_view bytes, std::size_t maxCost) : mIn(bytes), mMaxCost(maxCost) {}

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
    void ApplyWord(Word known, std::string_view word, bool hasParam, int param, RtfDocument& document);
    bool DestinationWord(Word word);
    void ListTableWord(Word word, int param);
    void PnWord(Word word, int param);
    void TableWord(Word word, int param);
    void TextWord(Word word, bool hasParam, int param, RtfDocument& document);
    void PlainText();
    void PictureHex();
    void TextByte(unsigned char byte, bool escaped);
    void DecodedByte(unsigned char byte);
    void Unicode(int param);
    void AppendText(std::string_view utf8);
    void AppendCodePoint(char32_t cp);
    void FlushSurrogate();
    void FinishPicture();
    void EndParagraph(RtfDocument& document, int level);
    void EndCell(RtfDocument& document, int level);
    void EndRow(RtfDocument& document, int level);
    void FinishRow(OpenTable& table, int level);
    void SetTableDepth(RtfDocument& document, int level);
    std::vector<RtfParagraph>& Container(RtfDocument& document, int level);
    void ListMarker(RtfParagraph& paragraph, const ParagraphState& state);
    std::string ResolveMarkerText(std::u32string_view text, int font);
    void FinishFont();
    bool TakeFallback();
    void AddCost(std::size_t cost);

    const FontEntry* FontAt(int number);
    const FontEntry* CurrentFont();
    const CodePage* TextCodePage();
    RtfCharFormat CurrentFormat();
    std::optional<RtfColor> ColorAt(int index) const;

    std::string_view mIn;
    std::size_t mPos = 0;
    std::size_t mMaxCost;
    std::size_t mCost = 0;
    bool mTooLarge = false;
    std::vector<GroupState> mStack;
    int mFallbackLeft = 0;
    char16_t mHighSurrogate = 0;
    std::vector<RtfRun> mRuns;  // of the paragraph being read
    std::string mMarkerText;    // its \listtext or \pntext

    int mAnsiCodePage = kAnsiCodePage;
    int mDefaultFont = -1;
    std::map<int, FontEntry> mFonts;
    bool mFontOpen = false;
    int mFontNumber = 0;
    int mFontCodePage = 0;
    int mFontCharset = 0;
    std::string mFontBytes;

    std::vector<std::optional<RtfColor>> mColors;
    RtfColor mColor;
    bool mColorSet = false;

    std::string mFieldInstruction;

    std::size_t mPictureDepth = 0;  // the depth of the \pict group being read; 0: none
    RtfPicture mPicture;
    int mPicW = 0, mPicH = 0, mGoalW = 0, mGoalH = 0, mScaleX = 100, mScaleY = 100;
    int mNibble = -1;

    std::vector<ListDef> mLists;
    std::map<int, int> mOverrides;  // \ls number to \listid
    int mOverrideList = 0;
    std::map<int, std::array<int, kMaxListLevels>> mCounters;  // by \listid; 0: not started
    std::array<int, kMaxListLevels> mPnCounters{};
    bool mPnLast = false;  // the paragraph before was numbered by \pn
    std::size_t mPnOwner = 0;
    bool mPnAfter = false;

    std::vector<OpenTable> mTables;
    std::array<RowDef, kMaxTableLevel + 1> mRowDefs;
    int mRowDefLevel = 1;
    CellDef mCellDef;
    int mBorderSide = -1;
    bool mScaledRaise = false;  // an \updnprop came before the next \up or \dn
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
                if (!blank) return RtfError::Unbalanced;
                return mTooLarge ? RtfError::TooLarge : RtfError::None;
            }
        } else if (c == '\\') {
            error = ControlSequence(document);
        } else if (c == '\r' || c == '\n') {
            ++mPos;
        } else if (State().Dest == Destination::Text && mFallbackLeft == 0 && !State().Starred && IsPlainTextByte(c)) {
            PlainText();
        } else if (State().Dest == Destination::Picture && HexDigitValue(static_cast<char>(c)) >= 0) {
            PictureHex();
        } else if (State().Dest == Destination::Skip && mFallbackLeft == 0 && IsPlainTextByte(c)) {
            // Skipped groups hold the older copies of pictures, megabytes of digits.
            while (!AtEnd() &&
                   (IsPlainTextByte(static_cast<unsigned char>(mIn[mPos])) || mIn[mPos] == '\r' || mIn[mPos] == '\n'))
                ++mPos;
        } else {
            ++mPos;
            TextByte(c, false);
        }
        if (error != RtfError::None) return error;
        if (mTooLarge) return RtfError::TooLarge;
    }
    return RtfError::Truncated;
}

RtfError Parser::OpenGroup() {
    ++mPos;
    if (mStack.size() >= static_cast<std::size_t>(kMaxRtfGroupDepth)) return RtfError::TooDeep;
    mStack.push_back(mStack.empty() ? GroupState{} : mStack.back());
    State().Starred = false;
    mFallbackLeft = 0;
    return RtfError::None;
}

RtfError Parser::CloseGroup(RtfDocument& document) {
    ++mPos;
    if (mStack.empty()) return RtfError::Unbalanced;
    if (State().Dest == Destination::FontTable && mFontOpen) FinishFont();
    if (mPictureDepth == mStack.size()) FinishPicture();
    if (mStack.size() == 1) {
        FlushSurrogate();
        if (!mRuns.empty()) EndParagraph(document, State().Paragraph.TableLevel);
        SetTableDepth(document, 0);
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
        TextByte(static_cast<unsigned char>(c), false);
        return RtfError::None;
    }
    if (TakeFallback()) return RtfError::None;
    if (c == '*') {
        State().Starred = true;
        return RtfError::None;
    }
    if (State().Dest != Destination::Text) return RtfError::None;
    switch (c) {
        case '~': AppendCodePoint(0x00A0); break;
        case '_': AppendCodePoint(0x2011); break;
        case '\r':
        case '\n': EndParagraph(document, State().Paragraph.TableLevel); break;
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
    ApplyWord(LookUp(word), word, hasParam, param, document);
    return RtfError::None;
}

RtfError Parser::HexEscape() {
    if (mIn.size() - mPos < 2) return RtfError::Truncated;
    const int high = HexDigitValue(mIn[mPos]);
    const int low = HexDigitValue(mIn[mPos + 1]);
    if (high < 0 || low < 0) return RtfError::BadEscape;
    mPos += 2;
    TextByte(static_cast<unsigned char>(high * 16 + low), true);
    return RtfError::None;
}

RtfError Parser::Binary(long long count) {
    TakeFallback();
    if (count <= 0) return RtfError::None;
    if (static_cast<unsigned long long>(count) > mIn.size() - mPos) return RtfError::Truncated;
    if (State().Dest == Destination::Picture && !State().Starred) {
        mPicture.Bytes.append(mIn.substr(mPos, static_cast<std::size_t>(count)));
    }
    mPos += static_cast<std::size_t>(count);
    return RtfError::None;
}

void Parser::ApplyWord(Word known, std::string_view word, bool hasParam, int param, RtfDocument& document) {
    if (TakeFallback()) return;
    GroupState& state = State();
    if (state.Dest == Destination::Skip) return;
    const bool starred = std::exchange(state.Starred, false);
    if (IsSkippedDestination(word) || (starred && !IsReadDestination(known))) {
        state.Dest = Destination::Skip;
        return;
    }
    if (known == Word::Uc) {
        state.FallbackCount = std::clamp(param, 0, 255);
        return;
    }
    if (DestinationWord(known)) return;
    switch (state.Dest) {
        case Destination::FontTable:
            if (known == Word::F) {
                if (mFontOpen) FinishFont();
                mFontOpen = true;
                mFontNumber = param;
                mFontCodePage = 0;
                mFontCharset = 0;
                mFontBytes.clear();
            } else if (known == Word::Fcharset) {
                mFontCharset = param;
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
        case Destination::Picture: {
            const int size = std::clamp(param, 0, kMaxIndent * 100);
            switch (known) {
                case Word::Pngblip: mPicture.Kind = RtfPictureKind::Png; break;
                case Word::Jpegblip: mPicture.Kind = RtfPictureKind::Jpeg; break;
                case Word::Dibitmap: mPicture.Kind = RtfPictureKind::Bitmap; break;
                case Word::Emfblip: mPicture.Kind = RtfPictureKind::Emf; break;
                case Word::Wmetafile: mPicture.Kind = RtfPictureKind::Wmf; break;
                case Word::Wbitmap: mPicture.Kind = RtfPictureKind::Other; break;
                case Word::Picw: mPicW = size; break;
                case Word::Pich: mPicH = size; break;
                case Word::Picwgoal: mGoalW = size; break;
                case Word::Pichgoal: mGoalH = size; break;
                case Word::Picscalex: mScaleX = std::clamp(param, 1, 1000); break;
                case Word::Picscaley: mScaleY = std::clamp(param, 1, 1000); break;
                default: break;
            }
            return;
        }
        case Destination::ListTable: ListTableWord(known, param); return;
        case Destination::ListOverrideTable:
            if (known == Word::Listid) mOverrideList = param;
            else if (known == Word::Ls) {
                mOverrides[param] = mOverrideList;
                AddCost(1);
            }
            return;
        case Destination::Pn: PnWord(known, param); return;
        case Destination::PnText:
        case Destination::LevelText:
            if (known == Word::U) {
                if (hasParam) Unicode(param);
            } else if (known == Word::Bullet) {
                AppendCodePoint(0x2022);
            }
            return;
        case Destination::Text:
        case Destination::FieldInstruction:
        case Destination::MarkerText: TextWord(known, hasParam, param, document); return;
        case Destination::Skip: return;
    }
}

// Words that open a destination; true when the word was one.
bool Parser::DestinationWord(Word word) {
    GroupState& state = State();
    const bool text = state.Dest == Destination::Text;
    switch (word) {
        case Word::Fonttbl: state.Dest = Destination::FontTable; return true;
        case Word::Colortbl: state.Dest = Destination::ColorTable; return true;
        case Word::Fldinst:
            state.Dest = Destination::FieldInstruction;
            mFieldInstruction.clear();
            return true;
        case Word::Fldrslt:
            state.Dest = Destination::Text;
            if (std::string link = HyperlinkTarget(mFieldInstruction); !link.empty())
                state.Character.Link = std::move(link);
            return true;
        case Word::Shppict:
            if (state.Dest != Destination::Picture) state.Dest = Destination::Text;
            return true;
        case Word::Pict:
            if (text) {
                state.Dest = Destination::Picture;
                mPictureDepth = mStack.size();
                mPicture = RtfPicture{};
                mPicW = mPicH = mGoalW = mGoalH = 0;
                mScaleX = mScaleY = 100;
                mNibble = -1;
            } else {
                state.Dest = Destination::Skip;
            }
            return true;
        case Word::Listtable: state.Dest = Destination::ListTable; return true;
        case Word::Listoverridetable: state.Dest = Destination::ListOverrideTable; return true;
        case Word::Leveltext:
            if (state.Dest == Destination::ListTable && !mLists.empty() && !mLists.back().Levels.empty()) {
                state.Dest = Destination::LevelText;
                mLists.back().Levels.back().Text.clear();
            } else {
                state.Dest = Destination::Skip;
            }
            return true;
        case Word::Listtext:
        case Word::Pntext:
            if (text) {
                state.Dest = Destination::MarkerText;
                mMarkerText.clear();
            } else {
                state.Dest = Destination::Skip;
            }
            return true;
        case Word::Pn:
            // Its words number the paragraph of the group around it.
            if (text && mStack.size() >= 2) {
                mPnOwner = mStack.size() - 2;
                mStack[mPnOwner].Paragraph.Pn = PnState{};
                mStack[mPnOwner].Paragraph.Pn.On = true;
                state.Dest = Destination::Pn;
            } else {
                state.Dest = Destination::Skip;
            }
            return true;
        case Word::Nesttableprops: state.NestedProps = true; return true;
        case Word::Updnprop:
            // Raised or lowered text drawn smaller: sub- or superscript.
            mScaledRaise = true;
            state.Dest = Destination::Skip;
            return true;
        default: return false;
    }
}

void Parser::ListTableWord(Word word, int param) {
    switch (word) {
        // Tables of lists, fonts and colours count towards the cap too, which
        // bounds the memory they take whatever the page.
        case Word::List:
            mLists.emplace_back();
            AddCost(1);
            return;
        case Word::Listid:
            if (!mLists.empty()) mLists.back().Id = param;
            return;
        case Word::Listlevel:
            if (!mLists.empty() && mLists.back().Levels.size() < kMaxListLevels) mLists.back().Levels.emplace_back();
            return;
        default: break;
    }
    if (mLists.empty() || mLists.back().Levels.empty()) return;
    ListLevelDef& level = mLists.back().Levels.back();
    switch (word) {
        case Word::Levelnfc: level.Format = param; break;
        case Word::Levelstartat: level.Start = param; break;
        case Word::F: level.Font = param; break;
        default: break;
    }
}

void Parser::PnWord(Word word, int param) {
    if (mPnOwner >= mStack.size()) return;
    PnState& pn = mStack[mPnOwner].Paragraph.Pn;
    switch (word) {
        case Word::Pnlvlbody: pn.Level = 0; break;
        case Word::Pnlvlblt:
            pn.Level = 0;
            pn.Style = RtfNumbering::Bullet;
            break;
        case Word::Pnlvl: pn.Level = std::clamp(param - 1, 0, kMaxListLevels - 1); break;
        case Word::Pndec: pn.Style = RtfNumbering::Decimal; break;
        case Word::Pnucrm: pn.Style = RtfNumbering::UpperRoman; break;
        case Word::Pnlcrm: pn.Style = RtfNumbering::LowerRoman; break;
        case Word::Pnucltr: pn.Style = RtfNumbering::UpperLetter; break;
        case Word::Pnlcltr: pn.Style = RtfNumbering::LowerLetter; break;
        case Word::Pnstart: pn.Start = param; break;
        case Word::Pnf: pn.Font = param; break;
        case Word::Pntxta:
        case Word::Pntxtb:
            mPnAfter = word == Word::Pntxta;
            (mPnAfter ? pn.After : pn.Before).clear();
            State().Dest = Destination::PnText;
            break;
        default: break;
    }
}

void Parser::TableWord(Word word, int param) {
    CellDef& cell = mCellDef;
    const auto index = [this](int param) { return std::max(param, 0); };
    switch (word) {
        case Word::Trowd:
            mRowDefLevel = State().NestedProps ? std::clamp(State().Paragraph.TableLevel, 2, kMaxTableLevel) : 1;
            mRowDefs[static_cast<std::size_t>(mRowDefLevel)] = RowDef{};
            mCellDef = CellDef{};
            mBorderSide = -1;
            break;
        case Word::Trleft:
            mRowDefs[static_cast<std::size_t>(mRowDefLevel)].Left = std::clamp(param, -kMaxIndent, kMaxIndent);
            break;
        case Word::Cellx: {
            RowDef& row = mRowDefs[static_cast<std::size_t>(mRowDefLevel)];
            cell.Right = std::clamp(param, -kMaxIndent, kMaxIndent);
            if (row.Cells.size() < kMaxTabStops) row.Cells.push_back(cell);
            mCellDef = CellDef{};
            mBorderSide = -1;
            break;
        }
        case Word::Clmgf: cell.MergedIntoLeft = false; break;
        case Word::Clmrg: cell.MergedIntoLeft = true; break;
        case Word::Clvmgf: cell.MergedIntoAbove = false; break;
        case Word::Clvmrg: cell.MergedIntoAbove = true; break;
        case Word::Clcbpat: cell.ShadingIndex = index(param); break;
        case Word::Clbrdrt: mBorderSide = static_cast<int>(RtfSide::Top); break;
        case Word::Clbrdrl: mBorderSide = static_cast<int>(RtfSide::Left); break;
        case Word::Clbrdrb: mBorderSide = static_cast<int>(RtfSide::Bottom); break;
        case Word::Clbrdrr: mBorderSide = static_cast<int>(RtfSide::Right); break;
        case Word::BorderStyle:
            if (mBorderSide >= 0 && cell.Borders[mBorderSide] == 0) cell.Borders[mBorderSide] = 15;
            break;
        case Word::Brdrw:
            if (mBorderSide >= 0) cell.Borders[mBorderSide] = std::clamp(param, 1, 255);
            break;
        case Word::Brdrnone:
        case Word::Brdrnil:
            if (mBorderSide >= 0) cell.Borders[mBorderSide] = 0;
            mBorderSide = -1;
            break;
        default: break;
    }
}

void Parser::TextWord(Word word, bool hasParam, int param, RtfDocument& document) {
    GroupState& state = State();
    CharacterState& character = state.Character;
    RtfParagraphFormat& paragraph = state.Paragraph.Format;
    const bool on = !hasParam || param != 0;
    const int indent = std::clamp(param, -kMaxIndent, kMaxIndent);
    const auto underline = [&](RtfUnderline kind) { character.Underline = on ? kind : RtfUnderline::None; };
    switch (word) {
        case Word::Ansicpg:
            if (CodePageFor(param) != nullptr) mAnsiCodePage = param;
            break;
        case Word::Deff: mDefaultFont = param; break;
        case Word::Deftab:
            if (param > 0) document.DefaultTab = std::min(param, kMaxIndent);
            break;
        case Word::B: character.Bold = on; break;
        case Word::I: character.Italic = on; break;
        case Word::Ul: underline(RtfUnderline::Single); break;
        case Word::UlDouble: underline(RtfUnderline::Double); break;
        case Word::UlDotted: underline(RtfUnderline::Dotted); break;
        case Word::UlDash: underline(RtfUnderline::Dashed); break;
        case Word::UlDashDot: underline(RtfUnderline::DashDot); break;
        case Word::UlDashDotDot: underline(RtfUnderline::DashDotDot); break;
        case Word::UlWave: underline(RtfUnderline::Wave); break;
        case Word::UlThick: underline(RtfUnderline::Thick); break;
        case Word::UlWords: underline(RtfUnderline::Words); break;
        case Word::UlNone: character.Underline = RtfUnderline::None; break;
        case Word::Strike: character.Strike = on; break;
        case Word::V: character.Hidden = on; break;
        case Word::Sub: character.Script = on ? RtfScript::Subscript : RtfScript::Normal; break;
        case Word::Super: character.Script = on ? RtfScript::Superscript : RtfScript::Normal; break;
        case Word::Nosupersub:
            character.Script = RtfScript::Normal;
            character.Raise = 0;
            break;
        case Word::Up:
        case Word::Dn: {
            const int raise = hasParam ? std::clamp(param, 0, kMaxHalfPoints) : 6;
            character.Raise = word == Word::Up ? raise : -raise;
            if (std::exchange(mScaledRaise, false) && raise != 0) {
                character.Script = word == Word::Up ? RtfScript::Superscript : RtfScript::Subscript;
            }
            break;
        }
        case Word::Scaps: character.Caps = on ? RtfCaps::SmallCaps : RtfCaps::Normal; break;
        case Word::Caps: character.Caps = on ? RtfCaps::AllCaps : RtfCaps::Normal; break;
        case Word::Highlight:
        case Word::Chcbpat:
        case Word::Cb: character.BackgroundIndex = std::max(param, 0); break;
        case Word::F: character.FontNumber = param; break;
        case Word::Fs: character.HalfPoints = hasParam ? std::clamp(param, 1, kMaxHalfPoints) : 24; break;
        case Word::Cf: character.ColorIndex = param; break;
        case Word::Plain: {
            std::string link = std::move(character.Link);
            character = CharacterState{};
            character.Link = std::move(link);  // a link's result stays a link whatever its format
            break;
        }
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
        case Word::Tqr: state.Paragraph.NextTab = RtfTabKind::Right; break;
        case Word::Tqc: state.Paragraph.NextTab = RtfTabKind::Center; break;
        case Word::Tqdec: state.Paragraph.NextTab = RtfTabKind::Decimal; break;
        case Word::Tx:
            if (paragraph.TabStops.size() < kMaxTabStops) {
                paragraph.TabStops.push_back(RtfTabStop{std::max(indent, 0), state.Paragraph.NextTab});
            }
            state.Paragraph.NextTab = RtfTabKind::Left;
            break;
        case Word::Intbl: state.Paragraph.TableLevel = std::max(state.Paragraph.TableLevel, 1); break;
        case Word::Itap: state.Paragraph.TableLevel = std::clamp(param, 0, kMaxTableLevel); break;
        case Word::Ls: state.Paragraph.ListOverride = param; break;
        case Word::Ilvl: state.Paragraph.ListLevel = std::clamp(param, 0, kMaxListLevels - 1); break;
        case Word::Par:
        case Word::Sect:
        case Word::Page: EndParagraph(document, state.Paragraph.TableLevel); break;
        case Word::Cell: EndCell(document, 1); break;
        case Word::Nestcell: EndCell(document, std::clamp(state.Paragraph.TableLevel, 2, kMaxTableLevel)); break;
        case Word::Row: EndRow(document, 1); break;
        case Word::Nestrow: EndRow(document, std::clamp(state.Paragraph.TableLevel, 2, kMaxTableLevel)); break;
        case Word::Line: AppendText(kLineSeparator); break;
        case Word::Tab: AppendText("\t"); break;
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
        default: TableWord(word, param); break;
    }
}

// A run of ordinary characters, decoded in one go.
void Parser::PlainText() {
    const std::size_t start = mPos;
    while (!AtEnd() && IsPlainTextByte(static_cast<unsigned char>(mIn[mPos]))) ++mPos;
    const std::string_view bytes = mIn.substr(start, mPos - start);
    const FontEntry* font = CurrentFont();
    if (font != nullptr && font->Symbol != SymbolFont::None) {
        for (const char c : bytes) DecodedByte(static_cast<unsigned char>(c));
        return;
    }
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        AppendText(bytes);
        return;
    }
    AppendText(DecodeBytes(bytes, TextCodePage()));
}

// Picture data as hexadecimal digits. Pictures run to megabytes, so the
// digits are read a line at a time through a table.
void Parser::PictureHex() {
    static const std::array<signed char, 256> kValues = [] {
        std::array<signed char, 256> values{};
        for (int c = 0; c < 256; ++c)
            values[static_cast<std::size_t>(c)] = static_cast<signed char>(HexDigitValue(static_cast<char>(c)));
        return values;
    }();
    const bool keep = !State().Starred;
    const auto* data = reinterpret_cast<const unsigned char*>(mIn.data());
    std::size_t pos = mPos;
    const std::size_t end = mIn.size();
    std::string& bytes = mPicture.Bytes;
    int nibble = mNibble;
    while (pos < end) {
        const int digit = kValues[data[pos]];
        if (digit < 0) break;
        ++pos;
        if (nibble < 0) {
            nibble = digit;
        } else {
            if (keep) bytes.push_back(static_cast<char>(nibble * 16 + digit));
            nibble = -1;
        }
    }
    mNibble = nibble;
    mPos = pos;
}

void Parser::TextByte(unsigned char byte, bool escaped) {
    if (TakeFallback()) return;
    GroupState& state = State();
    if (state.Starred && !escaped) {
        state.Dest = Destination::Skip;
        return;
    }
    switch (state.Dest) {
        case Destination::Text:
        case Destination::FieldInstruction:
        case Destination::MarkerText: DecodedByte(byte); return;
        case Destination::FontTable:
            if (!escaped && byte == ';') FinishFont();
            else if (mFontOpen && (escaped || byte >= 0x20)) mFontBytes += static_cast<char>(byte);
            return;
        case Destination::ColorTable:
            if (!escaped && byte == ';') {
                mColors.push_back(mColorSet ? std::optional<RtfColor>(mColor) : std::nullopt);
                AddCost(1);
                mColor = RtfColor{};
                mColorSet = false;
            }
            return;
        case Destination::LevelText:
            // Escaped bytes below a space are the length and the level numbers.
            if (escaped && byte < 0x20) AppendCodePoint(byte);
            else if (byte >= 0x20) AppendCodePoint(0xF000 + byte);
            return;
        case Destination::PnText:
            if (byte >= 0x20) AppendCodePoint(0xF000 + byte);
            return;
        case Destination::Picture:
        case Destination::ListTable:
        case Destination::ListOverrideTable:
        case Destination::Pn:
        case Destination::Skip: return;
    }
}

// A byte of text in the current font's code page; control bytes other than tab are dropped.
void Parser::DecodedByte(unsigned char byte) {
    const FontEntry* font = CurrentFont();
    if (font != nullptr && font->Symbol != SymbolFont::None && byte >= 0x20) {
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
    // Symbol fonts' characters, as word processors write them in Unicode.
    if (unit >= 0xF020 && unit <= 0xF0FF && State().Dest == Destination::Text) {
        const FontEntry* font = CurrentFont();
        const SymbolFont kind = font != nullptr && font->Symbol != SymbolFont::None ? font->Symbol : SymbolFont::Symbol;
        if (const char32_t symbol = SymbolCharacter(kind, static_cast<unsigned char>(unit - 0xF000))) {
            AppendCodePoint(symbol);
            return;
        }
    }
    if (unit == '\t' || unit >= 0x20) AppendCodePoint(static_cast<char32_t>(unit));
}

void Parser::AppendCodePoint(char32_t cp) {
    const Destination dest = State().Dest;
    if (dest == Destination::LevelText) {
        // A list opened inside the level text leaves it nothing to write to.
        if (mLists.empty() || mLists.back().Levels.empty()) return;
        std::u32string& text = mLists.back().Levels.back().Text;
        if (text.size() < kMaxMarker) text += cp;
        return;
    }
    if (dest == Destination::PnText) {
        if (mPnOwner >= mStack.size()) return;
        PnState& pn = mStack[mPnOwner].Paragraph.Pn;
        std::u32string& text = mPnAfter ? pn.After : pn.Before;
        if (text.size() < kMaxMarker) text += cp;
        return;
    }
    std::string text;
    AppendUtf8(text, cp);
    AppendText(text);
}

void Parser::AppendText(std::string_view utf8) {
    FlushSurrogate();
    const GroupState& state = State();
    if (utf8.empty()) return;
    switch (state.Dest) {
        case Destination::Text: break;
        case Destination::FieldInstruction:
            if (mFieldInstruction.size() < kMaxFieldInstruction) mFieldInstruction += utf8;
            return;
        case Destination::MarkerText:
            if (mMarkerText.size() < kMaxMarker) mMarkerText += utf8;
            return;
        default: return;
    }
    if (state.Character.Hidden) return;
    RtfCharFormat format = CurrentFormat();
    if (mRuns.empty() || mRuns.back().Picture || !(mRuns.back().Format == format)) {
        mRuns.push_back(RtfRun{{}, std::move(format), {}});
        AddCost(1);
    }
    mRuns.back().Text += utf8;
    AddCost(utf8.size());
}

// A high surrogate that no low one follows stands for a character we cannot show.
void Parser::FlushSurrogate() {
    if (mHighSurrogate == 0) return;
    mHighSurrogate = 0;
    AppendText(kReplacement);
}

// The size a picture is shown at: its goal size, or its own size where the
// page gives none (pixels for bitmaps, hundredths of a millimetre for metafiles).
void Parser::FinishPicture() {
    mPictureDepth = 0;
    if (State().Character.Hidden) return;
    const bool metafile = mPicture.Kind == RtfPictureKind::Emf || mPicture.Kind == RtfPictureKind::Wmf;
    const auto own = [metafile](int size) { return metafile ? size * 1440 / 2540 : size * 15; };
    const long long width = static_cast<long long>(mGoalW > 0 ? mGoalW : own(mPicW)) * mScaleX / 100;
    const long long height = static_cast<long long>(mGoalH > 0 ? mGoalH : own(mPicH)) * mScaleY / 100;
    mPicture.Width = static_cast<int>(std::clamp<long long>(width, 0, kMaxIndent));
    mPicture.Height = static_cast<int>(std::clamp<long long>(height, 0, kMaxIndent));
    if (mPicture.Width == 0 || mPicture.Height == 0) return;  // nothing to draw
    // The group's \pict state is that of the text around it once it closes.
    RtfCharFormat format = CurrentFormat();
    mRuns.push_back(RtfRun{{}, std::move(format), std::move(mPicture)});
    mPicture = RtfPicture{};
    AddCost(kCellLayoutCost);
}

std::vector<RtfParagraph>& Parser::Container(RtfDocument& document, int level) {
    return level == 0 ? document.Paragraphs : mTables[static_cast<std::size_t>(level - 1)].Paragraphs;
}

// Opens tables down to level, or closes those deeper than it; a closed table
// becomes a block of the cell or page around it.
void Parser::SetTableDepth(RtfDocument& document, int level) {
    while (static_cast<int>(mTables.size()) > level) {
        // Cells that no \row ended make a row of their own.
        FinishRow(mTables.back(), static_cast<int>(mTables.size()));
        OpenTable open = std::move(mTables.back());
        mTables.pop_back();
        if (open.Table.Rows.empty()) continue;
        RtfParagraph block;
        block.Table.push_back(std::move(open.Table));
        Container(document, static_cast<int>(mTables.size())).push_back(std::move(block));
        AddCost(1);
    }
    while (static_cast<int>(mTables.size()) < level) mTables.emplace_back();
}

void Parser::EndParagraph(RtfDocument& document, int level) {
    FlushSurrogate();
    const ParagraphState& state = State().Paragraph;
    SetTableDepth(document, level);
    RtfParagraph paragraph;
    static_cast<RtfParagraphFormat&>(paragraph) = state.Format;
    ListMarker(paragraph, state);
    paragraph.Runs = std::move(mRuns);
    mRuns.clear();
    mMarkerText.clear();
    Container(document, level).push_back(std::move(paragraph));
    AddCost(1);
}

void Parser::EndCell(RtfDocument& document, int level) {
    FlushSurrogate();
    SetTableDepth(document, level);
    OpenTable& table = mTables.back();
    if (!mRuns.empty() || table.Paragraphs.empty()) EndParagraph(document, level);
    RtfTableCell cell;
    cell.Paragraphs = std::move(table.Paragraphs);
    table.Paragraphs.clear();
    table.Cells.push_back(std::move(cell));
    AddCost(kCellLayoutCost);
}

void Parser::EndRow(RtfDocument& document, int level) {
    if (static_cast<int>(mTables.size()) < level) return;
    SetTableDepth(document, level);
    FinishRow(mTables.back(), level);
}

// The row takes its cells' edges, merges, shading and borders from the last
// row definition of its level, which writers put before or after the cells.
void Parser::FinishRow(OpenTable& table, int level) {
    const RowDef& def = mRowDefs[static_cast<std::size_t>(level)];
    RtfTableRow row{def.Left, std::move(table.Cells)};
    table.Cells.clear();
    table.Paragraphs.clear();
    int right = def.Left;
    for (std::size_t k = 0; k < row.Cells.size(); ++k) {
        RtfTableCell& cell = row.Cells[k];
        if (k < def.Cells.size()) {
            const CellDef& d = def.Cells[k];
            cell.Right = d.Right;
            cell.MergedIntoLeft = d.MergedIntoLeft && k > 0;
            cell.MergedIntoAbove = d.MergedIntoAbove;
            cell.Shading = ColorAt(d.ShadingIndex);
            for (int side = 0; side < 4; ++side) cell.Borders[side].Width = d.Borders[side];
        } else {
            cell.Right = right + 1440;  // a cell the definition leaves out: an inch wide
        }
        cell.Right = std::max(cell.Right, right + 1);
        right = cell.Right;
    }
    if (!row.Cells.empty()) table.Table.Rows.push_back(std::move(row));
}

void Parser::ListMarker(RtfParagraph& paragraph, const ParagraphState& state) {
    const bool numbered = state.Pn.On && state.Pn.Style != RtfNumbering::Bullet;
    if (state.ListOverride != 0) {
        const auto override = mOverrides.find(state.ListOverride);
        const int listId = override == mOverrides.end() ? state.ListOverride : override->second;
        const auto list = std::find_if(mLists.begin(), mLists.end(), [&](const ListDef& l) { return l.Id == listId; });
        if (list != mLists.end() && static_cast<std::size_t>(state.ListLevel) < list->Levels.size()) {
            const int level = state.ListLevel;
            auto& counters = mCounters[listId];
            const ListLevelDef& def = list->Levels[static_cast<std::size_t>(level)];
            counters[static_cast<std::size_t>(level)] = counters[static_cast<std::size_t>(level)] == 0
                                                            ? std::max(def.Start, 0) + 1
                                                            : counters[static_cast<std::size_t>(level)] + 1;
            std::fill(counters.begin() + level + 1, counters.end(), 0);
            paragraph.ListLevel = level;
            paragraph.Numbering = NumberingOfFormat(def.Format);
            std::u32string shown;
            const std::u32string& text = def.Text;
            const std::size_t length = text.empty() ? 0 : std::min<std::size_t>(text[0], text.size() - 1);
            bool placeholder = false;
            std::string marker;
            for (std::size_t k = 1; k <= length; ++k) {
                const char32_t c = text[k];
                if (c < kMaxListLevels) {
                    placeholder = true;
                    marker += ResolveMarkerText(shown, def.Font);
                    shown.clear();
                    const std::size_t at = c;
                    const int format = at < list->Levels.size() ? list->Levels[at].Format : 0;
                    const int number = std::max(counters[at] - 1, 0);
                    marker += FormatNumber(number, NumberingOfFormat(format));
                } else if (c >= 0x20) {
                    shown += c;
                }
            }
            marker += ResolveMarkerText(shown, def.Font);
            if (paragraph.Numbering == RtfNumbering::Bullet ||
                (!placeholder && paragraph.Numbering != RtfNumbering::None)) {
                paragraph.Numbering = RtfNumbering::Bullet;
                if (marker.empty()) marker = "\xE2\x80\xA2";
            }
            if (paragraph.Numbering == RtfNumbering::None) marker.clear();
            paragraph.ListMarker = std::move(marker);
            mPnLast = false;
            return;
        }
    }
    if (state.Pn.On) {
        const PnState& pn = state.Pn;
        const auto level = static_cast<std::size_t>(pn.Level);
        if (numbered) {
            mPnCounters[level] = mPnLast && mPnCounters[level] > 0 ? mPnCounters[level] + 1 : pn.Start;
            std::fill(mPnCounters.begin() + static_cast<long>(level) + 1, mPnCounters.end(), 0);
        }
        paragraph.ListLevel = pn.Level;
        paragraph.Numbering = pn.Style;
        std::string marker = ResolveMarkerText(pn.Before, pn.Font);
        if (numbered) marker += FormatNumber(mPnCounters[level], pn.Style) + ResolveMarkerText(pn.After, pn.Font);
        else if (marker.empty()) marker = "\xE2\x80\xA2";
        paragraph.ListMarker = std::move(marker);
        mPnLast = true;
        return;
    }
    if (!mMarkerText.empty() && state.ListOverride != 0) {
        std::string marker = mMarkerText;
        while (!marker.empty() && (marker.back() == '\t' || marker.back() == ' ')) marker.pop_back();
        paragraph.ListLevel = state.ListLevel;
        paragraph.Numbering = RtfNumbering::Decimal;
        paragraph.ListMarker = std::move(marker);
    }
    if (!paragraph.ListMarker.empty() || !mRuns.empty()) mPnLast = false;
}

// Marker text as UTF-8: U+F000 + byte stands for a byte in the marker's font,
// which for a symbol font is the character that font draws.
std::string Parser::ResolveMarkerText(std::u32string_view text, int font) {
    const FontEntry* entry = FontAt(font);
    const SymbolFont symbol = entry != nullptr ? entry->Symbol : SymbolFont::None;
    const CodePage* page =
        entry != nullptr && entry->CodePage > 0 ? CodePageFor(entry->CodePage) : CodePageFor(mAnsiCodePage);
    std::string out;
    for (const char32_t c : text) {
        if (c >= 0xF020 && c <= 0xF0FF) {
            const auto byte = static_cast<unsigned char>(c - 0xF000);
            if (const char32_t mapped = SymbolCharacter(symbol == SymbolFont::None ? SymbolFont::Symbol : symbol, byte);
                mapped != 0 && (symbol != SymbolFont::None || byte == 0xB7)) {
                AppendUtf8(out, mapped);
            } else if (byte < 0x80) {
                out += static_cast<char>(byte);
            } else {
                out += page != nullptr ? page->Utf8(byte) : kReplacement;
            }
        } else if (c >= 0x20 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            AppendUtf8(out, c);
        }
    }
    return out;
}

void Parser::FinishFont() {
    if (!mFontOpen) return;
    mFontOpen = false;
    std::string name = DecodeBytes(mFontBytes, CodePageFor(mAnsiCodePage));
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    const SymbolFont symbol = SymbolFontOf(name, mFontCharset);
    AddCost(1);
    mFonts[mFontNumber] =
        FontEntry{std::move(name), symbol != SymbolFont::None ? kAnsiCodePage : mFontCodePage, symbol};
}

// True when the character at hand is one of the fallback characters after a
// \u, which the reader drops because it took the \u instead.
bool Parser::TakeFallback() {
    if (mFallbackLeft <= 0) return false;
    --mFallbackLeft;
    return true;
}

void Parser::AddCost(std::size_t cost) {
    mCost += cost;
    if (mCost > mMaxCost) mTooLarge = true;
}

const FontEntry* Parser::FontAt(int number) {
    const auto font = mFonts.find(number);
    return font == mFonts.end() ? nullptr : &font->second;
}

// nullptr when the font table does not name the font in force.
const FontEntry* Parser::CurrentFont() {
    const int number = State().Character.FontNumber;
    return FontAt(number < 0 ? mDefaultFont : number);
}

const CodePage* Parser::TextCodePage() {
    const FontEntry* font = CurrentFont();
    if (font != nullptr && font->CodePage != 0) return font->CodePage < 0 ? nullptr : CodePageFor(font->CodePage);
    return CodePageFor(mAnsiCodePage);
}

std::optional<RtfColor> Parser::ColorAt(int index) const {
    if (index > 0 && static_cast<std::size_t>(index) < mColors.size()) return mColors[static_cast<std::size_t>(index)];
    return std::nullopt;
}

RtfCharFormat Parser::CurrentFormat() {
    const CharacterState& character = State().Character;
    RtfCharFormat format;
    format.Bold = character.Bold;
    format.Italic = character.Italic;
    format.Underline = character.Underline;
    format.Strike = character.Strike;
    format.Script = character.Script;
    format.Raise = character.Raise;
    format.Caps = character.Caps;
    format.HalfPoints = character.HalfPoints;
    const FontEntry* font = CurrentFont();
    if (font != nullptr && font->Symbol == SymbolFont::None) format.FontName = font->Name;
    format.Color = ColorAt(character.ColorIndex);
    format.Background = ColorAt(character.BackgroundIndex);
    format.Link = character.Link;
    return format;
}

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
    return "unknown error";
}

RtfError ParseRtf(std::string_view bytes, RtfDocument& document, std::size_t maxLayoutCost) {
    document = RtfDocument{};
    Parser parser(bytes, maxLayoutCost);
    const RtfError error = parser.Run(document);
    if (error != RtfError::None) document = RtfDocument{};
    return error;
}

std::string RtfPlainText(const RtfDocument& document) {
    std::string text;
    AppendPlainText(document.Paragraphs, text);
    return text;
}

}  // namespace faq
