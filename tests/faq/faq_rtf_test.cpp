/*
 * Checks the RTF reader by parsing short inline documents and real page files, then comparing what
 * ParseRtf built against expected strings. The Describe helpers turn an RtfDocument into a compact
 * line of text (runs, paragraph layout, extra formats and pictures, nested tables, cell borders),
 * so each case fits in one row of a table. kCases covers text, basic formatting and every error
 * code, and kMoreCases covers lists, fields, pictures and tables. The standalone tests cover the
 * layout cap, list marker length, script sizing, paragraph styles, borders and group depth. The
 * page tests read FAQ files from disk and check that every cut before the final brace is refused.
 */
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
    // Paragraphs are separated by " / " only between them, so an empty document gives "" and an
    // empty paragraph leaves an empty slot, as in ":a /  / :b" for EmptyParagraphKept.
    std::string out;
    for (std::size_t p = 0; p < document.Paragraphs.size(); ++p) {
        if (p > 0) out += " / ";
        const auto& runs = document.Paragraphs[p].Runs;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const RtfCharFormat& f = runs[r].Format;
            std::string tags;
            // Puts a comma before every tag except the first, so a bold italic run reads "b,i".
            auto add = [&tags](const std::string& tag) { tags += (tags.empty() ? "" : ",") + tag; };
            if (f.Bold) add("b");
            if (f.Italic) add("i");
            if (f.Underline != RtfUnderline::None) add("u");
            if (f.Strike) add("s");
            // 24 half-points counts as the default size and is left out, so only other sizes
            // appear: \fs40 gives "fs40", and FontSizeInHalfPoints expects \fs0 to read back as
            // "fs1".
            if (f.HalfPoints != 24) add("fs" + std::to_string(f.HalfPoints));
            if (!f.FontName.empty()) add("f=" + f.FontName);
            // Each channel is printed as two upper-case hex digits; the 8-byte buffer holds the
            // six digits plus the terminator.
            if (f.Color) {
                char rgb[8];
                std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", f.Color->Red, f.Color->Green, f.Color->Blue);
                add(std::string("c=") + rgb);
            }
            // '|' goes before every run except the first of its paragraph, and a run with no tags
            // still gets its colon, so plain text reads ":Hello".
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
        // Indexes the letters by the enum's integer value, so the order of RtfAlignment must match
        // "lcrj"; the AlignmentAndIndents case confirms that \qc gives c, \qr gives r and \qj
        // gives j.
        out += "lcrj"[static_cast<int>(para.Alignment)];
        auto add = [&out](const char* name, int twips) {
            // Zero values are skipped, so a paragraph with no indents or spacing reads as its
            // letter alone.
            if (twips != 0) out += std::string(" ") + name + std::to_string(twips);
        };
        add("li", para.LeftIndent);
        add("ri", para.RightIndent);
        add("fi", para.FirstLineIndent);
        add("sb", para.SpaceBefore);
        add("sa", para.SpaceAfter);
        // Single line spacing prints nothing, and the other kinds differ by prefix. In the
        // LineSpacing case, \sl276\slmult1 gives "slm276", \sl300 gives "sl300" and \sl-300 gives
        // "sl=300", with the value stored without its sign.
        switch (para.LineSpacing) {
            case RtfLineSpacing::Single: break;
            case RtfLineSpacing::Multiple: out += " slm" + std::to_string(para.LineSpacingValue); break;
            case RtfLineSpacing::AtLeast: out += " sl" + std::to_string(para.LineSpacingValue); break;
            case RtfLineSpacing::Exactly: out += " sl=" + std::to_string(para.LineSpacingValue); break;
        }
        // Tab stops are printed in the order the paragraph stores them.
        for (const RtfTabStop& stop : para.TabStops) out += " tx" + std::to_string(stop.Position);
    }
    return out;
}

// One row of kCases. Error is what ParseRtf must return, and Text, Runs and Paragraphs are what
// RtfPlainText, DescribeRuns and DescribeParagraphs must give. Every failing case expects all
// three to be empty.
struct ReadCase {
    std::string_view Name;
    std::string_view Rtf;
    RtfError Error;
    std::string_view Text;
    std::string_view Runs;
    std::string_view Paragraphs;
};

using namespace std::string_view_literals;

// The cases before the blank line parse cleanly, and those after it each expect one error. Inputs
// holding raw line breaks, high bytes or a NUL use the sv suffix, which keeps an embedded NUL
// inside the view's length where a plain C string would stop at it.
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
    {"DoubleByteTakesAssociatedFormat",
     R"({\rtf1\ul a{\dbch\ab\ai\aulnone x}{\loch\ab b}{\rtlch\ab\ltrch c}{\dbch\aulnone y}})", RtfError::None, "axbcy",
     "u:a|b,i:x|u:bc|:y", "l"},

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

// Found by googletest through argument-dependent lookup, so a failing case is reported by its Name
// instead of a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class RtfReadTest : public testing::TestWithParam<ReadCase> {};

// EXPECT instead of ASSERT lets the three output checks run even for error cases, which is how
// those cases check that a failed parse leaves nothing to describe.
TEST_P(RtfReadTest, TextAndFormatting) {
    const ReadCase& c = GetParam();
    RtfDocument document;
    // The same document type serves every case; the returned code is streamed through RtfErrorText
    // when it does not match.
    const RtfError error = ParseRtf(c.Rtf, document);
    EXPECT_EQ(error, c.Error) << RtfErrorText(error);
    EXPECT_EQ(RtfPlainText(document), c.Text);
    EXPECT_EQ(DescribeRuns(document), c.Runs);
    EXPECT_EQ(DescribeParagraphs(document), c.Paragraphs);
}

// Each case name becomes the test name, so names must stay letters and digits only, as all of them
// are.
INSTANTIATE_TEST_SUITE_P(Cases, RtfReadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

// The formats beyond the basic ones, "tags:text" per run joined by '|', and
// pictures as "[kind WxH n bytes]"; paragraphs joined by " / ".
std::string DescribeMore(const RtfDocument& document) {
    static constexpr std::string_view kUnderlines[] = {"none",    "single",     "double", "dotted", "dashed",
                                                       "dashdot", "dashdotdot", "wave",   "thick",  "words"};
    static constexpr std::string_view kKinds[] = {"png", "jpeg", "bitmap", "emf", "wmf", "other"};
    std::string out;
    for (std::size_t p = 0; p < document.Paragraphs.size(); ++p) {
        if (p > 0) out += " / ";
        const auto& runs = document.Paragraphs[p].Runs;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (r > 0) out += '|';
            // A picture run prints only its summary and skips its format tags. The byte count is
            // the decoded length, so the four hex digits in PictureOwnSizeAndScale count as 2
            // bytes.
            if (const auto& picture = runs[r].Picture) {
                out += "[" + std::string(kKinds[static_cast<int>(picture->Kind)]) + " " +
                       std::to_string(picture->Width) + "x" + std::to_string(picture->Height) + " " +
                       std::to_string(picture->Bytes.size()) + " bytes]";
                continue;
            }
            const RtfCharFormat& f = runs[r].Format;
            std::string tags;
            auto add = [&tags](const std::string& tag) { tags += (tags.empty() ? "" : ",") + tag; };
            // Only the formats beyond DescribeRuns are tagged here, so a run that is only bold
            // still reads with an empty tag list, as ":".
            if (f.Script == RtfScript::Subscript) add("sub");
            if (f.Script == RtfScript::Superscript) add("sup");
            if (f.Raise != 0) add("raise" + std::to_string(f.Raise));
            if (f.Caps == RtfCaps::SmallCaps) add("scaps");
            if (f.Caps == RtfCaps::AllCaps) add("caps");
            // Unlike DescribeRuns, which prints only "u", this names the underline kind.
            if (f.Underline != RtfUnderline::None) add("ul=" + std::string(kUnderlines[static_cast<int>(f.Underline)]));
            if (f.Background) {
                char rgb[8];
                std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", f.Background->Red, f.Background->Green,
                              f.Background->Blue);
                add(std::string("bg=") + rgb);
            }
            if (!f.Link.empty()) add("link=" + f.Link);
            out += tags + ":" + runs[r].Text;
        }
    }
    return out;
}

// Tables as "T[row / row]", a row as its cells' right edges with '<' for a
// cell merged into the one on its left, '^' into the one above, '#' shaded
// and a table inside the cell in brackets.
void DescribeTables(const std::vector<RtfParagraph>& paragraphs, std::string& out) {
    // DescribeTables calls itself on each cell's paragraphs, so a nested table appears right after
    // its cell's edge and marks, as in "T[1000 3000T[500]]". A paragraph with no tables adds
    // nothing, so a document without tables gives "".
    for (const RtfParagraph& paragraph : paragraphs) {
        for (const RtfTable& table : paragraph.Table) {
            out += "T[";
            for (std::size_t r = 0; r < table.Rows.size(); ++r) {
                if (r > 0) out += " / ";
                for (std::size_t c = 0; c < table.Rows[r].Cells.size(); ++c) {
                    const RtfTableCell& cell = table.Rows[r].Cells[c];
                    if (c > 0) out += ' ';
                    out += std::to_string(cell.Right);
                    if (cell.MergedIntoLeft) out += '<';
                    if (cell.MergedIntoAbove) out += '^';
                    if (cell.Shading) out += '#';
                    DescribeTables(cell.Paragraphs, out);
                }
            }
            out += "]";
        }
    }
}

// There is no error field because every case in kMoreCases must parse cleanly; the test asserts
// that.
struct MoreCase {
    std::string_view Name;
    std::string_view Rtf;
    std::string_view Text;    // RtfPlainText: list markers and tables included
    std::string_view More;    // DescribeMore
    std::string_view Tables;  // DescribeTables
};

// clang-format off
constexpr MoreCase kMoreCases[] = {
    {"SubAndSuperscript", R"({\rtf1 H{\sub 2}O mc{\super 2}{\super\nosupersub x}})", "H2O mc2x", ":H|sub:2|:O mc|sup:2|:x", ""},
    {"RaisedAndLowered", R"({\rtf1 a{\dn9 b}{\up c}})", "abc", ":a|raise-9:b|raise6:c", ""},
    {"RaiseDrawnSmallerIsScript", R"({\rtf1 a{{\*\updnprop5800}\dn9 b}{{\*\updnprop5800}\up6 c}})", "abc", ":a|sub,raise-9:b|sup,raise6:c", ""},
    {"UnderlineKinds", R"({\rtf1\uld a\uldash b\uldb c\ulwave d\ulw e\ulth f\ul0 g})", "abcdefg",
     "ul=dotted:a|ul=dashed:b|ul=double:c|ul=wave:d|ul=words:e|ul=thick:f|:g", ""},
    {"HighlightAndShading", R"({\rtf1{\colortbl;\red255\green255\blue0;\red0\green0\blue255;}\highlight1 a\highlight0 b\chcbpat2 c})",
     "abc", "bg=FFFF00:a|:b|bg=0000FF:c", ""},
    {"Capitals", R"({\rtf1\scaps a\scaps0\caps b\caps0 c})", "abc", "scaps:a|caps:b|:c", ""},
    {"HiddenTextNotShown", R"({\rtf1 a{\v b{\pict\pngblip\picwgoal15\pichgoal15 00}}c})", "ac", ":ac", ""},
    {"LinkResultInSkippableGroup", R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://x.org/a b"}}{\*\fldrslt{\ul here}}} now})",
     "see here now", ":see |ul=single,link=http://x.org/a b:here|: now", ""},
    {"LinkKeepsThroughPlain", R"({\rtf1{\field{\*\fldinst HYPERLINK mailto:a@b.org}{\fldrslt\plain mail}}})", "mail",
     "link=mailto:a@b.org:mail", ""},
    {"LinkToAPlace", R"({\rtf1{\field{\*\fldinst HYPERLINK \\l "top"}{\fldrslt up}}})", "up", "link=#top:up", ""},
    {"EquationResultKept", R"({\rtf1{\field{\*\fldinst EQ \\s\\do5(2)}{\fldrslt H{\sub 2}O}}})", "H2O", ":H|sub:2|:O", ""},
    {"EquationWithoutResultShowsItsText",
     R"({\rtf1 H{\field{\*\fldinst{ EQ \\s\\do5(\fs16 2)}}{\fldrslt }}O, {\field{\*\fldinst EQ \\f(1,2)\\s\\up8(n)}}.})",
     "H2O, 1/2n.", ":H|sub:2|:O, 1/2|sup:n|:.", ""},
    {"OtherFieldWithoutResultShowsNothing", R"({\rtf1 a{\field{\*\fldinst PAGE}{\fldrslt }}b})", "ab", ":ab", ""},
    {"OtherFieldShowsResult", R"({\rtf1 page {\field{\*\fldinst PAGE}{\fldrslt 3}}})", "page 3", ":page 3", ""},
    {"ModernPictureCopyOnly", R"({\rtf1 a{\*\shppict{\pict\pngblip\picw4\pich2\picwgoal60\pichgoal30 8950 4e47}}{\nonshppict{\pict\wmetafile8\picw4\pich2 0102}}b})",
     "ab", ":a|[png 60x30 4 bytes]|:b", ""},
    {"PictureOwnSizeAndScale", R"({\rtf1{\pict\jpegblip\picw10\pich20\picscalex50\picscaley200 ffd8}})", "", "[jpeg 75x600 2 bytes]", ""},
    {"MetafileSizeInHundredthsOfMillimetres", R"({\rtf1{\pict\wmetafile8\picw2540\pich1270 0100}{\pict\emfblip\picwgoal30\pichgoal45 01}})",
     "", "[wmf 1440x720 2 bytes]|[emf 30x45 1 bytes]", ""},
    {"BinaryPictureData", R"({\rtf1{\pict\dibitmap0\picwgoal15\pichgoal15\bin3 {}x}})", "", "[bitmap 15x15 3 bytes]", ""},
    {"SymbolFontBullets", R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2 Wingdings;}}\f0 a{\f1 \'b7}{\f2 \'a7\'d8}\u-3913 ?})",
     "a•▪➢•", ":a|:•▪➢|:•", ""},

    {"ListTableNumbersAndLevels",
     R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc0\levelstartat3{\leveltext\'02\'00.;}}{\listlevel\levelnfc4{\leveltext\'04\'00.\'01);}}\listid7})"
     R"({\list{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}\f1}\listid8}}{\*\listoverridetable{\listoverride\listid7\ls1}{\listoverride\listid8\ls2}})"
     R"({\fonttbl{\f1\fcharset2 Symbol;}}\pard\ls1 a\par\pard\ls1\ilvl1 b\par\pard\ls1\ilvl1 c\par\pard\ls1 d\par\pard\ls1\ilvl1 e\par\pard\ls2 f\par})",
     "3.\ta\n3.a)\tb\n3.b)\tc\n4.\td\n4.a)\te\n•\tf", ":a / :b / :c / :d / :e / :f", ""},
    {"ListNumberFormats",
     R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc1\levelstartat9{\leveltext\'02\'00.;}}\listid1}{\list{\listlevel\levelnfc3\levelstartat26{\leveltext\'03(\'00);}}\listid2}})"
     R"({\*\listoverridetable{\listoverride\listid1\ls1}{\listoverride\listid2\ls2}}\pard\ls1 a\par b\par\pard\ls2 c\par d\par})",
     "IX.\ta\nX.\tb\n(Z)\tc\n(AA)\td", ":a / :b / :c / :d", ""},
    {"OldParagraphNumbering",
     R"({\rtf1{\*\pn\pnlvlbody\pnlcltr\pnstart2{\pntxta .}}a\par b\par\pard c\par{\*\pn\pnlvlbody\pndec{\pntxtb (}{\pntxta )}}d\par\pard{\*\pn\pnlvlblt{\pntxtb\bullet}}e\par})",
     "b.\ta\nc.\tb\nc\n(1)\td\n•\te", ":a / :b / :c / :d / :e", ""},
    {"ListTextWhenNoTable", R"({\rtf1{\listtext 7)\tab}\ls3 a\par})", "7)\ta", ":a", ""},

    {"TableRowDefinedFirst", R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\pard after\par})", "a\tb\nafter", ":after", "T[1000 2000]"},
    {"TableRowDefinedLast", R"({\rtf1\pard\intbl a\cell b\cell\trowd\cellx700\cellx1900\row})", "a\tb", "", "T[700 1900]"},
    {"TableMergesAndShading",
     R"({\rtf1{\colortbl;\red1\green2\blue3;}\trowd\clmgf\cellx1000\clmrg\cellx2000\clcbpat1\clvmgf\cellx3000\pard\intbl a\cell\cell b\cell\row)"
     R"(\trowd\cellx1000\cellx2000\clvmrg\cellx3000\pard\intbl c\cell d\cell\cell\row})",
     "a\t\tb\nc\td\t", "", "T[1000 2000< 3000# / 1000 2000 3000^]"},
    {"TableInsideACell",
     R"({\rtf1\trowd\cellx1000\cellx3000\pard\intbl x\cell\pard\intbl\itap2 in\nestcell{\*\nesttableprops\trowd\cellx500\nestrow}{\nonesttables\par}\cell\row})",
     "x\tin", "", "T[1000 3000T[500]]"},
    {"NestedRowNeverEnded", R"({\rtf1\trowd\cellx1000\pard\intbl\itap2 x\nestcell{\*\nesttableprops\trowd\cellx500}\pard\intbl y\cell\row})",
     "x\ny", "", "T[1000T[500]]"},
    {"ListOpenedInsideLevelText", R"({\rtf1{\*\listtable{\list{\listlevel{\leveltext{\*\listtable{\list}}\'01x;}}\listid1}}a})", "a", ":a", ""},
    {"CellsPastTheDefinitionAnInchWide", R"({\rtf1\trowd\trleft100\cellx1000\pard\intbl a\cell b\cell\row})", "a\tb", "", "T[1000 2440]"},
};
// clang-format on

void PrintTo(const MoreCase& c, std::ostream* os) { *os << c.Name; }

class RtfMoreTest : public testing::TestWithParam<MoreCase> {};

TEST_P(RtfMoreTest, ListsTablesPicturesAndFormats) {
    const MoreCase& c = GetParam();
    RtfDocument document;
    const RtfError error = ParseRtf(c.Rtf, document);
    // ASSERT stops here, because describing a document that failed to parse would only add
    // confusing mismatches.
    ASSERT_EQ(error, RtfError::None) << RtfErrorText(error);
    EXPECT_EQ(RtfPlainText(document), c.Text);
    std::string more;
    // Paragraphs that hold a table are left out of the More line and checked through Tables
    // instead, so TableRowDefinedFirst expects only ":after".
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        if (!paragraph.Table.empty()) continue;
        RtfDocument single;
        // Copies the paragraph into a one-paragraph document because DescribeMore takes a whole
        // RtfDocument.
        single.Paragraphs.push_back(paragraph);
        // The separator is added only once something has been written, so paragraphs that describe
        // to "" add neither text nor a stray " / ".
        if (!more.empty()) more += " / ";
        more += DescribeMore(single);
    }
    EXPECT_EQ(more, c.More);
    std::string tables;
    DescribeTables(document.Paragraphs, tables);
    EXPECT_EQ(tables, c.Tables);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfMoreTest, testing::ValuesIn(kMoreCases),
                         [](const testing::TestParamInfo<MoreCase>& info) { return std::string(info.param.Name); });

// The cap counts what costs layout: text, paragraphs, runs, cells and
// pictures, never the bytes of picture data.
TEST(RtfLayoutCap, CountsLayoutNotPictureBytes) {
    // With 1000 x's, a limit of 1002 passes and 1001 fails, so the cost counts 1000 for the text
    // plus one for the run and one for the paragraph. The "{\rtf1 " prefix adds nothing.
    const std::string text = "{\\rtf1 " + std::string(1000, 'x') + "}";  // 1000 bytes, a run and a paragraph
    RtfDocument document;
    EXPECT_EQ(ParseRtf(text, document, 1002), RtfError::None);
    // The same document is reused after a successful parse, and the next check shows that a
    // TooLarge result leaves it with no paragraphs.
    EXPECT_EQ(ParseRtf(text, document, 1001), RtfError::TooLarge);
    EXPECT_TRUE(document.Paragraphs.empty());
    // 4 MiB of hex digits decode to 2 MiB of bytes at two digits per byte, yet a limit of
    // kCellLayoutCost + 1 is enough, so picture data costs nothing against the cap.
    const std::string picture =
        "{\\rtf1{\\pict\\pngblip\\picwgoal15\\pichgoal15 " + std::string(4 * 1024 * 1024, 'a') + "}}";
    EXPECT_EQ(ParseRtf(picture, document, kCellLayoutCost + 1), RtfError::None);
    ASSERT_EQ(document.Paragraphs.size(), 1u);
    EXPECT_EQ(document.Paragraphs[0].Runs.at(0).Picture->Bytes.size(), 2u * 1024 * 1024);
    // \intbl without \trowd still makes two cells and a row. With no limit this parses; a limit of
    // 2 * kCellLayoutCost is too small for the two cells plus their text and row.
    const std::string cells = "{\\rtf1\\intbl a\\cell b\\cell\\row}";
    EXPECT_EQ(ParseRtf(cells, document, kNoLayoutLimit), RtfError::None);
    EXPECT_EQ(ParseRtf(cells, document, 2 * kCellLayoutCost), RtfError::TooLarge);
}

// A written marker is cut at its cap in whole characters, however its bytes come.
TEST(RtfListMarker, LongWrittenMarkerCutInWholeCharacters) {
    // Forty \x80 bytes in \listtext decode through the default code page to U+20AC, three UTF-8
    // bytes each. The expected marker is exactly 21 of them, never part of a 22nd.
    const std::string rtf = "{\\rtf1{\\listtext " + std::string(40, '\x80') + "}\\ls3 a\\par}";
    RtfDocument document;
    ASSERT_EQ(ParseRtf(rtf, document), RtfError::None);
    std::string expected;
    for (int k = 0; k < 21; ++k) expected += "\u20AC";
    EXPECT_EQ(document.Paragraphs.at(0).ListMarker, expected);
}

// A script the page sizes itself (\updnprop) is drawn at that size and
// raised as written; \sub and \super leave the size to the viewer.
TEST(RtfScriptSize, PageSizedScriptsKeepTheirSize) {
    RtfDocument document;
    ASSERT_EQ(ParseRtf(R"({\rtf1 H{{\*\updnprop8000}\dn2 2}O{{\*\updnprop10000}\up8\fs19 2}{\sub 3}})", document),
              RtfError::None);
    const auto& runs = document.Paragraphs.at(0).Runs;
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].Format.Script, RtfScript::Subscript);
    EXPECT_EQ(runs[1].Format.HalfPoints, 19);  // 80 % of 12 points
    EXPECT_EQ(runs[1].Format.Raise, -2);
    EXPECT_EQ(runs[3].Format.Script, RtfScript::Superscript);
    EXPECT_EQ(runs[3].Format.HalfPoints, 19);  // as written
    EXPECT_EQ(runs[4].Format.Script, RtfScript::Subscript);
    EXPECT_EQ(runs[4].Format.HalfPoints, 24);
    EXPECT_EQ(runs[4].Format.Raise, 0);
    // A share too small to read is taken as the smallest that can be.
    ASSERT_EQ(ParseRtf(R"({\rtf1{{\*\updnprop5}\dn4 a}})", document), RtfError::None);
    EXPECT_EQ(document.Paragraphs.at(0).Runs.at(0).Format.HalfPoints, 5);
}

// \s3 and \contextualspace carry across \par to the second paragraph; only \pard resets them,
// which is why the third paragraph has style 0 and no contextual spacing.
TEST(RtfParagraphStyle, StyleAndContextualSpacing) {
    RtfDocument document;
    ASSERT_EQ(ParseRtf(R"({\rtf1{\stylesheet{\s3 List;}}\s3\contextualspace\sa120 a\par b\par\pard c\par})", document),
              RtfError::None);
    ASSERT_EQ(document.Paragraphs.size(), 3u);
    EXPECT_EQ(document.Paragraphs[0].Style, 3);
    EXPECT_TRUE(document.Paragraphs[0].ContextualSpacing);
    EXPECT_TRUE(document.Paragraphs[1].ContextualSpacing);
    EXPECT_EQ(document.Paragraphs[2].Style, 0);
    EXPECT_FALSE(document.Paragraphs[2].ContextualSpacing);
}

// Each cell's borders, top, left, bottom and right, as "-" for none or the
// style's letter (single, double, o dotted, a dashed, thick), the width and
// the colour after '@'; cells joined by ' ', rows by " / ".
std::string DescribeBorders(const RtfDocument& document) {
    std::string out;
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        for (const RtfTable& table : paragraph.Table) {
            for (std::size_t r = 0; r < table.Rows.size(); ++r) {
                if (r > 0) out += " / ";
                for (std::size_t c = 0; c < table.Rows[r].Cells.size(); ++c) {
                    if (c > 0) out += ' ';
                    for (const RtfBorder& border : table.Rows[r].Cells[c].Borders) {
                        if (border.Width == 0) {
                            out += '-';
                            continue;
                        }
                        // "sdoat"[i] is a char, and char + std::string yields a string, so the
                        // letter and width join without a cast.
                        out += "sdoat"[static_cast<int>(border.Style)] + std::to_string(border.Width);
                        if (border.Color) {
                            char rgb[8];
                            std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", border.Color->Red, border.Color->Green,
                                          border.Color->Blue);
                            out += std::string("@") + rgb;
                        }
                    }
                }
            }
        }
    }
    return out;
}

TEST(RtfTableBorders, StyleWidthAndColour) {
    // In the first case, the top is double, 20 wide and grey; the left is dotted with no width and
    // defaults to 15; the bottom is dashed 5; the right is thick 40. In the second, \brdrnone
    // takes back the top, and \brdrb is a paragraph border that the cell ignores.
    constexpr std::pair<std::string_view, std::string_view> kCases[] = {
        // A cell's own borders, each side with its style, width and colour.
        {R"({\rtf1{\colortbl;\red128\green128\blue128;}\trowd\clbrdrt\brdrdb\brdrw20\brdrcf1\clbrdrl\brdrdot)"
         R"(\clbrdrb\brdrdash\brdrw5\clbrdrr\brdrth\brdrw40\cellx1000\pard\intbl a\cell\row})",
         "d20@808080o15a5t40"},
        // No border, a border taken back, and a paragraph's border that is not the cell's.
        {R"({\rtf1\trowd\clbrdrt\brdrs\brdrnone\clbrdrl\brdrs\brdrw10\brdrb\brdrs\brdrw60\cellx1000\pard\intbl a\cell\row})",
         "-s10--"},
        // The row's borders for sides the cells leave: outer edges, lines between
        // columns, and between rows at the top of all but the first row.
        {R"({\rtf1{\colortbl;\red255\green0\blue0;}\trowd\trbrdrt\brdrs\brdrw10\trbrdrl\brdrdb\brdrw30\brdrcf1)"
         R"(\trbrdrb\brdrdot\trbrdrr\brdrdash\trbrdrh\brdrth\trbrdrv\brdrs\brdrw5\clbrdrt\brdrs\brdrw50)"
         R"(\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\pard\intbl c\cell d\cell\row})",
         "s50d30@FF0000-s5 s10s5-a15 / s50d30@FF0000o15s5 t15s5o15a15"},
    };
    // Each input is streamed on failure so the failing case can be identified.
    for (const auto& [rtf, borders] : kCases) {
        RtfDocument document;
        ASSERT_EQ(ParseRtf(rtf, document), RtfError::None) << rtf;
        EXPECT_EQ(DescribeBorders(document), borders) << rtf;
    }
}

// Groups depth deep with "x" in the innermost; with skipped, all inside the
// outermost are in a group that is not read.
std::string Nested(int depth, bool skipped = false) {
    // The document group counts as one level and, when skipped, the \*\bogus group as another, so
    // depth minus one or two more braces are added. Depth 3 without skipping gives "{\rtf1
    // {{x}}}".
    std::string rtf = skipped ? "{\\rtf1 {\\*\\bogus " : "{\\rtf1 ";
    rtf += std::string(static_cast<std::size_t>(depth - (skipped ? 2 : 1)), '{') + "x" +
           std::string(static_cast<std::size_t>(depth), '}');
    return rtf;
}

TEST(RtfReadDepth, LimitIsInclusive) {
    RtfDocument document;
    // Exactly kMaxRtfGroupDepth is accepted and one more is refused. 100000 levels must also end
    // with TooDeep.
    EXPECT_EQ(ParseRtf(Nested(kMaxRtfGroupDepth), document), RtfError::None);
    EXPECT_EQ(RtfPlainText(document), "x");
    EXPECT_EQ(ParseRtf(Nested(kMaxRtfGroupDepth + 1), document), RtfError::TooDeep);
    EXPECT_EQ(ParseRtf(Nested(100000), document), RtfError::TooDeep);
    // Groups that are passed over count all the same.
    EXPECT_EQ(ParseRtf(Nested(kMaxRtfGroupDepth, true), document), RtfError::None);
    EXPECT_EQ(RtfPlainText(document), "");
    EXPECT_EQ(ParseRtf(Nested(kMaxRtfGroupDepth + 1, true), document), RtfError::TooDeep);
}

// %02d pads the page number, so page 3 gives "/faq03.rtf" under the directory named by
// FAQ_PAGES_DIR; 16 bytes hold that name and its terminator.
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
    // On failure the reason from ReadFileBytes is printed, and the test stops before parsing.
    ASSERT_TRUE(orbelin::ReadFileBytes(PagePath(GetParam()), bytes, failure)) << failure.Reason;
    // Views the byte vector as characters without copying; the view is valid only while bytes is
    // alive.
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    RtfDocument document;
    ASSERT_EQ(ParseRtf(rtf, document), RtfError::None);
    // At least four paragraphs are required: the heading plus at least three more, of which the
    // last is taken as body text.
    ASSERT_GE(document.Paragraphs.size(), 4u);
    const RtfParagraph& heading = document.Paragraphs.front();
    ASSERT_FALSE(heading.Runs.empty());
    EXPECT_TRUE(heading.Runs.front().Format.Bold);
    const RtfParagraph& body = document.Paragraphs.back();
    ASSERT_FALSE(body.Runs.empty());
    // Only the first run of the heading and the first run of the last paragraph are compared.
    EXPECT_GT(heading.Runs.front().Format.HalfPoints, body.Runs.front().Format.HalfPoints);
}

// Every cut of a page before its closing brace is refused, never read as a shorter page.
TEST_P(RtfPageTest, EveryTruncationFails) {
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    ASSERT_TRUE(orbelin::ReadFileBytes(PagePath(GetParam()), bytes, failure)) << failure.Reason;
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Every prefix from length 0 through end excludes the last closing brace, so none of them is a
    // whole document.
    const std::size_t end = rtf.rfind('}');
    ASSERT_NE(end, std::string_view::npos);
    RtfDocument document;
    for (std::size_t length = 0; length <= end; ++length) {
        // The document is reused on every iteration; only the returned code is checked, and any
        // error counts as a pass.
        EXPECT_NE(ParseRtf(rtf.substr(0, length), document), RtfError::None) << "length " << length;
    }
}

// Range(0, 10) runs pages 0 through 9, that is faq00.rtf to faq09.rtf.
INSTANTIATE_TEST_SUITE_P(Pages, RtfPageTest, testing::Range(0, 10));

}  // namespace
}  // namespace faq::test
