// The reader's parts, each on its own: the tokenizer, the table of control
// words and the readers of the font, colour and list tables, pictures and
// field instructions.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rtf_control_words.h"
#include "rtf_destinations.h"
#include "rtf_layout_cost.h"
#include "rtf_lists.h"
#include "rtf_tokenizer.h"

namespace faq::test {
namespace {

using namespace std::string_view_literals;

// Tokens as "{", "}", "\word", "\word-3", "sym:*", "byte:e9'" (' for an
// escape), "text:abc" and "bin:3", joined by ' '; an error ends the list as "!error".
std::string DescribeTokens(std::string_view input, int fallbackAfterFirst) {
    RtfTokenizer tokens(input);
    std::string out;
    for (int k = 0;; ++k) {
        RtfToken token;
        const RtfError error = tokens.Next(token);
        // A separator goes in before every token, including End, which takes it back off below.
        if (!out.empty()) out += ' ';
        // An error ends the description: its message follows a '!' and reading stops.
        if (error != RtfError::None) return out + "!" + std::string(RtfErrorText(error));
        char hex[8];
        switch (token.Kind) {
            case RtfTokenKind::End: out.pop_back(); return out;
            case RtfTokenKind::GroupOpen: out += '{'; break;
            case RtfTokenKind::GroupClose: out += '}'; break;
            case RtfTokenKind::ControlWord:
                // The parameter is printed only when the word had one. In "\fi-x" the minus has no
                // digits after it, so the word has none and "-x " stays text.
                out += "\\" + std::string(token.Text) + (token.HasParam ? std::to_string(token.Param) : "");
                break;
            case RtfTokenKind::Symbol: out += "sym:" + std::string(1, static_cast<char>(token.Byte)); break;
            case RtfTokenKind::Byte:
                std::snprintf(hex, sizeof hex, "%02x", token.Byte);
                // Only \' escapes are marked; \\, \{ and \} also arrive as bytes but unmarked.
                out += "byte:" + std::string(hex) + (token.Escaped ? "'" : "");
                break;
            case RtfTokenKind::Text: out += "text:" + std::string(token.Text); break;
            case RtfTokenKind::Binary: out += "bin:" + std::to_string(token.Text.size()); break;
        }
        if (k == 0 && fallbackAfterFirst > 0) tokens.SkipFallback(fallbackAfterFirst);
    }
}

struct TokenCase {
    std::string_view Name;
    std::string_view Input;
    int Fallback;  // characters to drop after the first token, as after a \u
    std::string_view Tokens;
};

// clang-format off
constexpr TokenCase kTokenCases[] = {
    {"Braces", "{}", 0, "{ }"},
    {"WordSpaceDelimiterDropped", "\\b x", 0, "\\b text:x"},
    {"WordNumbers", "\\fs20\\li-360\\fi-x ", 0, "\\fs20 \\li-360 \\fi text:-x "},
    {"NumberClampedToInt", "\\u9999999999 ", 0, "\\u2147483647"},
    {"Symbols", "\\*\\~\\-\\\n", 0, "sym:* sym:~ sym:- sym:\n"},
    {"EscapedBytes", "\\'e9\\\\\\{\\}", 0, "byte:e9' byte:5c byte:7b byte:7d"},
    {"ControlByteOutsideText", "a\tb", 0, "text:a byte:09 text:b"},
    {"LineBreaksDropped", "ab\r\ncd\n", 0, "text:ab text:cd"},
    {"BinaryHoldsBraces", "\\bin3 {}\\x", 0, "bin:3 text:x"},
    {"BinaryWithoutCount", "\\bin x", 0, "bin:0 text:x"},
    {"FallbackDropsText", "\\u937 ?x", 1, "\\u937 text:x"},
    {"FallbackTrimsARun", "\\u937 abcd", 2, "\\u937 text:cd"},
    {"FallbackEscapeCountsOne", "\\u937 \\'d9x", 1, "\\u937 text:x"},
    {"FallbackWordCountsOne", "\\u937\\par x", 1, "\\u937 text:x"},
    {"FallbackSymbolCountsOne", "\\u937\\~x", 1, "\\u937 text:x"},
    {"FallbackBinaryCountsOne", "\\u937\\bin2 {}x", 1, "\\u937 text:x"},
    {"FallbackSkipsLineBreaksUncounted", "\\u937\r\n?x", 1, "\\u937 text:x"},
    {"FallbackEndsAtBrace", "\\u937 {x}y", 2, "\\u937 { text:x } text:y"},
    {"FallbackEndsAtClose", "\\u937 }?", 2, "\\u937 } text:?"},
    {"EndsInBackslash", "a\\", 0, "text:a !the document is cut off"},
    {"EndsInWord", "\\par", 0, "!the document is cut off"},
    {"EndsInNumber", "\\fs2", 0, "!the document is cut off"},
    {"EndsAfterMinus", "\\li-", 0, "!the document is cut off"},
    {"EndsInEscape", "\\'4", 0, "!the document is cut off"},
    {"BadEscape", "\\'4g", 0, "!a \\' escape without two hexadecimal digits"},
    {"WordTooLong", "\\abcdefghijklmnopqrstuvwxyzabcdefg x", 0, "!a control word that is too long"},
    {"NumberTooLong", "\\fs12345678901 x", 0, "!a control word that is too long"},
    {"BinaryPastEnd", "\\bin10 ab", 0, "!the document is cut off"},
};
// clang-format on

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.Name; }

class TokenizerTest : public testing::TestWithParam<TokenCase> {};

// The cases cover the tokenizer's rules. A space after a word is its delimiter and is dropped, and
// numbers past int range clamp to 2147483647. CR and LF vanish outside \bin data, and \binN takes
// N raw bytes even when they are braces. A fallback skip counts an escape, a word, a symbol or a
// binary block as one character each, skips line breaks without counting them, and stops at any
// brace.
TEST_P(TokenizerTest, TokensAndFallbacks) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(DescribeTokens(c.Input, c.Fallback), c.Tokens);
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenizerTest, testing::ValuesIn(kTokenCases),
                         [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.Name); });

struct SkipCase {
    std::string_view Input;  // what follows the word that began skipping
    std::size_t Room;        // groups that may open inside
    std::string_view After;  // what is left, or "!error"
};

// A skipped group ends at its own '}', whatever its groups, escapes and
// binary data hold, and is checked as it would be read.
TEST(RtfTokenizer, SkipGroupStopsAtItsClose) {
    // clang-format off
    constexpr SkipCase kCases[] = {
        {"0a1b\n2c\n}x", 4, "}x"},
        {"{a{b}}{c}d}x", 2, "}x"},
        {"\\{\\}\\\\}x", 0, "}x"},
        {"\\bin3 }{}}x", 0, "}x"},
        {"\\'e9\\par }x", 0, "}x"},
        {"}", 0, "}"},
        {"{{}}}", 1, "!the groups are nested too deeply"},
        {"\\'zz}", 4, "!a \\' escape without two hexadecimal digits"},
        {"\\abcdefghijklmnopqrstuvwxyzabcdefg }", 4, "!a control word that is too long"},
        {"{ab}", 4, "!the document is cut off"},
        {"\\bin9 }", 4, "!the document is cut off"},
    };
    // clang-format on
    for (const SkipCase& c : kCases) {
        // SkipGroup starts just after the word that began the skip and leaves its closing '}'
        // unread in Rest. Room limits how deep groups may open inside: "{{}}}" needs two and fails
        // with room 1, while "{a{b}}{c}d}x" needs two and passes with room 2.
        RtfTokenizer tokens(c.Input);
        const RtfError error = tokens.SkipGroup(c.Room);
        const std::string after =
            error == RtfError::None ? std::string(tokens.Rest()) : "!" + std::string(RtfErrorText(error));
        EXPECT_EQ(after, c.After) << c.Input;
    }
}

// One expected row of the control-word table, or an expected miss when Known is false.
struct WordCase {
    std::string_view Name;
    bool Known;
    RtfWord What;
    int Value;
    RtfDestination Opens;
    bool ReadWhenStarred;
};

// clang-format off
constexpr WordCase kWordCases[] = {
    {"b", true, RtfWord::Bold, 0, RtfDestination::None, false},
    {"uldb", true, RtfWord::Underline, static_cast<int>(RtfUnderline::Double), RtfDestination::None, false},
    {"ulnone", true, RtfWord::Underline, static_cast<int>(RtfUnderline::None), RtfDestination::None, false},
    {"emdash", true, RtfWord::Character, 0x2014, RtfDestination::None, false},
    {"tab", true, RtfWord::Character, '\t', RtfDestination::None, false},
    {"qc", true, RtfWord::Align, static_cast<int>(RtfAlignment::Center), RtfDestination::None, false},
    {"clbrdrl", true, RtfWord::CellBorder, static_cast<int>(RtfSide::Left), RtfDestination::None, false},
    {"emfblip", true, RtfWord::PictureKind, static_cast<int>(RtfPictureKind::Emf), RtfDestination::None, false},
    {"pnlcrm", true, RtfWord::PnStyle, static_cast<int>(RtfNumbering::LowerRoman), RtfDestination::None, false},
    {"fonttbl", true, RtfWord::None, 0, RtfDestination::FontTable, false},
    {"fldinst", true, RtfWord::None, 0, RtfDestination::FieldInstruction, true},
    {"shppict", true, RtfWord::None, 0, RtfDestination::ShapePicture, true},
    {"nonshppict", true, RtfWord::None, 0, RtfDestination::Skip, false},
    {"stylesheet", true, RtfWord::None, 0, RtfDestination::Skip, false},
    {"dbch", true, RtfWord::DoubleByte, 1, RtfDestination::None, false},
    {"loch", true, RtfWord::DoubleByte, 0, RtfDestination::None, false},
    {"ab", true, RtfWord::AssociatedBold, 0, RtfDestination::None, false},
    {"contextualspace", true, RtfWord::ContextualSpacing, 0, RtfDestination::None, false},
    {"B", false, RtfWord::None, 0, RtfDestination::None, false},
    {"bogus", false, RtfWord::None, 0, RtfDestination::None, false},
};
// clang-format on

TEST(RtfControlWords, Rows) {
    // Value holds an enum cast to int, a character code or a flag such as 1 for \dbch. The unknown
    // "B" shows that lookup tells case apart.
    for (const WordCase& c : kWordCases) {
        const RtfControlWord* row = FindRtfControlWord(c.Name);
        ASSERT_EQ(row != nullptr, c.Known) << c.Name;
        if (row == nullptr) continue;
        EXPECT_EQ(row->What, c.What) << c.Name;
        EXPECT_EQ(row->Value, c.Value) << c.Name;
        EXPECT_EQ(row->Opens, c.Opens) << c.Name;
        EXPECT_EQ(row->ReadWhenStarred, c.ReadWhenStarred) << c.Name;
    }
}

// Every row is found by its name, and a word that opens a destination sets nothing.
TEST(RtfControlWords, EveryRowFoundByItsName) {
    for (const RtfControlWord& row : RtfControlWords()) {
        // The check compares addresses, so lookup must return the table's own row. If two rows
        // shared a name, at least one of them would fail here.
        EXPECT_EQ(FindRtfControlWord(row.Name), &row) << row.Name;
        if (row.Opens != RtfDestination::None) {
            EXPECT_EQ(row.What, RtfWord::None) << row.Name;
        }
    }
}

// Feeds a destination reader what the page holds inside its group: words by
// their rows, text runs and bytes.
template <typename OnWord, typename OnText, typename OnByte>
void Feed(std::string_view input, OnWord onWord, OnText onText, OnByte onByte) {
    // The appended newline ends a word at the very end, which would otherwise report a cut-off
    // document. Line breaks are dropped, so it adds no text.
    const std::string page = std::string(input) + "\n";  // a word may end the input
    RtfTokenizer tokens(page);
    RtfToken token;
    // An error stops feeding without a report, and words missing from the table are not passed on.
    while (tokens.Next(token) == RtfError::None && token.Kind != RtfTokenKind::End) {
        if (token.Kind == RtfTokenKind::ControlWord) {
            if (const RtfControlWord* row = FindRtfControlWord(token.Text)) onWord(*row, token.Param);
        } else if (token.Kind == RtfTokenKind::Text) {
            // The text handler also gets what follows the text, which the picture reader's OnHex
            // takes as its second argument.
            onText(token.Text, tokens.Rest());
        } else if (token.Kind == RtfTokenKind::Byte) {
            onByte(token.Byte, token.Escaped);
        }
    }
}

struct DestinationCase {
    std::string_view Name;
    std::string_view Input;
    std::string_view Read;
};

// Entries as "number=name/code page", with "/symbol" for a symbol font.
std::string ReadFonts(std::string_view input) {
    // 1252 is given as the document's ANSI code page. The expected strings show 0 when no charset
    // is named, -1 for an undecoded multi-byte charset, and 1252 for symbol fonts.
    const int ansi = 1252;
    // kNoLayoutLimit keeps any cost cap from interfering with what the readers keep.
    RtfLayoutCost cost(kNoLayoutLimit);
    RtfFontTable fonts(ansi, cost);
    Feed(
        input, [&](const RtfControlWord& row, int param) { fonts.OnWord(row.What, param); },
        [&](std::string_view text, std::string_view) { fonts.OnText(text); },
        [&](unsigned char byte, bool escaped) { fonts.OnByte(byte, escaped); });
    // Finish is what keeps a last entry that has no closing semicolon.
    fonts.Finish();
    std::string out;
    // Only numbers 0 to 9 are probed, so every case uses font numbers below 10.
    for (int number = 0; number < 10; ++number) {
        const RtfFontEntry* font = fonts.At(number);
        if (font == nullptr) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(number) + "=" + font->Name + "/" + std::to_string(font->CodePage);
        if (font->Symbol != RtfSymbolFont::None) out += "/symbol";
    }
    return out;
}

// clang-format off
constexpr DestinationCase kFontCases[] = {
    {"Entries", "\\f0\\fswiss Arial;\\f1\\fcharset161 Tahoma;", "0=Arial/0 1=Tahoma/1253"},
    {"NameTrimmedAndDecoded", "\\f2   Caf\\'e9 Sans ;", "2=Café Sans/0"},
    {"CodePageWord", "\\f3\\cpg1251 Courier;", "3=Courier/1251"},
    {"MultiByteCharsetNotDecoded", "\\f4\\fcharset134 SimSun;", "4=SimSun/-1"},
    {"SymbolFonts", "\\f5\\fcharset2 Marlett;\\f6 Wingdings 2;", "5=Marlett/1252/symbol 6=Wingdings 2/1252/symbol"},
    {"LastEntryWithoutSemicolon", "\\f7 Tahoma", "7=Tahoma/0"},
    {"NextEntryEndsOne", "\\f8 One\\f9 Two;", "8=One/0 9=Two/0"},
};
// clang-format on

TEST(FontTableReader, Entries) {
    for (const DestinationCase& c : kFontCases) EXPECT_EQ(ReadFonts(c.Input), c.Read) << c.Name;
}

std::string ReadColors(std::string_view input) {
    RtfLayoutCost cost(kNoLayoutLimit);
    RtfColorTable colors(cost);
    Feed(
        input, [&](const RtfControlWord& row, int param) { colors.OnWord(row.What, param); },
        [&](std::string_view text, std::string_view) {
            // Each text character is fed as an unescaped byte, so a plain ';' ends an entry, while
            // an escaped \'3b does not.
            for (const char c : text) colors.OnByte(static_cast<unsigned char>(c), false);
        },
        [&](unsigned char byte, bool escaped) { colors.OnByte(byte, escaped); });
    std::string out;
    // Six slots are printed, and an index that At gives nothing for shows as "auto". Slot 0 stays
    // automatic even when \red1 precedes the first semicolon, and levels clamp to 0..255, as with
    // 300 giving FF.
    for (int index = 0; index < 6; ++index) {
        const auto color = colors.At(index);
        // Eight characters fit six hex digits and the terminator, and "auto" stays when there is
        // no colour.
        char rgb[8] = "auto";
        if (color) std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", color->Red, color->Green, color->Blue);
        out += (index > 0 ? " " : "") + std::string(rgb);
    }
    return out;
}

// clang-format off
constexpr DestinationCase kColorCases[] = {
    {"Entries", ";\\red255\\green0\\blue0;\\red0\\green128\\blue0;", "auto FF0000 008000 auto auto auto"},
    {"FirstIsAlwaysAutomatic", "\\red1;\\red2;", "auto 020000 auto auto auto auto"},
    {"EmptyEntryAutomatic", ";;\\blue9;", "auto auto 000009 auto auto auto"},
    {"LevelsClamped", ";\\red300\\green-5\\blue255;", "auto FF00FF auto auto auto auto"},
    {"EscapedSemicolonIsNoEnd", ";\\red1\\'3b;", "auto 010000 auto auto auto auto"},
};
// clang-format on

TEST(ColorTableReader, Entries) {
    for (const DestinationCase& c : kColorCases) EXPECT_EQ(ReadColors(c.Input), c.Read) << c.Name;
}

// "kind WxH bytes" with the bytes in hexadecimal, or "none".
std::string ReadPicture(std::string_view input) {
    RtfPictureReader picture;
    // Start comes before any word or digits are fed.
    picture.Start();
    Feed(
        input, [&](const RtfControlWord& row, int param) { picture.OnWord(row.What, row.Value, param); },
        [&](std::string_view text, std::string_view rest) { picture.OnHex(text, rest); }, [](unsigned char, bool) {});
    const auto read = picture.Finish();
    if (!read) return "none";
    // The list is indexed by the RtfPictureKind value, so its order must match that enum.
    static constexpr std::string_view kKinds[] = {"png", "jpeg", "bitmap", "emf", "wmf", "other"};
    std::string out = std::string(kKinds[static_cast<int>(read->Kind)]) + " " + std::to_string(read->Width) + "x" +
                      std::to_string(read->Height) + " ";
    for (const char c : read->Bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

// clang-format off
constexpr DestinationCase kPictureCases[] = {
    {"GoalSize", "\\pngblip\\picw4\\pich2\\picwgoal60\\pichgoal30 8950 4e47", "png 60x30 89504e47"},
    {"DigitsAcrossLines", "\\jpegblip\\picwgoal15\\pichgoal15 ff\r\nd8f\nfe0", "jpeg 15x15 ffd8ffe0"},
    {"OddDigitDropped", "\\jpegblip\\picwgoal15\\pichgoal15 ffd", "jpeg 15x15 ff"},
    {"BitmapOwnSizeInPixels", "\\dibitmap0\\picw10\\pich20 00", "bitmap 150x300 00"},
    {"MetafileOwnSizeInHundredthsOfMm", "\\wmetafile8\\picw2540\\pich1270 01", "wmf 1440x720 01"},
    {"Scaled", "\\emfblip\\picwgoal100\\pichgoal100\\picscalex50\\picscaley200 02", "emf 50x200 02"},
    {"NoSizeNothingToDraw", "\\pngblip 8950", "none"},
    {"UnknownKind", "\\wbitmap\\picwgoal15\\pichgoal15 ab", "other 15x15 ab"},
};
// clang-format on

TEST(PictureReaderTest, KindSizeAndBytes) {
    // Goal sizes are used as given. Bitmap \picw counts pixels at 15 each (10 gives 150), and
    // metafile sizes count hundredths of a millimetre (2540 gives 1440). Scaling is in percent
    // (100 at 50 gives 50), and with no size there is nothing to return.
    for (const DestinationCase& c : kPictureCases) EXPECT_EQ(ReadPicture(c.Input), c.Read) << c.Name;
}

// Picture data takes room for its bytes once, not a growing multiple of it.
TEST(PictureReaderTest, RoomForTheDataAtOnce) {
    // Two million hex digits spell one million bytes, and the closing '}' comes through as its own
    // token.
    const std::string digits(2 * 1000 * 1000, 'a');
    const std::string page = "\\pngblip\\picwgoal15\\pichgoal15 " + digits + "}";
    RtfPictureReader picture;
    picture.Start();
    std::size_t capacity = 0;
    Feed(
        page, [&](const RtfControlWord& row, int param) { picture.OnWord(row.What, row.Value, param); },
        [&](std::string_view text, std::string_view rest) { picture.OnHex(text, rest); }, [](unsigned char, bool) {});
    const auto read = picture.Finish();
    ASSERT_TRUE(read);
    capacity = read->Bytes.capacity();
    EXPECT_EQ(read->Bytes.size(), 1000u * 1000);
    // A buffer grown step by step could end far above the byte count, so capacity within 1000 of
    // it shows the room was taken at once.
    EXPECT_LT(capacity, 1000u * 1000 + 1000);
}

// A long run of digits reads as the bytes it spells, also where a space
// splits one of them far into the run.
TEST(PictureReaderTest, LongRunReadWhole) {
    std::string bytes;
    std::string digits;
    for (int k = 0; k < 10000; ++k) {
        // k * 7 % 256 steps through every byte value in a mixed order, and each byte is written as
        // two lowercase hex digits.
        bytes += static_cast<char>(k * 7 % 256);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes.back()));
        digits += hex;
    }
    // Offset 8193 is odd, so the space splits the two digits of byte 4096 across two text runs,
    // which must still join into one byte.
    digits.insert(8193, " ");
    const std::string page = "\\jpegblip\\picwgoal15\\pichgoal15 " + digits + "}";
    RtfPictureReader picture;
    picture.Start();
    Feed(
        page, [&](const RtfControlWord& row, int param) { picture.OnWord(row.What, row.Value, param); },
        [&](std::string_view text, std::string_view rest) { picture.OnHex(text, rest); }, [](unsigned char, bool) {});
    const auto read = picture.Finish();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Bytes, bytes);
}

// Levels as "id:format/start/font/text" per list, and what \ls numbers stand for.
std::string ReadLists(std::string_view lists, std::string_view overrides) {
    RtfLayoutCost cost(kNoLayoutLimit);
    RtfListTables tables(cost);
    bool inLevelText = false;
    Feed(
        lists,
        [&](const RtfControlWord& row, int param) {
            // \leveltext opens only when a level exists to hold it, and the result decides whether
            // the text that follows goes into it.
            if (row.Opens == RtfDestination::LevelText) inLevelText = tables.OpenLevelText();
            else if (row.What == RtfWord::Unicode && inLevelText) tables.AppendLevelText(static_cast<char32_t>(param));
            else if (row.What != RtfWord::None) inLevelText = false, tables.OnListWord(row.What, param);
        },
        [&](std::string_view text, std::string_view) {
            for (const char c : text) {
                // Plain characters go in offset into 0xF000 and up, and the ';' that closes the
                // level text is left out.
                if (inLevelText && c != ';') tables.AppendLevelText(0xF000 + static_cast<unsigned char>(c));
            }
        },
        [&](unsigned char byte, bool escaped) {
            if (!inLevelText) return;
            // Escaped bytes below 0x20, such as \'02 and \'00, keep their own values, while other
            // bytes are mapped like text. So "\'02\'00." counts 3.
            if (escaped && byte < 0x20) tables.AppendLevelText(byte);
            else if (byte >= 0x20) tables.AppendLevelText(0xF000 + byte);
        });
    Feed(
        overrides, [&](const RtfControlWord& row, int param) { tables.OnOverrideWord(row.What, param); },
        [](std::string_view, std::string_view) {}, [](unsigned char, bool) {});
    std::string out;
    for (int ls = 1; ls <= 3; ++ls) {
        int id = 0;
        // Find also sets id to the list id that the \ls number leads to.
        const RtfListDef* list = tables.Find(ls, id);
        out += (ls > 1 ? " " : "") + std::string("ls") + std::to_string(ls) + "=";
        if (list == nullptr) {
            out += "none";
            continue;
        }
        out += std::to_string(id);
        for (const RtfListLevelDef& level : list->Levels) {
            out += "[" + std::to_string(level.Format) + "/" + std::to_string(level.Start) + "/" +
                   std::to_string(level.Font) + "/" + std::to_string(level.Text.size()) + "]";
        }
    }
    return out;
}

TEST(ListTablesReader, ListsLevelsAndOverrides) {
    // Levels with nothing set read as format 0, start 1, font -1 and an empty text.
    EXPECT_EQ(ReadLists("\\list\\listlevel\\levelnfc4\\levelstartat3\\f2{\\leveltext\\'02\\'00.;}\\listlevel\\listid7"
                        "\\list\\listlevel\\levelnfc23{\\leveltext\\'01\\'95;}\\listid8",
                        "\\listoverride\\listid7\\ls1\\listoverride\\listid8\\ls2"),
              "ls1=7[4/3/2/3][0/1/-1/0] ls2=8[23/1/-1/2] ls3=none");
    // A \ls number no override names stands for the list of that id.
    EXPECT_EQ(ReadLists("\\list\\listlevel\\listid2", ""), "ls1=none ls2=2[0/1/-1/0] ls3=none");
    // Nine levels at most; a level text with no level to hold it is not opened.
    std::string many = "\\list";
    for (int k = 0; k < 12; ++k) many += "\\listlevel";
    // Only the first eight characters are compared, which shows the list with twelve \listlevel
    // words is still read and found under id 1.
    EXPECT_EQ(ReadLists(many + "\\listid1", "").substr(0, 8), "ls1=1[0/");
    int id = 0;
    RtfLayoutCost cost(kNoLayoutLimit);
    RtfListTables empty(cost);
    // Tables with no list cannot open a level text, and neither can a list that has no level yet.
    EXPECT_FALSE(empty.OpenLevelText());
    empty.OnListWord(RtfWord::List, 0);
    EXPECT_FALSE(empty.OpenLevelText());
    EXPECT_EQ(empty.Find(1, id), nullptr);
}

TEST(FieldInstructionReader, HyperlinkTargets) {
    // The keyword is matched in any case. \l makes a '#' target, other switches are ignored, and
    // an unclosed quote takes the rest. Any other instruction gives an empty target.
    constexpr std::pair<std::string_view, std::string_view> kCases[] = {
        {R"(HYPERLINK "http://x.org/a b")", "http://x.org/a b"},
        {" hyperlink mailto:a@b.org ", "mailto:a@b.org"},
        {R"(HYPERLINK \l "top")", "#top"},
        {R"(HYPERLINK "http://x.org" \o "tip" \t "_blank")", "http://x.org"},
        {R"(HYPERLINK "unclosed)", "unclosed"},
        {"HYPERLINK", ""},
        {"PAGE", ""},
        {"EQ \\s\\do5(2)", ""},
        {"", ""},
    };
    for (const auto& [instruction, target] : kCases) EXPECT_EQ(HyperlinkTarget(instruction), target) << instruction;
}

TEST(ListBuilding, NumberFormats) {
    struct Case {
        int Number;
        RtfNumbering Style;
        std::string_view Text;
    };
    // Roman numerals fall back to decimal for 0 and 4000, and letters repeat after z (27 gives AA)
    // but fall back for 521. Bullets and no numbering give no text.
    constexpr Case kCases[] = {
        {1, RtfNumbering::Decimal, "1"},
        {4, RtfNumbering::LowerRoman, "iv"},
        {1994, RtfNumbering::UpperRoman, "MCMXCIV"},
        {0, RtfNumbering::UpperRoman, "0"},
        {4000, RtfNumbering::LowerRoman, "4000"},
        {27, RtfNumbering::UpperLetter, "AA"},
        {26, RtfNumbering::LowerLetter, "z"},
        {521, RtfNumbering::LowerLetter, "521"},
        {3, RtfNumbering::Bullet, ""},
        {3, RtfNumbering::None, ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(FormatNumber(c.Number, c.Style), c.Text) << c.Number;
}

// Pieces as "text", "_text" for a subscript and "^text" for a superscript, joined by '|'.
std::string DescribeEquation(std::string_view instruction) {
    std::string out;
    // Each piece is marked by its script, so consecutive pieces with different scripts show as
    // separate entries.
    for (const RtfEquationPiece& piece : EquationText(instruction)) {
        if (!out.empty()) out += '|';
        out += piece.Script == RtfScript::Subscript ? "_" : piece.Script == RtfScript::Superscript ? "^" : "";
        out += piece.Text;
    }
    return out;
}

TEST(FieldInstructionReader, EquationText) {
    constexpr std::pair<std::string_view, std::string_view> kCases[] = {
        {R"(EQ \s\do5(2))", "_2"},
        {R"( eq H\s\do4(2)O)", "H|_2|O"},
        {R"(EQ x\s\up8(2) + \f(1,2))", "x|^2| + 1/2"},
        {R"(EQ \f(a,\s\up(b)))", "a/|^b"},
        {R"(EQ \r(3,x))", "3 x"},
        {R"(EQ \b\lc\[(x))", "[x"},
        {R"(EQ a\,b)", "a,b"},
        {R"(EQ (((unclosed)", "unclosed"},
        {R"(EQ a), b)", "a), b"},
        {"EQUATION x", ""},
        {"HYPERLINK \"x\"", ""},
        {"", ""},
    };
    for (const auto& [instruction, text] : kCases) EXPECT_EQ(DescribeEquation(instruction), text) << instruction;
    // Nesting deeper than the reader follows is read as text, never as recursion without end.
    const std::string deep = "EQ " + std::string(5000, '(') + "x";
    EXPECT_NE(DescribeEquation(deep).find('x'), std::string::npos);
}

}  // namespace
}  // namespace faq::test
