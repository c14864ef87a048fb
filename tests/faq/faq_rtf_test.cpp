#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "rtf_reader.h"

namespace faq::test {
namespace {

// Runs as "tags:text" joined by '|', paragraphs joined by " / ".
std::string DescribeRuns(const RtfDocument& document) {
    std::string out;
    for (std::size_t p = 0; p < document.Paragraphs.size(); ++p) {
        if (p > 0) out += " / ";
        const auto& runs = document.Paragraphs[p].Runs;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const RtfCharFormat& f = runs[r].Format;
            std::string tags;
            auto add = [&tags](const std::string& tag) { tags += (tags.empty() ? "" : ",") + tag; };
            if (f.Bold) add("b");
            if (f.Italic) add("i");
            if (f.Underline != RtfUnderline::None) add("u");
            if (f.Strike) add("s");
            if (f.HalfPoints != 24) add("fs" + std::to_string(f.HalfPoints));
            if (!f.FontName.empty()) add("f=" + f.FontName);
            if (f.Color) {
                char rgb[8];
                std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", f.Color->Red, f.Color->Green, f.Color->Blue);
                add(std::string("c=") + rgb);
            }
            if (r > 0) out += '|';
            out += tags + ":" + runs[r].Text;
        }
    }
    return out;
}

// Alignment letter, the non-zero indents, line spacing and tab stops of each paragraph, joined by '|'.
std::string DescribeParagraphs(const RtfDocument& document) {
    std::string out;
    for (std::size_t p = 0; p < document.Paragraphs.size(); ++p) {
        const RtfParagraph& para = document.Paragraphs[p];
        if (p > 0) out += '|';
        out += "lcrj"[static_cast<int>(para.Alignment)];
        auto add = [&out](const char* name, int twips) {
            if (twips != 0) out += std::string(" ") + name + std::to_string(twips);
        };
        add("li", para.LeftIndent);
        add("ri", para.RightIndent);
        add("fi", para.FirstLineIndent);
        add("sb", para.SpaceBefore);
        add("sa", para.SpaceAfter);
        switch (para.LineSpacing) {
            case RtfLineSpacing::Single: break;
            case RtfLineSpacing::Multiple: out += " slm" + std::to_string(para.LineSpacingValue); break;
            case RtfLineSpacing::AtLeast: out += " sl" + std::to_string(para.LineSpacingValue); break;
            case RtfLineSpacing::Exactly: out += " sl=" + std::to_string(para.LineSpacingValue); break;
        }
        for (const RtfTabStop& stop : para.TabStops) out += " tx" + std::to_string(stop.Position);
    }
    return out;
}

struct ReadCase {
    std::string_view Name;
    std::string_view Rtf;
    RtfError Error;
    std::string_view Text;
    std::string_view Runs;
    std::string_view Paragraphs;
};

using namespace std::string_view_literals;

constexpr ReadCase kCases[] = {
    {"Plain", R"({\rtf1 Hello})", RtfError::None, "Hello", ":Hello", "l"},
    {"EmptyDocument", R"({\rtf1})", RtfError::None, "", "", ""},
    {"DelimiterSpaceBelongsToWord", R"({\rtf1\b Bold\b0  plain})", RtfError::None, "Bold plain", "b:Bold|: plain", "l"},
    {"ParagraphsAndFinalPar", R"({\rtf1 one\par two\par})", RtfError::None, "one\ntwo", ":one / :two", "l|l"},
    {"EmptyParagraphKept", R"({\rtf1 a\par\par b})", RtfError::None, "a\n\nb", ":a /  / :b", "l|l|l"},
    {"RawLineBreaksIgnored", "{\\rtf1 a\r\nb\nc}"sv, RtfError::None, "abc", ":abc", "l"},
    {"BackslashNewlineIsPar", "{\\rtf1 a\\\nb}"sv, RtfError::None, "a\nb", ":a / :b", "l|l"},
    {"LineAndTab", R"({\rtf1 a\line b\tab c})", RtfError::None, "a\u2028b\tc", ":a\u2028b\tc", "l"},
    {"GroupRestoresFormat", R"({\rtf1 {\i it}back})", RtfError::None, "itback", "i:it|:back", "l"},
    {"UnderlineAndStrike", R"({\rtf1\ul u\ulnone n\uldb d\ul0 x\strike s\strike0 t})", RtfError::None, "undxst",
     "u:u|:n|u:d|:x|s:s|:t", "l"},
    {"PlainResets", R"({\rtf1\b\i\fs40 a\plain b})", RtfError::None, "ab", "b,i,fs40:a|:b", "l"},
    {"FontSizeInHalfPoints", R"({\rtf1\fs20 ten\fs0 tiny})", RtfError::None, "tentiny", "fs20:ten|fs1:tiny", "l"},
    {"FontTableGroups", R"({\rtf1{\fonttbl{\f0\fswiss Tahoma;}{\f1\fmodern Courier New;}}\f1 code\f0 text})",
     RtfError::None, "codetext", "f=Courier New:code|f=Tahoma:text", "l"},
    {"FontTableInlineAndDeff", R"({\rtf1\deff1{\fonttbl\f0 Arial;\f1 Tahoma;}x\f0 y\f7 z})", RtfError::None, "xyz",
     "f=Tahoma:x|f=Arial:y|:z", "l"},
    {"FontTableSkipsAltNames", R"({\rtf1{\fonttbl{\f0{\*\panose 020b}Tahoma{\*\falt Tah};}}\f0 x})", RtfError::None,
     "x", "f=Tahoma:x", "l"},
    {"ColorTable", R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;}\cf2 g\cf1 r\cf0 a\cf9 o})",
     RtfError::None, "grao", "c=008000:g|c=FF0000:r|:ao", "l"},
    {"HexInAnsiCodePage", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80\'93q\'94})", RtfError::None, "café €“q”",
     ":café €“q”", "l"},
    {"HexUndefinedByteReplaced", R"({\rtf1 a\'81b})", RtfError::None, "a\uFFFDb", ":a\uFFFDb", "l"},
    {"HexThroughFontCharset", R"({\rtf1{\fonttbl{\f0\fcharset161 Tahoma;}}\f0 \'c1\'e8\'de\'ed\'e1})", RtfError::None,
     "Αθήνα", "f=Tahoma:Αθήνα", "l"},
    {"HexThroughAnsiCodePageGreek", R"({\rtf1\ansi\ansicpg1253 \'c1})", RtfError::None, "Α", ":Α", "l"},
    {"UnknownAnsiCodePageKeeps1252", R"({\rtf1\ansi\ansicpg77777 \'e9})", RtfError::None, "é", ":é", "l"},
    {"RawHighByteThroughCodePage", "{\\rtf1\\ansicpg1251 \xc4\xe0}"sv, RtfError::None, "Да", ":Да", "l"},
    {"UnicodeWithFallback", R"({\rtf1 \u8364?x})", RtfError::None, "€x", ":€x", "l"},
    {"UnicodeNegative", R"({\rtf1 \u-223?})", RtfError::None, "Ａ", ":Ａ", "l"},
    {"UnicodeFallbackCount", R"({\rtf1\uc2\u937 xyz})", RtfError::None, "Ωz", ":Ωz", "l"},
    {"UnicodeNoFallback", R"({\rtf1\uc0\u937 x})", RtfError::None, "Ωx", ":Ωx", "l"},
    {"UnicodeFallbackHexCountsOne", R"({\rtf1 \u937\'d9x})", RtfError::None, "Ωx", ":Ωx", "l"},
    {"UnicodeFallbackEndsAtGroup", R"({\rtf1 {\u937}x})", RtfError::None, "Ωx", ":Ωx", "l"},
    {"UnicodeSurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", RtfError::None, "😀", ":😀", "l"},
    {"UnicodeLoneSurrogate", R"({\rtf1 \u-10179?a})", RtfError::None, "\uFFFDa", ":\uFFFDa", "l"},
    {"SkippedDestinations",
     R"({\rtf1{\*\generator W;}{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header h}{\*\custom c}a})", RtfError::None,
     "a", ":a", "l"},
    {"FieldShowsResultOnly", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", RtfError::None, "link",
     ":link", "l"},
    {"UnknownWordsIgnored", R"({\rtf1\foo12 a\bar-3 b\zz-c})", RtfError::None, "ab-c", ":ab-c", "l"},
    {"EscapedSymbols", R"({\rtf1 \{x\}\\\~\-\_})", RtfError::None, "{x}\\\u00A0\u2011", ":{x}\\\u00A0\u2011", "l"},
    {"NamedCharacters", R"({\rtf1\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", RtfError::None, "—–•‘’“”",
     ":—–•‘’“”", "l"},
    {"AlignmentAndIndents", R"({\rtf1\qc\sb120 T\par\pard\li720\fi-360\sa60 x\par\qr y\qj})", RtfError::None, "T\nx\ny",
     ":T / :x / :y", "c sb120|l li720 fi-360 sa60|j li720 fi-360 sa60"},
    {"TabStops", R"({\rtf1\li360\fi-200\tx360\tx1440 a\tab b\par\pard c})", RtfError::None, "a\tb\nc", ":a\tb / :c",
     "l li360 fi-200 tx360 tx1440|l"},
    {"LineSpacing", R"({\rtf1\sl276\slmult1 a\par\pard\sl300 b\par\sl-300 c\par\pard d})", RtfError::None, "a\nb\nc\nd",
     ":a / :b / :c / :d", "l slm276|l sl300|l sl=300|l"},
    {"BinarySkipsBraces", R"({\rtf1{\pict\bin4 }{\}}a\bin2 {}b})", RtfError::None, "ab", ":ab", "l"},
    {"HiddenText", R"({\rtf1 a{\v hidden}b})", RtfError::None, "ab", ":ab", "l"},
    {"TrailingBlanksAfterEnd", "{\\rtf1 a}\r\n\0"sv, RtfError::None, "a", ":a", "l"},

    {"Empty", "", RtfError::NotRtf, "", "", ""},
    {"PlainTextFile", "Hello", RtfError::NotRtf, "", "", ""},
    {"LeadingBlank", R"( {\rtf1 a})", RtfError::NotRtf, "", "", ""},
    {"UpperCaseRtf", R"({\RTF1 a})", RtfError::NotRtf, "", "", ""},
    {"HtmlFile", "<html>{\\rtf1}</html>", RtfError::NotRtf, "", "", ""},
    {"OnlyTheMagic", R"({\rtf)", RtfError::Truncated, "", "", ""},
    {"MissingClose", R"({\rtf1 a)", RtfError::Truncated, "", "", ""},
    {"InnerGroupOpen", R"({\rtf1 {a})", RtfError::Truncated, "", "", ""},
    {"EndsInBackslash", R"({\rtf1 a\)", RtfError::Truncated, "", "", ""},
    {"EndsInWord", R"({\rtf1 a\par)", RtfError::Truncated, "", "", ""},
    {"EndsInNumber", R"({\rtf1 a\fs2)", RtfError::Truncated, "", "", ""},
    {"EndsInHex", R"({\rtf1 \'4)", RtfError::Truncated, "", "", ""},
    {"BinaryPastEnd", R"({\rtf1\bin10 ab})", RtfError::Truncated, "", "", ""},
    {"ExtraClose", R"({\rtf1 a}})", RtfError::Unbalanced, "", "", ""},
    {"TextAfterEnd", R"({\rtf1 a}b)", RtfError::Unbalanced, "", "", ""},
    {"BadHexDigit", R"({\rtf1 \'4g})", RtfError::BadEscape, "", "", ""},
    {"WordTooLong", R"({\rtf1\abcdefghijklmnopqrstuvwxyzabcdefg x})", RtfError::BadControlWord, "", "", ""},
    {"NumberTooLong", R"({\rtf1\fs12345678901 x})", RtfError::BadControlWord, "", "", ""},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class RtfReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadTest, TextAndFormatting) {
    const ReadCase& c = GetParam();
    RtfDocument document;
    const RtfError error = ParseRtf(c.Rtf, document);
    EXPECT_EQ(error, c.Error) << RtfErrorText(error);
    EXPECT_EQ(RtfPlainText(document), c.Text);
    EXPECT_EQ(DescribeRuns(document), c.Runs);
    EXPECT_EQ(DescribeParagraphs(document), c.Paragraphs);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfReadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

std::string Nested(int depth) {
    std::string rtf = "{\\rtf1 ";
    rtf +=
        std::string(static_cast<std::size_t>(depth - 1), '{') + "x" + std::string(static_cast<std::size_t>(depth), '}');
    return rtf;
}

TEST(RtfReadDepth, LimitIsInclusive) {
    RtfDocument document;
    EXPECT_EQ(ParseRtf(Nested(kMaxRtfGroupDepth), document), RtfError::None);
    EXPECT_EQ(RtfPlainText(document), "x");
    EXPECT_EQ(ParseRtf(Nested(kMaxRtfGroupDepth + 1), document), RtfError::TooDeep);
    EXPECT_EQ(ParseRtf(Nested(100000), document), RtfError::TooDeep);
}

std::string PagePath(int page) {
    char name[16];
    std::snprintf(name, sizeof name, "/faq%02d.rtf", page);
    return std::string(FAQ_PAGES_DIR) + name;
}

class RtfPageTest : public testing::TestWithParam<int> {};

// Each answer page is a real document: a bold heading larger than its body, then a few paragraphs.
TEST_P(RtfPageTest, ReadsAsHeadingAndParagraphs) {
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    ASSERT_TRUE(orbelin::ReadFileBytes(PagePath(GetParam()), bytes, failure)) << failure.Reason;
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    RtfDocument document;
    ASSERT_EQ(ParseRtf(rtf, document), RtfError::None);
    ASSERT_GE(document.Paragraphs.size(), 4u);
    const RtfParagraph& heading = document.Paragraphs.front();
    ASSERT_FALSE(heading.Runs.empty());
    EXPECT_TRUE(heading.Runs.front().Format.Bold);
    const RtfParagraph& body = document.Paragraphs.back();
    ASSERT_FALSE(body.Runs.empty());
    EXPECT_GT(heading.Runs.front().Format.HalfPoints, body.Runs.front().Format.HalfPoints);
}

// Every cut of a page before its closing brace is refused, never read as a shorter page.
TEST_P(RtfPageTest, EveryTruncationFails) {
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    ASSERT_TRUE(orbelin::ReadFileBytes(PagePath(GetParam()), bytes, failure)) << failure.Reason;
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t end = rtf.rfind('}');
    ASSERT_NE(end, std::string_view::npos);
    RtfDocument document;
    for (std::size_t length = 0; length <= end; ++length) {
        EXPECT_NE(ParseRtf(rtf.substr(0, length), document), RtfError::None) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, RtfPageTest, testing::Range(0, 10));

}  // namespace
}  // namespace faq::test
